// TFormVerwKav: the quick-help pane of a project window - created on request or at start, filled
// with the section of the help file that belongs to the grid cell being edited. The file is plain
// text (".txt") or rich text (".rtf", read by TRtfText); a section starts at the line "#id" + index
// and runs to the next line that starts with "#id" or to the end. A help file that exists but cannot
// be read (a pipe, larger than a help file may be) leaves the pane as it was; a box names the file
// and why.
#include "TFormVerwKav.h"
#include "NobexLogFkt.h"

#include "DateiFehlerBox.h"
#include "KavTexte.h"
#include "SysUtils.h"
#include "TCell.h"
#include "TCursorHourGlass.h"
#include "TDrawGridSE.h"
#include "TMemoryStream.h"
#include "THilfeAbschnitt.h"
#include "TStringList.h"
#include "NobexLogFkt.h"

namespace KavConfig {


void TFormVerwKav::CreateMeldeFenster()
{
    LOGFKT("TFormVerw::CreateMeldeFenster");
    bMeldPanel = true;
    bMeldPanelVisible = true;
    bSplitter = true;
    bRichEdit = true;
    // A new pane is empty.
    lstQuickHelp.clear();
    sQuickHelpFormatiert = AnsiString();
    bRichEditReadOnly = true;
    DockComponents();
    bRichEditVisible = true;
    if (OnMeldeFensterGeaendert)
        OnMeldeFensterGeaendert();
}

void TFormVerwKav::DockComponents()
{
    LOGFKT("TFormVerw::DockComponents");
    // The floating host is docked into the panel at once; the Qt window places the widgets.
    MeldeFensterSchwebt(false);
}

void TFormVerwKav::MeldeFensterSchwebt(bool bSchwebt)
{
    LOGFKT("TFormVerw::MeldeFensterSchwebt");
    bMeldPanelVisible = !bSchwebt;
    bSplitter = bRichEdit;
    if (OnMeldeFensterGeaendert)
        OnMeldeFensterGeaendert();
}

bool TFormVerwKav::ZeigeMeldungsfenster()
{
    LOGFKT("TFormVerw::ZeigeMeldungsfenster");
    if (!bRichEdit)
        return false;
    bRichEditVisible = true;
    if (OnMeldeFensterGeaendert)
        OnMeldeFensterGeaendert();
    return true;
}

void TFormVerwKav::VerbergeMeldungsfenster()
{
    LOGFKT("TFormVerw::VerbergeMeldungsfenster");
    if (!bRichEdit || !bRichEditVisible)
        return;
    bRichEditVisible = false;
    if (OnMeldeFensterGeaendert)
        OnMeldeFensterGeaendert();
}

void TFormVerwKav::MeldeFensterGeschlossen()
{
    LOGFKT("TFormVerw::MeldeFensterGeschlossen");
    bRichEdit = false;
    bRichEditVisible = false;
    bSplitter = false;
    lstQuickHelp.clear();
    sQuickHelpFormatiert = AnsiString();
    nHelpIndex = 0;
    bMeldPanelVisible = false;
    if (OnMeldeFensterGeaendert)
        OnMeldeFensterGeaendert();
}

void TFormVerwKav::GridEnterCell(TDrawGridSE*, TCell& Cell)
{
    LOGFKT("TFormVerw::GridEnterCell");
    if (!bRichEdit || !FileExists(sQuickHelpFile))
        return;
    if (Cell.nHelpIndex != nHelpIndex)
    {
        nHelpIndex = Cell.nHelpIndex;
        ShowOnlineHilfe(nHelpIndex);
    }
    bRichEditVisible = true;
    if (OnMeldeFensterNachVorn)
        OnMeldeFensterNachVorn();
}

void TFormVerwKav::ShowOnlineHilfe(int nIndex)
{
    LOGFKT("TFormVerw::ShowOnlineHilfe");
    if (!bRichEdit)
        return;
    bRichEditReadOnly = false;
    TCursorHourGlass Sanduhr;
    // The rich-text field is hidden while a rich-text file loads; read-only and shown again on every
    // path, before a box says why the file did not read.
    const bool bRtf = THilfeAbschnitt::IstRtf(sQuickHelpFile) && FileExists(sQuickHelpFile);
    struct TEnde
    {
        TFormVerwKav& f;
        bool bRtf;
        ~TEnde()
        {
            LOGFKT("TFormVerw::ShowOnlineHilfe::TEnde::~TEnde");
            if (bRtf)
                f.bRichEditVisible = true;
            f.bRichEditReadOnly = true;
        }
    };
    // The runs keep the section's bold, italic, underlined and sized text.
    std::vector<AnsiString> lstZeilen;
    std::vector<TRtfText::TLauf> lstLaeufe;
    bool bGelesen = false;
    MitDateiFehlerBox(m_hMain, GetKavText(9038), [&] {
        const TEnde Ende{*this, bRtf};
        if (bRtf)
            bRichEditVisible = false;
        bGelesen = THilfeAbschnitt::Lesen(sQuickHelpFile, nIndex, bShowQuickHelpIndex, lstZeilen, &lstLaeufe);
    });
    if (bGelesen)
    {
        lstQuickHelp = std::move(lstZeilen);
        sQuickHelpFormatiert = bRtf ? TRtfText::QtRichText(lstLaeufe) : AnsiString();
    }
    if (OnMeldeFensterGeaendert)
        OnMeldeFensterGeaendert();
}

} // namespace KavConfig
