// TRtfText: the plain text of a rich-text (RTF) file, for the quick help of the project window.
//
// A small reader of our own: groups and control words are dropped, \par and \line become a line break
// (CR LF), \tab a tab, \'hh the Windows-1252 byte hh, \~ a blank, \\ \{ \} the character itself,
// \uN the Windows-1252 byte of that character ('?' when it has none) followed by \ucN (default 1)
// skipped fallback characters. Destinations that hold no text (font, colour and style tables,
// document info, pictures, headers and footers, every {\* ...} group) are skipped with their content.
// Line breaks of the file itself are no text. Malformed input (a missing closing brace, a cut-off
// escape) gives the text read so far.
#pragma once

#include "AnsiString.h"

namespace KavConfig {

class TRtfText
{
public:
    static AnsiString PlainText(const AnsiString& sRtf);
};

} // namespace KavConfig
