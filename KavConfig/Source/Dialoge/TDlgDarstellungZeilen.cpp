/*
 * Shows a modal choice between six line arrangements and writes the confirmed one through the
 * caller's pointer. ShowModal builds a request with Anfrage, shows it and judges the outcome by
 * m_nModalResult, which OkHandler and BtnAbbrechenClick set while the request is on screen.
 * OkHandler reaches the request through m_pAnfrage, so it can act only during that time. The help
 * texts live in m_aHilfe, which LiesHilfe fills and which outlasts a single showing.
 */
#include "TDlgDarstellungZeilen.h"
#include "NobexLogFkt.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "DateiFehlerBox.h"
#include "Exception.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "NobexKavTexte.h"
#include "SysUtils.h"
#include "TCursorHourGlass.h"
#include "THilfeAbschnitt.h"
#include "TRtfText.h"

namespace KavConfig {

namespace {

// The rows of the four that each line of an arrangement takes.
constexpr const char* apszZeilen[6] = {"1,1,1,1", "2,2", "4", "2,1,1", "1,1,2", "1,2,1"};

} // namespace

TDlgDarstellungZeilen::TDlgDarstellungZeilen(void* pOwner, std::uint8_t* pDarstellung, bool bShowQuickHelpIndex,
                                             const AnsiString& sRtfHilfe)
    : m_pOwner(pOwner), m_pDarstellung(pDarstellung), m_bShowQuickHelpIndex(bShowQuickHelpIndex), m_sRtfHilfe(sRtfHilfe)
{
    LOGFKT("TDlgDarstellungZeilen::TDlgDarstellungZeilen");
    if (m_pDarstellung == nullptr)
        throw Exception("TDlgDarstellungZeilen: no presentation");
}

AnsiString TDlgDarstellungZeilen::ShowHelpSection(int nDarstellung)
{
    LOGFKT("TDlgDarstellungZeilen::ShowHelpSection");
    if (nDarstellung < 0 || nDarstellung > 5)
        return AnsiString();
    // LiesHilfe needs an index within the array, hence the check above. A file error ends in the
    // box, and the text returned is then the one stored earlier.
    MitDateiFehlerBox(static_cast<HWND>(m_pOwner), GetKavText(9383), [&] { LiesHilfe(nDarstellung); });
    return m_aHilfe[static_cast<std::size_t>(nDarstellung)].sText;
}

void TDlgDarstellungZeilen::LiesHilfe(int nDarstellung)
{
    LOGFKT("TDlgDarstellungZeilen::LiesHilfe");
    std::vector<AnsiString> lstZeilen;
    std::vector<TRtfText::TLauf> lstLaeufe;
    // A file that is missing (or of another type) leaves the field as it was. A rich-text file is
    // loaded under the wait cursor.
    THilfe& h = m_aHilfe[static_cast<std::size_t>(nDarstellung)];
    const bool bRtf = THilfeAbschnitt::IstRtf(m_sRtfHilfe);
    std::optional<TCursorHourGlass> Sanduhr;
    if (bRtf)
        Sanduhr.emplace();
    // Index 3, for example, reads section 2203. The lines go into local lists first, so a file
    // error raised here leaves both strings of the entry untouched.
    if (THilfeAbschnitt::Lesen(m_sRtfHilfe, nErsterAbschnitt + nDarstellung, m_bShowQuickHelpIndex, lstZeilen,
                               &lstLaeufe))
    {
        h.sText = AnsiString();
        for (std::size_t i = 0; i < lstZeilen.size(); ++i)
            h.sText += (i > 0 ? "\r\n" : "") + lstZeilen[i];
        // Cleared for a text file, so formatting from an earlier read cannot outlive its text.
        h.sFormatiert = bRtf ? TRtfText::QtRichText(lstLaeufe) : AnsiString();
    }
}

TUserDialogRequest TDlgDarstellungZeilen::Anfrage(int nWahl)
{
    LOGFKT("TDlgDarstellungZeilen::Anfrage");
    TUserDialogRequest a;
    a.eKind = TUserDialogKind::Custom;
    a.sName = pszDialogName;
    a.sCaption = GetKavText(9383);
    a.hOwner = static_cast<HWND>(m_pOwner);
    a.nDefaultAnswer = mrCancel;
    a.SetField("Darstellung", IntToStr(nWahl));
    a.SetField("DarstellungStart", IntToStr(*m_pDarstellung));
    const AnsiString& sAnordnung = NobexKav::GetNobexKavText(NobexKav::ktZeilenanordnung);
    // One box for a help file that cannot be read: each section keeps what it showed before.
    MitDateiFehlerBox(static_cast<HWND>(m_pOwner), GetKavText(9383), [&] {
        // The first file error leaves the loop, so the sections after it are not read in this pass
        // and one box is enough.
        for (int i = 0; i < 6; ++i)
            LiesHilfe(i);
    });
    for (int i = 0; i < 6; ++i)
    {
        // Captions and panels count from 1, the help fields from 0: i = 2 fills RbtnDarstellung3,
        // PanelDarstellung3 and Hilfe2.
        a.SetField("RbtnDarstellung" + IntToStr(i + 1), sAnordnung + " " + IntToStr(i + 1));
        a.SetField("PanelDarstellung" + IntToStr(i + 1), apszZeilen[i]);
        a.SetField("Hilfe" + IntToStr(i), m_aHilfe[static_cast<std::size_t>(i)].sText);
        a.SetField("HilfeFormat" + IntToStr(i), m_aHilfe[static_cast<std::size_t>(i)].sFormatiert);
    }
    a.SetField("Zeile", NobexKav::GetNobexKavText(NobexKav::ktZeile));
    char sFarbe[16];
    std::snprintf(sFarbe, sizeof sFarbe, "0x%06X", static_cast<unsigned>(dwFarbeAuswahl));
    a.SetField("FarbeAuswahl", sFarbe);
    a.SetField("BtnOk", GetKavText(9049));
    a.SetField("BtnAbbrechen", GetKavText(9050));
    return a;
}

int TDlgDarstellungZeilen::ShowModal()
{
    LOGFKT("TDlgDarstellungZeilen::ShowModal");
    int nWahl = *m_pDarstellung;
    for (;;)
    {
        // The request is built anew each round and ends with it, which is why m_pAnfrage is
        // cleared right after Show.
        TUserDialogRequest a = Anfrage(nWahl);
        a.pModel = this;
        m_pAnfrage = &a;
        m_nModalResult = 0;
        const int nAntwort = UserDialogs().Show(a);
        m_pAnfrage = nullptr;
        if (m_nModalResult == mrOk)
            return mrOk;
        // An OK that the handler refused, answered by a face that cannot keep the dialog open: the
        // dialog comes back with the choice made. Every other end is Cancel.
        if (m_nModalResult != 0 || !OkPressed() || nAntwort == mrOk)
            return mrCancel;
        // A number outside 0..5, or text that is no number, keeps the choice of the round before.
        if (const int n = StrToIntDef(a.Field("Darstellung"), -1); n >= 0 && n <= 5)
            nWahl = n;
    }
}

int TDlgDarstellungZeilen::OkHandler()
{
    LOGFKT("TDlgDarstellungZeilen::OkHandler");
    if (m_pAnfrage == nullptr)
        return 0;
    const int n = StrToIntDef(m_pAnfrage->Field("Darstellung"), -1);
    // The byte changes only after Yes, so it still holds the choice at opening here, even after
    // several refused attempts.
    if (n < 0 || n > 5 || n == *m_pDarstellung)
        return 0;
    if (MessageBox(static_cast<HWND>(m_pOwner), GetKavText(9385), GetKavText(9384), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    *m_pDarstellung = static_cast<std::uint8_t>(n);
    m_nModalResult = mrOk;
    return mrOk;
}

} // namespace KavConfig
