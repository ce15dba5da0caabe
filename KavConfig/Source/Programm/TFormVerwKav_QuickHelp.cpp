// TFormVerwKav: the quick-help pane of a project window - created on request or at start, filled
// with the section of the help file that belongs to the grid cell being edited. The file is plain
// text (".txt") or rich text (".rtf", read by TRtfText); a section starts at the line "#id" + index
// and runs to the next line that starts with "#id" or to the end.
#include "TFormVerwKav.h"

#include "SysUtils.h"
#include "TCell.h"
#include "TCursorHourGlass.h"
#include "TDrawGridSE.h"
#include "TMemoryStream.h"
#include "TRtfText.h"
#include "TStringList.h"

namespace KavConfig {

namespace {

// The lines of a text, split at CR LF, LF or CR.
std::vector<AnsiString> Zeilen(const AnsiString& sText)
{
    std::vector<AnsiString> lst;
    const std::string& s = sText.str();
    std::size_t nStart = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == '\r' || s[i] == '\n')
        {
            lst.emplace_back(s.substr(nStart, i - nStart));
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            nStart = i + 1;
        }
    if (nStart < s.size())
        lst.emplace_back(s.substr(nStart));
    return lst;
}

AnsiString DateiText(const AnsiString& sDatei)
{
    TMemoryStream Stream;
    Stream.LoadFromFile(sDatei);
    return AnsiString(static_cast<const char*>(Stream.Memory()), static_cast<int>(Stream.Size()));
}

// Position of sWas in sIn from nAb on, without regard to case; npos when absent.
std::size_t FindeOhneFall(const AnsiString& sIn, const AnsiString& sWas, std::size_t nAb)
{
    if (nAb > static_cast<std::size_t>(sIn.Length()))
        return std::string::npos;
    return sIn.LowerCase().str().find(sWas.LowerCase().str(), nAb);
}

} // namespace

void TFormVerwKav::CreateMeldeFenster()
{
    bMeldPanel = true;
    bMeldPanelVisible = true;
    bSplitter = true;
    bRichEdit = true;
    lstQuickHelp.clear();
    bRichEditReadOnly = true;
    DockComponents();
    bRichEditVisible = true;
    if (OnMeldeFensterGeaendert)
        OnMeldeFensterGeaendert();
}

void TFormVerwKav::DockComponents()
{
    // The floating host is docked into the panel at once; the Qt window places the widgets.
    MeldeFensterSchwebt(false);
}

void TFormVerwKav::MeldeFensterSchwebt(bool bSchwebt)
{
    bMeldPanelVisible = !bSchwebt;
    bSplitter = bRichEdit;
    if (OnMeldeFensterGeaendert)
        OnMeldeFensterGeaendert();
}

bool TFormVerwKav::ZeigeMeldungsfenster()
{
    if (!bRichEdit)
        return false;
    bRichEditVisible = true;
    if (OnMeldeFensterGeaendert)
        OnMeldeFensterGeaendert();
    return true;
}

void TFormVerwKav::MeldeFensterGeschlossen()
{
    bRichEdit = false;
    bRichEditVisible = false;
    bSplitter = false;
    lstQuickHelp.clear();
    nHelpIndex = 0;
    bMeldPanelVisible = false;
    if (OnMeldeFensterGeaendert)
        OnMeldeFensterGeaendert();
}

void TFormVerwKav::GridEnterCell(TDrawGridSE*, TCell& Cell)
{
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
    const AnsiString sKey = "#id" + AnsiString(nIndex);
    if (!bRichEdit)
        return;
    bRichEditReadOnly = false;
    TCursorHourGlass Sanduhr;
    try
    {
        if (FileExists(sQuickHelpFile))
        {
            const AnsiString sEndung = ExtractFileExt(sQuickHelpFile);
            if (sEndung == ".txt")
            {
                const std::vector<AnsiString> lstDatei = Zeilen(DateiText(sQuickHelpFile));
                lstQuickHelp.clear();
                for (std::size_t i = 0; i < lstDatei.size(); ++i)
                {
                    if (lstDatei[i].LowerCase() != sKey.LowerCase())
                        continue;
                    for (std::size_t j = i + 1; j < lstDatei.size(); ++j)
                    {
                        if (lstDatei[j].SubString(1, 3).LowerCase() == "#id")
                            break;
                        lstQuickHelp.push_back(lstDatei[j]);
                    }
                    break;
                }
            }
            else if (sEndung == ".rtf")
            {
                lstQuickHelp.clear();
                bRichEditVisible = false;
                AnsiString sText = TRtfText::PlainText(DateiText(sQuickHelpFile));
                const std::size_t nL = static_cast<std::size_t>(sText.Length());
                const std::size_t p = FindeOhneFall(sText, sKey, 0);
                // The marker and its line break go with the text before the section.
                const std::size_t nStart =
                    p != std::string::npos ? std::min(nL, p + static_cast<std::size_t>(sKey.Length()) + 2) : nL;
                const std::size_t e = FindeOhneFall(sText, "#id", nStart);
                const std::size_t nEnde = e != std::string::npos ? e : nL;
                std::string s = sText.str().substr(0, nEnde).substr(std::min(nStart, nEnde));
                lstQuickHelp = Zeilen(AnsiString(s));
                if (bShowQuickHelpIndex)
                    lstQuickHelp.insert(lstQuickHelp.begin(), "Index: " + sKey);
                bRichEditVisible = true;
            }
        }
    }
    catch (...)
    {
        bRichEditReadOnly = true;
        throw;
    }
    bRichEditReadOnly = true;
    if (OnMeldeFensterGeaendert)
        OnMeldeFensterGeaendert();
}

} // namespace KavConfig
