// TDlgLinkToGrpAdr: the modal dialog "Mit Gruppenadresse verbinden" that asks for an ETS group address
// (main/middle/sub or main/sub) and its name, shown through the user-dialog service. It only checks
// the input and hands it back; the caller creates and links the address.
//
// Calling order: construct with the caller's variables (they must outlive the dialog) and the
// proposal, ShowModal. OK with an address that StringToGrpAdr reads: the parts and the name (empty
// stays empty) are in the caller's variables, result 1. An address it cannot read shows "Ungültige
// Gruppenadresse" and the dialog stays open with the text as typed. Cancel: result 2; the parts may
// hold what a failed OK wrote.
//
// The request (kind Custom, name "TDlgLinkToGrpAdr", the dialog as its model) carries, Windows-1252:
//   "LabelInfo", "LabelAdresse", "LabelName"  the label texts
//   "EditGrpAdr"      the address: the proposal in, the typed text out
//   "EditGrpAdrName"  the name: empty in, the typed text out (it has the focus)
//   "KeyFilter"       the characters the address edit takes while typing: digits and "/ .,-"
//   "BtnOk", "BtnAbbrechen"  "&Ok", "Abbre&chen" (Enter in an edit is OK)
// The face writes both edits into the request and presses the model's OK (PressOk) while the dialog
// is open: 0 keeps it open (the model has shown its box), else the face ends it with that result;
// Cancel and the close box are the model's BtnAbbrechenClick.
#pragma once

#include "AnsiString.h"
#include "TUserDialog.h"

namespace KavConfig {

// The model both link dialogs share: the request of the open dialog for the OK handler, the result
// its handlers give, and the run that keeps the dialog open until OK is taken or the user cancels.
class TDlgLinkModell : public TUserDialogModel
{
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    // Cancel, the close box: the dialog ends with Cancel.
    void BtnAbbrechenClick();

protected:
    // Shows the dialog of the request. A face that cannot keep a dialog open (a scripted or console
    // answer) brings it back after an OK the handler refused, with the texts as typed.
    int Zeigen(TUserDialogRequest& Anfrage);
    // The open dialog's request (null while none is open); the OK handler reads the edits from it.
    TUserDialogRequest* m_pAnfrage = nullptr;
    int m_nModalResult = 0;
};

class TDlgLinkToGrpAdr : public TDlgLinkModell
{
public:
    static constexpr const char* pszDialogName = "TDlgLinkToGrpAdr";
    // The delimiters in the order of precedence: a slash anywhere wins over a blank, and so on.
    static constexpr const char* pszTrenner = "/ .,-";

    // No pointer may be null (else Exception).
    TDlgLinkToGrpAdr(void* pOwner, bool bDreiStufen, short* pMain, short* pMiddle, short* pSub, AnsiString* pName,
                     const AnsiString& sVorschlag);

    int ShowModal();

    // Reads a typed address: three parts with three levels (main 0-15, middle 0-7, sub 0-255), two
    // with two levels (main 0-15, sub 0-2047, split into middle = sub >> 8 and sub & 255). Every part
    // is range-tested on the whole number typed. False after the box "Ungültige Gruppenadresse".
    static bool StringToGrpAdr(const AnsiString& sText, bool bDreiStufen, short& nMain, short& nMiddle, short& nSub);
    // The 1-based position of the last occurrence of the first delimiter (in list order) that occurs
    // in the text at all; 0 when none does.
    static int MyLastDelimiter(const AnsiString& sText, const AnsiString& sTrennerListe);

protected:
    // The address and the name of the request: the parts into the caller's variables, or 0 after
    // the parser's box (the dialog stays open).
    int OkHandler() override;

private:
    void* m_pOwner;
    bool m_bDreiStufen;
    short* m_pMain;
    short* m_pMiddle;
    short* m_pSub;
    AnsiString* m_pName;
    AnsiString m_sVorschlag;
};

} // namespace KavConfig
