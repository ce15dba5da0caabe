// TGrpAddrText: the text form of group addresses in the group-address dialogs - typed text parsed
// into main, middle and sub group, the search form compared with printed addresses, the key filters
// of the address edits, and the printed form with 0 as empty text.
//
// Words: three levels main = bits 14..11, middle = bits 10..8, sub = bits 7..0; two levels sub =
// bits 10..0. The parse result is always in three-level terms: a two-level sub number n gives
// middle = n >> 8 and sub = n & 255. Internal group addresses are typed "int", one delimiter and
// the number (0..32767) and give main 0, middle 0, sub = the number. Delimiters: "/ .,-".
// The link dialog's variant parser is TDlgLinkToGrpAdr::StringToGrpAdr.
#pragma once

#include <cstdint>

#include "AnsiString.h"

namespace KavConfig {

class TGrpAddrText
{
public:
    static constexpr const char* pszTrenner = "/ .,-";

    // What the parser takes besides the plain address.
    enum class EForm
    {
        MitIntern,   // the selection dialog: the internal form "int/<n>" too
        OhneNull     // the change dialog: no internal form, and 0/0/0 is invalid
    };

    // Parses a typed address; three levels exactly when nStufen is 3. True: the parts hold it.
    // Empty or blank text: false without a message; any other invalid text: false after the box
    // "Ungültige Gruppenadresse" (caption "Fehler", OK).
    static bool StringToGrpAddr(const AnsiString& sText, int nStufen, EForm eForm, short& nMain, short& nMiddle,
                                short& nSub);
    // The search form of a typed address with sTrenner between the levels, digits as typed:
    // three levels "1.2 3" gives "1/2/3", "7" gives "/7"; two levels "1,200" gives "1/200". Empty
    // when there is nothing to search or nStufen is neither 2 nor 3.
    static AnsiString StringToSearchGrpAddr(const AnsiString& sText, const AnsiString& sTrenner, int nStufen);

    // Key filters of the address edits: digits, backspace and the delimiters; the selection
    // dialog's edit takes the letters i, n and t as well. Enter is handled by the dialogs.
    static bool SelectionKeyAllowed(char cKey);
    static bool ChangeKeyAllowed(char cKey);

    // The printed form (TGruppenAdresse::Text), with 0 printed as empty text.
    static AnsiString GrpAddrString(std::uint16_t wAdresse, bool bDreiStufig);
};

} // namespace KavConfig
