// TQtCanvas: the drawing classes' canvas on a QPainter, with the few further drawing calls of the
// character-set windows (framed rectangle, line, focus rectangle).
#pragma once

#include <QColor>
#include <QPainter>

#include "TDispCanvas.h"

namespace NobexKavPreviewFenster {

using NobexKavPreview::TColor;
using NobexKavPreview::TRect;

class TQtCanvas : public NobexKavPreview::TDispCanvas
{
public:
    // The painter stays the caller's; pen and brush start black and nBrush.
    explicit TQtCanvas(QPainter& Painter, TColor nBrush = NobexKavPreview::clWhite);

    static QColor Farbe(TColor n);
    void FillRect(const TRect& r) override;
    // The outline in the pen inside r, the inside in the brush.
    void Rectangle(const TRect& r);
    // From (x1, y1) to (x2, y2), the end point left out.
    void Line(int x1, int y1, int x2, int y2);
    // A dotted frame drawn by inversion: drawing it twice removes it.
    void DrawFocusRect(const TRect& r);

private:
    QPainter& m_Painter;
};

} // namespace NobexKavPreviewFenster
