// TTextDruck: the print of a formatted text (runs of text with font, size, style and colour) - the
// printer is a PDF file named in a save dialog of the user-dialog service ("PDF-Datei|*.pdf"), as the
// report's own print does. The page keeps one inch on the left and half an inch on the other sides;
// the job title becomes the PDF's title. Headless, Qt runs offscreen for the print. GUI thread only.
#pragma once

#include "AnsiString.h"
#include "WinTypes.h"

#include <cstdint>
#include <vector>

namespace NobexReport {

// One run of text (Windows-1252); "\r\n" inside it ends a line.
struct TTextLauf
{
    AnsiString sText;
    AnsiString sSchrift = "Arial";
    int nGroesse = 10;               // points
    bool bFett = false;
    bool bUnterstrichen = false;
    std::uint32_t dwFarbe = 0;       // 0x00BBGGRR
};

class TTextDruck
{
public:
    // Asks for the file, then prints; false when the dialog was cancelled or nothing could be written.
    static bool Drucke(const std::vector<TTextLauf>& lstLaeufe, const AnsiString& sTitel, HWND hOwner);
    // Prints into the file without asking.
    static bool DruckeInDatei(const std::vector<TTextLauf>& lstLaeufe, const AnsiString& sTitel,
                              const AnsiString& sDatei);
};

} // namespace NobexReport
