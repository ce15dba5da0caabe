// TDlgLinkToInternpAdr: the modal dialog that asks for the number of an internal group (0 to 32767)
// and its name - "Mit interner Gruppenadresse verbinden" in the link mode, "Interne Gruppe erstellen"
// in the create mode - shown through the user-dialog service. It only checks the input.
//
// OK with a number outside 0..32767 or no number shows "Ungültige Eingabe. ..." (caption "Fehler",
// warning icon) and the dialog stays open; otherwise the number and the name (an empty name becomes
// "Neue interne Gruppe") are in the caller's variables, result 1. Cancel: result 2.
//
// The request (kind Custom, name "TDlgLinkToInternpAdr") carries, Windows-1252:
//   "LabelInfo", "LabelAdresse", "LabelName", "LabelInt" ("int/")  the label texts
//   "EditGrpAdr"      the number: the proposal in, the typed text out
//   "EditGrpAdrName"  the name: empty in, the typed text out (it has the focus)
//   "FocusControl"    "EditGrpAdr" when the dialog comes back after a refused number: the number
//                     field has the focus
//   "KeyFilter"       digits and "/ .,-"
//   "BtnOk", "BtnAbbrechen"  "&Ok", "Abbre&chen"; the face answers 1 for OK
#pragma once

#include "AnsiString.h"
#include "TUserDialog.h"

namespace KavConfig {

class TDlgLinkToInternpAdr
{
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr const char* pszDialogName = "TDlgLinkToInternpAdr";

    // No pointer may be null (else Exception). bErstellen: the create mode.
    TDlgLinkToInternpAdr(void* pOwner, int* pNummer, AnsiString* pName, const AnsiString& sVorschlag, bool bErstellen);

    int ShowModal();

private:
    void* m_pOwner;
    int* m_pNummer;
    AnsiString* m_pName;
    AnsiString m_sVorschlag;
    bool m_bErstellen;
};

} // namespace KavConfig
