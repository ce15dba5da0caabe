// TFDlgImport: the modal dialog "Vorlage importierten" that asks whether an import of exported
// device data takes the ETS group addresses along; shown through the user-dialog service.
//
// Calling order: construct, ShowModal, then MitGruppenAdressen. OK (1) with the choice; Cancel (2):
// nothing is imported. OK without touching the radio buttons means without group addresses.
//
// The request (kind Custom, name "TFDlgImport", caption "Vorlage importierten") carries,
// Windows-1252:
//   "RBWithoutGroupAddress.Caption", "LabelOhneGa"  "&Import ohne Gruppenadressen", its explanation
//   "RBWithGroupAddress.Caption", "LabelMitGa"      "Import &mit Gruppenadressen", its explanation
//   "RBWithoutGroupAddress", "RBWithGroupAddress"   the radio buttons' states "1"/"0": in "1" and
//                        "0"; out: "RBWithGroupAddress" "1" when the user checked "mit"
//   "ButtonOk", "ButtonCancel", "ButtonHelp"  "&Ok", "Abbre&chen", "&Hilfe" (help hidden)
#pragma once

#include "AnsiString.h"
#include "TUserDialog.h"

namespace KavConfig {

class TFDlgImport
{
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr const char* pszDialogName = "TFDlgImport";

    explicit TFDlgImport(void* pOwner) : m_pOwner(pOwner) {}

    int ShowModal();
    // After OK: the import takes the group addresses along.
    bool MitGruppenAdressen() const { return m_bMitGruppenAdressen; }

private:
    void* m_pOwner;
    bool m_bMitGruppenAdressen = false;
};

} // namespace KavConfig
