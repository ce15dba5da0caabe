// TDlgJumpToObj: the modal dialog "Gehe zu Objekt" that asks for a communication-object number,
// shown through the user-dialog service. The caller converts the number (ObjNr) and jumps.
//
// The request (kind Custom, name "TDlgJumpToObj", caption "Gehe zu Objekt") carries:
//   "Label1"     "Objektnummer:"
//   "EditObjNr"  the edit field: empty in, the typed text out
//   "ButtonOk", "ButtonCancel"  "&Ok", "Abbre&chen"; the face answers 1 for OK
#pragma once

#include "AnsiString.h"
#include "TUserDialog.h"

namespace KavConfig {

class TDlgJumpToObj
{
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr const char* pszDialogName = "TDlgJumpToObj";

    explicit TDlgJumpToObj(void* pOwner) : m_pOwner(pOwner) {}

    // OK (1) or Cancel (2); after OK EditObjNr holds the typed text.
    int ShowModal();
    // The typed text as a decimal integer, -1 when it is no number.
    int ObjNr() const;

    AnsiString EditObjNr;

private:
    void* m_pOwner;
};

} // namespace KavConfig
