// TStatusBar: the main window's status bar as a model - panels with a text and a width, the bar's
// height, and the gauge panels placed on it (borderless panels with a tooltip, each holding a TCGauge).
// The GUI draws it after every Refresh; headless it only keeps the state.
#pragma once

#include "AnsiString.h"
#include "TCGauge.h"

#include <functional>
#include <memory>
#include <vector>

namespace KavConfig {

struct TStatusPanel
{
    AnsiString Text;
    int Width = 50;
};

// A panel child of the status bar that holds one gauge; its tooltip carries the gauge's text.
struct TGaugePanel
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    AnsiString Hint;
    bool ShowHint = true;
    bool BevelInnerLowered = true;
    bool BevelOuter = false;
    int BevelWidth = 1;
    int BorderWidth = 0;
    AnsiString Caption;
    TCGauge Gauge;
};

class TStatusBar
{
public:
    std::vector<TStatusPanel> Panels;
    int Height = 19;
    // The gauge panels by place: RAM, EEPROM, group addresses, connections, then objects and timers
    // when all resources are shown; null until built.
    std::unique_ptr<TGaugePanel> pRam, pEeprom, pGrpAdr, pVerbindungen, pObjekte, pTimer;
    // Pixels of a text in the bar's font; the GUI measures, headless 6 pixels a character.
    std::function<int(const AnsiString&)> fnTextWidth;
    // Called by Refresh: the GUI repaints from the model.
    std::function<void()> OnRefresh;

    int TextWidth(const AnsiString& s) const { return fnTextWidth ? fnTextWidth(s) : 6 * s.Length(); }
    void Refresh() const
    {
        if (OnRefresh)
            OnRefresh();
    }
};

} // namespace KavConfig
