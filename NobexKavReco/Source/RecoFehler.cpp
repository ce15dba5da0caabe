/*
 * Composes the text of a failed call with its source unit and line, shows it in a box and, once
 * the box is closed, throws the same text as E_ErrorStr.
 */
#include "RecoFehler.h"

#include "MessageBox.h"

namespace NobexKavReco {

AnsiString QuellortText(const AnsiString& sAufruf, const char* sQuelle, unsigned nZeile)
{
    return sAufruf + "\n" + "File: " + sQuelle + "\n" + "Line: " + AnsiString(nZeile) + "\n";
}

void QuellortFehler(const char* sMethode, const AnsiString& sAufruf, const char* sQuelle, std::source_location Ort)
{
    // Ort defaults to source_location::current(), which as a default argument is evaluated where
    // QuellortFehler is called, so the line is the caller's.
    const AnsiString sText = QuellortText(sAufruf, sQuelle, static_cast<unsigned>(Ort.line()));
    const AnsiString sCaption = AnsiString(sMethode) + "-Error";
    MessageBox(nullptr, sText.c_str(), sCaption.c_str(), MB_ICONERROR | MB_SETFOREGROUND);
    throw E_ErrorStr(sText);
}

} // namespace NobexKavReco
