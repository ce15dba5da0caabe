// TGlobalParameter: one parameter of a model object that may be transferred into the objects of the
// same kind in other devices (the object's global-parameter map holds one per parameter id).
#pragma once

#include <list>

namespace NobexBasic {

// The transfer mark of one parameter, set by the global-parameter dialog.
enum tagEnumGlobalParameterValue
{
    egpBeibehalten = 0,  // leave the parameter of the other devices as it is
    egpUebertragen = 1   // transfer it
};

class TGlobalParameter
{
public:
    TGlobalParameter() = default;

    // The model classes set these two: bFlag true takes the parameter into the dialog, nId is the
    // parameter id (the grid row id of the row that edits it).
    bool bFlag = false;
    int nId = 0;

    // Kept by the base class: the mark, and the ids that depend on this parameter (they take the
    // same mark when the dialog sets all at once).
    tagEnumGlobalParameterValue eWert = egpBeibehalten;
    std::list<int> lstAbhaengigeIds;
};

} // namespace NobexBasic
