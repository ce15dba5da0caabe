// TRecoErrors: the parameters of one reconstruction that could not be taken from the device image
// and were set to their defaults, shown to the user in one message box at the end.
//
// The part readers and the object tables add a line wherever a value lies outside its range;
// ShowErrors runs once after all parts (a second call shows the same lines again).
#pragma once

#include "AnsiString.h"

#include <memory>

class TStringList;

namespace NobexRecoBase {

class TRecoErrors
{
public:
    TRecoErrors();
    virtual ~TRecoErrors();
    TRecoErrors(const TRecoErrors&) = delete;
    TRecoErrors& operator=(const TRecoErrors&) = delete;

    // Adds "[prefix-]object: parameter = default".
    void ErrorDefaultParam(AnsiString sObjekt, AnsiString sParameter, AnsiString sDefault, AnsiString sPrefix);
    // The heading and every line in a box with OK only; nothing for an empty list.
    void ShowErrors();

    const TStringList& Lines() const { return *m_lstLines; }

private:
    std::unique_ptr<TStringList> m_lstLines;
};

} // namespace NobexRecoBase
