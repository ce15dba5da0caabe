// TTextDruck: the print of a formatted text (runs of text with font, size, style and colour) through
// the print dialog of the user-dialog service (TDruckAuftrag: the system's printers, a PDF file
// among them). The page keeps one inch on the left and half an inch on the other sides; the job
// title names the job. Headless, Qt runs offscreen for the print. GUI thread only.
#pragma once

#include "AnsiString.h"
#include "TNativePath.h"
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
    // Shows the print dialog, then prints; false when the dialog was cancelled or nothing was printed.
    static bool Drucke(const std::vector<TTextLauf>& lstLaeufe, const AnsiString& sTitel, HWND hOwner);
    // Prints into the file without asking.
    static bool DruckeInDatei(const std::vector<TTextLauf>& lstLaeufe, const AnsiString& sTitel,
                              const TSystemPathArg& sDatei);
};

} // namespace NobexReport
