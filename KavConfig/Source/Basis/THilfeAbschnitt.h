// THilfeAbschnitt: one section of the quick-help file - the lines after the line "#id" + index up to
// the next line that starts with "#id" (either case) or the end. The file is plain text (".txt") or
// rich text (".rtf", read by TRtfText, with "Index: #id<n>" on top when asked); the extension is
// compared exactly, so any other one (".TXT" too) shows nothing. A rich-text section keeps its
// formatting in its runs.
#pragma once

#include <vector>

#include "AnsiString.h"
#include "TRtfText.h"

namespace KavConfig {

class THilfeAbschnitt
{
public:
    // The section's lines into lstZeilen and, when pLaeufe is given, a rich-text section's runs into
    // *pLaeufe (a text file gives none); false (both untouched) when the file does not exist or is of
    // another type. A section that is not found gives no lines and no runs.
    static bool Lesen(const AnsiString& sDatei, int nIndex, bool bIndexZeigen, std::vector<AnsiString>& lstZeilen,
                      std::vector<TRtfText::TLauf>* pLaeufe = nullptr);
    // True when the file's extension is exactly ".rtf" (the file need not exist).
    static bool IstRtf(const AnsiString& sDatei);
};

} // namespace KavConfig
