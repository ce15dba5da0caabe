// TRtfText: the text of a rich-text (RTF) file - plain, or as runs with their character formatting -
// for the quick help of the project window and of the line-arrangement dialog.
//
// A small reader of our own: groups and control words are dropped, \par and \line become a line break
// (CR LF), \tab a tab, \'hh the Windows-1252 byte hh, \~ a blank, \\ \{ \} the character itself,
// \uN the Windows-1252 byte of that character ('?' when it has none) followed by \ucN (default 1)
// skipped fallback characters. Destinations that hold no text (font, colour and style tables,
// document info, pictures, headers and footers, every {\* ...} group) are skipped with their content.
// Line breaks of the file itself are no text. Malformed input (a missing closing brace, a cut-off
// escape) gives the text read so far.
//
// The runs keep bold (\b), italic (\i), underline (\ul and its kinds, ended by \ul0 or \ulnone) and
// the font size (\fsN, half points); \plain ends them all, and a group's end gives back the formatting
// it began with. Each \par is a run of its own that ends a paragraph, each \line one that breaks the
// line within it; the runs' texts one after the other are the plain text.
#pragma once

#include <vector>

#include "AnsiString.h"

namespace KavConfig {

class TRtfText
{
public:
    // What a run holds.
    enum TArt
    {
        raText,          // text in one formatting
        raZeilenumbruch, // "\r\n" of a \line: a new line in the same paragraph
        raAbsatzende     // "\r\n" of a \par: the paragraph's end
    };
    struct TLauf
    {
        AnsiString sText;
        TArt eArt = raText;
        bool bFett = false;
        bool bKursiv = false;
        bool bUnterstrichen = false;
        int nHalbpunkte = 0;   // \fsN; 0: no size given (the field's own)
    };

    static AnsiString PlainText(const AnsiString& sRtf);
    static std::vector<TLauf> Laeufe(const AnsiString& sRtf);
    // The runs' texts one after the other.
    static AnsiString Text(const std::vector<TLauf>& lstLaeufe);
    // The runs from character nVon up to nBis of their text; a break belongs where it starts, a text
    // run is cut.
    static std::vector<TLauf> Ausschnitt(const std::vector<TLauf>& lstLaeufe, std::size_t nVon, std::size_t nBis);
    // The runs as the rich text (HTML) that Qt's text widgets draw, Windows-1252: one paragraph per
    // paragraph, <br /> for a line break, blanks kept, the sizes in points.
    static AnsiString QtRichText(const std::vector<TLauf>& lstLaeufe);
};

} // namespace KavConfig
