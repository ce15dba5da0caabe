// TRtfSchreiber: formatted text (runs of NobexReport::TTextLauf) as an RTF document and as plain text.
//
// The RTF is ansicpg1252 with a font table of the runs' fonts in their order of first use and a colour
// table black, green (0x8000), red (0xFF) followed by any other colour of the runs. Text bytes are
// escaped: "\", "{" and "}" with a backslash, bytes of 0x80 and above as \'hh; "\r\n" becomes \par.
// The plain text is the runs' text as it stands (Windows-1252, CR LF).
#pragma once

#include <vector>

#include "AnsiString.h"
#include "TTextDruck.h"

namespace KavConfig {

class TRtfSchreiber
{
public:
    static AnsiString Rtf(const std::vector<NobexReport::TTextLauf>& lstLaeufe);
    static AnsiString Text(const std::vector<NobexReport::TTextLauf>& lstLaeufe);
    // The bytes of a text as RTF text.
    static AnsiString Maskiere(const AnsiString& sText);
};

} // namespace KavConfig
