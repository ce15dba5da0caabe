// TDlgLinkToInternpAdr: the modal dialog that asks for the number of an internal group (0 to 32767)
// and its name - "Mit interner Gruppenadresse verbinden" in the link mode, "Interne Gruppe erstellen"
// in the create mode - shown through the user-dialog service. It only checks the input.
//
// OK with a number outside 0..32767 or no number shows "Ungültige Eingabe. ..." (caption "Fehler",
// warning icon) and the dialog stays open; otherwise the number and the name (an empty name becomes
// "Neue interne Gruppe") are in the caller's variables, result 1. Cancel: result 2.
//
// The request (kind Custom, name "TDlgLinkToInternpAdr", the dialog as its model) carries,
// Windows-1252:
//   "LabelInfo", "LabelAdresse", "LabelName", "LabelInt" ("int/")  the label texts
//   "EditGrpAdr"      the number: the proposal in, the typed text out
//   "EditGrpAdrName"  the name: empty in, the typed text out (it has the focus)
//   "FocusControl"    "EditGrpAdr" after a refused number: the number field takes the focus
//   "KeyFilter"       digits and "/ .,-"
//   "BtnOk", "BtnAbbrechen"  "&Ok", "Abbre&chen"
// OK and Cancel reach the model as in TDlgLinkToGrpAdr.
#pragma once

#include "AnsiString.h"
#include "TDlgLinkToGrpAdr.h"
#include "TUserDialog.h"

namespace KavConfig {

class TDlgLinkToInternpAdr : public TDlgLinkModell
{
public:
    static constexpr const char* pszDialogName = "TDlgLinkToInternpAdr";

    // No pointer may be null (else Exception). bErstellen: the create mode.
    TDlgLinkToInternpAdr(void* pOwner, int* pNummer, AnsiString* pName, const AnsiString& sVorschlag, bool bErstellen);

    int ShowModal();

protected:
    // The number and the name of the request: into the caller's variables, or 0 after the box for a
    // number outside 0..32767 (the dialog stays open, the focus goes to the number).
    int OkHandler() override;

private:
    void* m_pOwner;
    int* m_pNummer;
    AnsiString* m_pName;
    AnsiString m_sVorschlag;
    bool m_bErstellen;
};

} // namespace KavConfig
