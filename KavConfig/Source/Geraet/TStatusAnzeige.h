// TStatusAnzeige: one of the main window's status-bar indicators with a fixed text (1 "Lade
// Gruppenadressen...", 2 "Lade Objektdaten...", 3 "Bearbeite Objektverbindungen...", 4 "Initialisiere
// Dialog...") on for one scope; it goes off on every exit, also when a call to ETS2 throws, so that the
// status bar does not go on telling of work that has ended.
#pragma once

#include "AnsiString.h"
#include "TFormMain.h"

namespace KavConfig {

class TStatusAnzeige
{
public:
    TStatusAnzeige(TFormMain& Main, int nArt) : m_Main(Main), m_nArt(nArt) { m_Main.SetStatusBar(m_nArt, 1, AnsiString()); }
    ~TStatusAnzeige() { m_Main.SetStatusBar(m_nArt, 0, AnsiString()); }
    TStatusAnzeige(const TStatusAnzeige&) = delete;
    TStatusAnzeige& operator=(const TStatusAnzeige&) = delete;

private:
    TFormMain& m_Main;
    int m_nArt;
};

} // namespace KavConfig
