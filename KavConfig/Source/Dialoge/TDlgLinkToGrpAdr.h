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
// The request (kind Custom, name "TDlgLinkToGrpAdr") carries, Windows-1252:
//   "LabelInfo", "LabelAdresse", "LabelName"  the label texts
//   "EditGrpAdr"      the address: the proposal in, the typed text out
//   "EditGrpAdrName"  the name: empty in, the typed text out (it has the focus)
//   "KeyFilter"       the characters the address edit takes while typing: digits and "/ .,-"
//   "BtnOk", "BtnAbbrechen"  "&Ok", "Abbre&chen"; the face answers 1 for OK (Enter in an edit is OK)
#pragma once

#include "AnsiString.h"
#include "TUserDialog.h"

namespace KavConfig {

class TDlgLinkToGrpAdr
{
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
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
