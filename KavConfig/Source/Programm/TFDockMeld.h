// TFDockMeld: the small tool window that carries a project window's quick-help pane while the pane
// floats. Dragging it out of the project window hides the project window's quick-help panel and
// splitter (the project window keeps the rectangle the pane was docked in); docking it again shows
// both; closing it removes the pane for good (help index 0, panel hidden), so that the project
// window stores [Options] ShowQuickHelp as 0. The GUI moves and draws the window; this class keeps
// its state.
#pragma once

#include "AnsiString.h"

#include <cstdint>

namespace KavConfig {

class TFormVerwKav;

class TFDockMeld
{
public:
    // A new window lies outside the visible screen until it is docked or placed: its left edge is
    // 10 pixels beyond the screen's width.
    explicit TFDockMeld(int nBildschirmBreite);

    // End of a drag: floating now, or docked again; the rectangle of the project window's
    // quick-help panel in screen coordinates, which the project window keeps as the rectangle the
    // pane was docked in when it floats.
    void FormEndDock(TFormVerwKav* pFormVerw, bool bSchwebend, int nPanelLinks, int nPanelOben, int nPanelBreite,
                     int nPanelHoehe);
    // The user closed the floating window: the pane goes.
    void FormClose(TFormVerwKav* pFormVerw);
    // The floating window lost the focus: nothing beyond the trace.
    void FormDeactivate();

    AnsiString Caption;
    std::uint32_t Color = 0x80000018;   // the system tooltip background
    int Left = 650;
    int Top = 516;
    int Width = 537;
    int Height = 88;
    bool Visible = true;
    bool bSchwebend = true;
};

} // namespace KavConfig
