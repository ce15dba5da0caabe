/*
 * Joins the six texts into one message for handlers that know only Exception and keeps each in its
 * own field; an empty text still leaves its line feed, so the order of the parts holds.
 */
#include "EZielsystem.h"

namespace KavUlvoZielsystem {

namespace {

AnsiString Verbunden(const AnsiString& a, const AnsiString& b, const AnsiString& c, const AnsiString& d,
                     const AnsiString& e, const AnsiString& f)
{
    return a + "\n" + b + "\n" + c + "\n" + d + "\n" + e + "\n" + f;
}

} // namespace

EZielsystem::EZielsystem(const AnsiString& titel, const AnsiString& text, const AnsiString& detail,
                         const AnsiString& datei, int nZeile, const AnsiString& funktion)
    : Exception(Verbunden(titel, text, detail, datei, AnsiString(nZeile), funktion)), sTitel(titel), sText(text),
      sDetail(detail), sDatei(datei), sZeile(AnsiString(nZeile)), sFunktion(funktion)
{
}

} // namespace KavUlvoZielsystem
