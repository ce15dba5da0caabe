// The status bar of the main window: the resource gauges (RAM, EEPROM, group addresses, connections
// and, with [Debug] AlleRessourcenInStatusbarAnzeigen, objects and timers) and the activity texts.
#include "TFormMainKav.h"
#include "NobexLogFkt.h"

#include "TDMKav.h"
#include "TDeviceInstanzKav.h"
#include "TRessourcenManager.h"
#include "NobexLogFkt.h"

namespace KavConfig {

namespace {

// Serves as the gauge's maximum, the figure after the slash in the hint and the limit for the
// colour, so one change here keeps the three in step.
constexpr int nRamMax = 1280;
// EEPROM and the 80-byte small area together.
constexpr int nEepromMax = 3584;
// The limit of the group addresses has no constant here: it is read from m_DM.nAnzGrpAdr at run
// time.
constexpr int nVerbindungenMax = 200;
constexpr int nObjekteMax = 102;
constexpr int nTimerMax = 80;

// The index is the panel number used throughout: 0 free text, 1 memory, 2 group addresses and
// connections, 3 and 4 objects and timers, 5 preview mark, 6 activity text.
constexpr int anPanelBreiten[] = {300, 150, 125, 100, 100, 100, 50};

// "Speicherauslastung RAM (1279/1280 Bytes)", with all resources "(1279,3/1280 Bytes)".
AnsiString SpeicherText(const char* sWort, int nBytes, int nBits, int nMax, bool bBits)
{
    // The figure after the comma is a count of bits, not a decimal fraction: "1279,3" means 1279
    // bytes and 3 bits.
    return AnsiString(sWort) + " (" + AnsiString(nBytes) + (bBits ? "," + AnsiString(nBits) : AnsiString()) + "/" +
           AnsiString(nMax) + " Bytes)";
}

AnsiString AnzahlText(const char* sWort, int nWert, int nMax)
{
    return AnsiString(sWort) + " (" + AnsiString(nWert) + "/" + AnsiString(nMax) + ")";
}

} // namespace

// The percentage is cut to a whole number before it is compared. Of 1280 bytes, 1023 give 79 and
// stay green, 1024 give 80 and turn yellow, 1152 give 90 and turn red.
std::uint32_t TFormMainKav::GaugeFarbe(unsigned int nWert, unsigned int nGrenze)
{
    LOGFKT("TFormMain::GaugeFarbe");
    // Must come before the division below; of the limits UpdateColorProgBars passes, only that of
    // the group addresses is not a fixed constant.
    if (nGrenze == 0)
        return nWert > 0 ? clGaugeRot : clGaugeGruen;   // any use of nothing allowed is full
    const unsigned int nProzent = nWert * 100u / nGrenze;
    if (nProzent < 80)
        return clGaugeGruen;
    if (nProzent < 90)
        return clGaugeGelb;
    return clGaugeRot;
}

void TFormMainKav::InitPanelAtStatusBar(TGaugePanel& Panel)
{
    LOGFKT("TFormMain::InitPanelAtStatusBar");
    Panel.BevelInnerLowered = true;
    Panel.BevelOuter = false;
    Panel.BevelWidth = 1;
    Panel.BorderWidth = 0;
    // The figures appear only in the hint, because the gauge itself shows no text.
    Panel.ShowHint = true;
    Panel.Caption = "";
}

void TFormMainKav::InitProgBarAtStatusBar(TCGauge& Gauge, TGaugePanel& /*Panel*/)
{
    LOGFKT("TFormMain::InitProgBarAtStatusBar");
    Gauge.ShowText = false;
    Gauge.BackColor = TCGauge::clBtnFace;
    Gauge.BorderStyle = false;
}

void TFormMainKav::CreateProgressStatusBar()
{
    LOGFKT("TFormMain::CreateProgressStatusBar");
    TStatusBar& Bar = StatusBar;
    // Filled only once: a later call keeps the panels and their widths and just replaces the
    // gauges.
    if (Bar.Panels.empty())
        for (int nBreite : anPanelBreiten)
            Bar.Panels.push_back({AnsiString(), nBreite});
    auto Neu = [&](std::unique_ptr<TGaugePanel>& p, const char* sHint, int nMax) {
        p = std::make_unique<TGaugePanel>();
        InitPanelAtStatusBar(*p);
        InitProgBarAtStatusBar(p->Gauge, *p);
        p->Hint = sHint;
        p->Gauge.ForeColor = clGaugeGruen;
        p->Gauge.MinValue = 0;
        p->Gauge.Progress = 0;
        p->Gauge.MaxValue = nMax;
    };
    // Left edge of panel k: the widths before it plus one pixel for each panel passed. With the
    // default widths, panel 1 starts at 301, panel 2 at 452 and panel 3 at 578.
    auto Links = [&](int k) {
        int n = 0;
        for (int i = 0; i < k; ++i)
            n += Bar.Panels[i].Width + 1;
        return n;
    };
    // The captions must be set before Paar runs, since it measures them to find where the gauges
    // begin.
    Bar.Panels[1].Text = "Speicher";
    Bar.Panels[2].Text = "GA";
    Neu(Bar.pRam, "Speicherauslastung RAM", nRamMax);
    Neu(Bar.pEeprom, "Speicherauslastung EEPROM", nEepromMax);
    // The gauge's maximum is taken at this moment, whereas the hint and the colour read
    // m_DM.nAnzGrpAdr again on each update.
    Neu(Bar.pGrpAdr, "Parametrierte Gruppenadressen", m_DM.nAnzGrpAdr);
    Neu(Bar.pVerbindungen, "Parametrierte Verbindungen", nVerbindungenMax);
    // Two gauges share one panel, one above the other. A bar height of 24 gives 10 each, with tops
    // at 3 and 14.
    const int nHalb = (Bar.Height - 4) / 2;
    // Places both gauges right of the caption and returns the indent used. A caption 50 wide in
    // panel 1 gives L = 55, Left = 356 and Width = 150 - 2 - 55 - 3 = 90.
    auto Paar = [&](int k, TGaugePanel& Oben, TGaugePanel& Unten) {
        const int L = Bar.TextWidth(Bar.Panels[k].Text) + 5;
        for (TGaugePanel* p : {&Oben, &Unten})
        {
            p->Left = Links(k) + L;
            p->Width = Bar.Panels[k].Width - 2 - L - 3;
            p->Height = nHalb;
        }
        Oben.Top = 3;
        Unten.Top = 3 + nHalb + 1;
        return L;
    };
    Paar(1, *Bar.pRam, *Bar.pEeprom);
    const int L2 = Paar(2, *Bar.pGrpAdr, *Bar.pVerbindungen);
    if (AlleRessourcenInStatusbarAnzeigen)
    {
        Neu(Bar.pObjekte, "Anzahl Objekte", nObjekteMax);
        Neu(Bar.pTimer, "Anzahl Timer", nTimerMax);
        Bar.Panels[3].Text = "Objekte";
        Bar.Panels[4].Text = "Timer";
        int k = 3;
        for (TGaugePanel* p : {Bar.pObjekte.get(), Bar.pTimer.get()})
        {
            p->Left = Links(k) + L2;
            p->Top = 3;
            p->Height = Bar.Height - 4;
            p->Width = Bar.Panels[k].Width - 2 - L2;
            ++k;
        }
    }
    Bar.Refresh();
}

// Afterwards ZeigeRessourcen and UpdateColorProgBars return at their first check until
// CreateProgressStatusBar has run again.
void TFormMainKav::DeleteProgressStatusBar()
{
    LOGFKT("TFormMain::DeleteProgressStatusBar");
    StatusBar.pRam.reset();
    StatusBar.pEeprom.reset();
    StatusBar.pGrpAdr.reset();
    StatusBar.pVerbindungen.reset();
}

// Without a current device or its resource manager the bar keeps the values shown last; nothing is
// reset to zero.
void TFormMainKav::UpdateStatusBar()
{
    LOGFKT("TFormMain::UpdateStatusBar");
    if (!AktDevInst)
        return;
    TRessourcenManager* pManager = AktDevInst->GetPointerRessourcenManager();
    if (!pManager)
        return;
    tagRecRessourcenStatus Status;
    pManager->GetRessourcenDataStatusBar(Status);
    ZeigeRessourcen(Status);
}

void TFormMainKav::ZeigeRessourcen(const tagRecRessourcenStatus& s)
{
    LOGFKT("TFormMain::ZeigeRessourcen");
    TStatusBar& Bar = StatusBar;
    if (!Bar.pRam || !Bar.pEeprom || !Bar.pGrpAdr || !Bar.pVerbindungen)
        return;
    const bool bAlle = AlleRessourcenInStatusbarAnzeigen;
    // Bits in use count as one more byte: 1279 bytes and 3 bits move the gauge to 1280, which is
    // full. UpdateColorProgBars rounds the same way, so bar and colour agree.
    Bar.pRam->Gauge.Progress = s.nRamBytes + (s.nRamBits > 0 ? 1 : 0);
    Bar.pRam->Hint = SpeicherText("Speicherauslastung RAM", s.nRamBytes, s.nRamBits, nRamMax, bAlle);
    Bar.pEeprom->Gauge.Progress = s.nEepromBytes + (s.nEepromBits > 0 ? 1 : 0);
    Bar.pEeprom->Hint = SpeicherText("Speicherauslastung EEPROM", s.nEepromBytes, s.nEepromBits, nEepromMax, bAlle);
    Bar.pGrpAdr->Gauge.Progress = s.nGruppenAdressen;
    Bar.pGrpAdr->Hint = AnzahlText("Parametrierte Gruppenadressen", s.nGruppenAdressen, m_DM.nAnzGrpAdr);
    Bar.pVerbindungen->Gauge.Progress = s.nAssoziationen;
    Bar.pVerbindungen->Hint = AnzahlText("Parametrierte Verbindungen", s.nAssoziationen, nVerbindungenMax);
    // The flag alone is not enough: these two gauges exist only if it was already set when
    // CreateProgressStatusBar ran.
    if (bAlle && Bar.pObjekte && Bar.pTimer)
    {
        Bar.pObjekte->Gauge.Progress = s.nObjekte;
        Bar.pObjekte->Hint = AnzahlText("Anzahl Objekte", s.nObjekte, nObjekteMax);
        Bar.pTimer->Gauge.Progress = s.nTimer;
        Bar.pTimer->Hint = AnzahlText("Anzahl Timer", s.nTimer, nTimerMax);
    }
    // The counts go first and the memory figures last. All parameters are plain unsigned numbers,
    // so the compiler would not notice a swapped pair.
    UpdateColorProgBars(s.nGruppenAdressen, s.nAssoziationen, s.nObjekte, s.nTimer, s.nRamBytes, s.nRamBits,
                        s.nEepromBytes, s.nEepromBits);
    Bar.Refresh();
}

void TFormMainKav::UpdateColorProgBars(unsigned int nGrpAdr, unsigned int nVerbindungen, unsigned int nObjekte,
                                       unsigned int nTimer, unsigned int nRamBytes, unsigned int nRamBits,
                                       unsigned int nEepromBytes, unsigned int nEepromBits)
{
    LOGFKT("TFormMain::UpdateColorProgBars");
    TStatusBar& Bar = StatusBar;
    if (!Bar.pRam || !Bar.pEeprom || !Bar.pGrpAdr || !Bar.pVerbindungen)
        return;
    Bar.pRam->Gauge.ForeColor = GaugeFarbe(nRamBytes + (nRamBits > 0 ? 1 : 0), nRamMax);
    Bar.pEeprom->Gauge.ForeColor = GaugeFarbe(nEepromBytes + (nEepromBits > 0 ? 1 : 0), nEepromMax);
    Bar.pGrpAdr->Gauge.ForeColor = GaugeFarbe(nGrpAdr, static_cast<unsigned int>(m_DM.nAnzGrpAdr));
    Bar.pVerbindungen->Gauge.ForeColor = GaugeFarbe(nVerbindungen, nVerbindungenMax);
    if (AlleRessourcenInStatusbarAnzeigen && Bar.pObjekte && Bar.pTimer)
    {
        Bar.pObjekte->Gauge.ForeColor = GaugeFarbe(nObjekte, nObjekteMax);
        Bar.pTimer->Gauge.ForeColor = GaugeFarbe(nTimer, nTimerMax);
    }
}

// An nWert of 1 shows the text; any other value empties the panel. Kinds 1 to 5 share panel 6, so
// a new activity replaces the previous one, and ending one of them clears whatever stands there.
void TFormMainKav::SetStatusBar(int nArt, int nWert, const AnsiString& sText)
{
    LOGFKT("TFormMain::SetStatusBar");
    TStatusBar& Bar = StatusBar;
    // Panel 6 is the highest one written, so a call made before the panels exist is ignored.
    if (Bar.Panels.size() < 7)
        return;
    int nPanel = 6;
    AnsiString s;
    switch (nArt)
    {
    case 1: s = "Lade Gruppenadressen..."; break;
    case 2: s = "Lade Objektdaten..."; break;
    case 3: s = "Bearbeite Objektverbindungen..."; break;
    case 4: s = "Initialisiere Dialog..."; break;
    case 5: s = "Aktualisiere Vorschau..."; break;
    case 6:
        nPanel = 5;
        // The callback may be unset, so it is tested before it is called. With no visible preview
        // the text stays empty and panel 5 is cleared, even for nWert 1.
        if (nWert == 1 && IsPreviewVisible && IsPreviewVisible())
            s = "Vorschau!";
        break;
    case 7:
        nPanel = 0;
        s = sText;
        break;
    // An unknown kind leaves the text empty and so clears the activity panel.
    default: break;
    }
    Bar.Panels[nPanel].Text = nWert == 1 ? s : AnsiString();
    Bar.Refresh();
}

void TFormMainKav::OpenRessourceMonitor()
{
    LOGFKT("TFormMain::OpenRessourceMonitor");
}

} // namespace KavConfig
