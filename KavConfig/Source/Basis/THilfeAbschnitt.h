// THilfeAbschnitt: one section of the quick-help file - the lines after the line "#id" + index up to
// the next line that starts with "#id" (either case) or the end. The file is plain text (".txt") or
// rich text (".rtf", its plain text through TRtfText, with "Index: #id<n>" on top when asked); the
// extension is compared exactly, so any other one (".TXT" too) shows nothing.
#pragma once

#include <vector>

#include "AnsiString.h"

namespace KavConfig {

class THilfeAbschnitt
{
public:
    // The section's lines into lstZeilen; false (lstZeilen untouched) when the file does not exist
    // or is of another type. A section that is not found gives no lines.
    static bool Lesen(const AnsiString& sDatei, int nIndex, bool bIndexZeigen, std::vector<AnsiString>& lstZeilen);
};

} // namespace KavConfig
