// TUlvoReport: the report library's printout of a device's documentation.
//
// Calling order: construct with the project tree's items, a hidden grid, the owner window, the
// request and the character-set parts; SetHeader(text); Start(). Start lays out a title (the
// request's title), the header lines, then every node of the tree in index order (each node before
// its children, indented by its level) with its icon from the image list, its text and, for a node
// holding a model object, the object's grid rows ("caption: value"), which the object writes into
// the hidden grid through BuildInfoWindow (between BeginPrinting and EndPrinting). With the preview flag and a running GUI
// the page preview shows it; otherwise the file named in a save dialog of the user-dialog service
// ("PDF-Datei|*.pdf") receives it as PDF. Nothing is written when the dialog is cancelled.
//
// The tree items, grid, image list and character map belong to the caller. The tree items and the
// grid are used until Start returns and then forgotten (the report's tree lines are empty after a
// print); the image list and the character map must outlive the report.
// Headless, Start runs Qt offscreen for the PDF. GUI thread only.
#pragma once

#include "AnsiString.h"
#include "TGraphic.h"
#include "WinTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TDrawGridSE;
class TTreeNodes;

namespace NobexReport {

// The print request (passed by value).
struct TRecReportInfo
{
    unsigned char bPreview = 0;      // 1 page preview, 0 print
    unsigned char bFlag2 = 1;        // both commands set it
    AnsiString sTitel;
    unsigned char bFlag3 = 0;
    unsigned char bFlag4 = 0;
    unsigned char bCharTab = 0;      // print the character-set table (not requested by the commands)
    unsigned char bFlag6 = 0;
    AnsiString sText2;
};

// The character-set table's print settings.
struct TRecCharTabInfo
{
    AnsiString sVersion;
};

// The tree icons by image index: nWidth x nHeight pixels row by row, each 0xAARRGGBB; an empty
// answer (or no function) prints the node without an icon.
struct TImageList
{
    int nWidth = 18;
    int nHeight = 18;
    std::function<std::vector<std::uint32_t>(int nIndex)> fnBild;
};

using MCharBitmaps = std::map<int, std::shared_ptr<TGraphic>>;

class TUlvoReport
{
public:
    TUlvoReport(TTreeNodes* pItems, TDrawGridSE* pGrid, HWND hOwner, TRecReportInfo Info, const TImageList* pImages,
                const MCharBitmaps* pCharBitmaps, TRecCharTabInfo CharTabInfo);
    ~TUlvoReport();
    TUlvoReport(const TUlvoReport&) = delete;
    TUlvoReport& operator=(const TUlvoReport&) = delete;

    void SetHeader(const AnsiString& sHeader);
    // Prints or previews; true when the PDF was written or the preview shown.
    bool Start();

    // The report as text lines (title, header lines, then "  " per level, the node's text and its
    // rows "caption: value"), as the PDF shows it.
    std::vector<AnsiString> Zeilen();
    // The title and the header's lines; the tree's lines.
    std::vector<AnsiString> KopfZeilen() const;
    std::vector<AnsiString> BaumZeilen();
    const TRecReportInfo& Info() const { return m_Info; }
    // Report objects alive in the process (the main window keeps at most one).
    static int Anzahl();

private:
    // One line of the tree part: a node (with its image index) or one of its object's grid rows.
    struct TBaumZeile
    {
        int nEbene = 0;
        bool bKnoten = true;
        int nBild = -1;
        AnsiString sText;
    };
    std::vector<TBaumZeile> BaumEintraege();

    TTreeNodes* m_pItems;
    TDrawGridSE* m_pGrid;
    HWND m_hOwner;
    TRecReportInfo m_Info;
    const TImageList* m_pImages;
    const MCharBitmaps* m_pCharBitmaps;
    TRecCharTabInfo m_CharTabInfo;
    AnsiString m_sHeader;
};

} // namespace NobexReport
