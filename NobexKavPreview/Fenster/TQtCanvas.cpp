/*
 * Puts the drawing calls on the caller's QPainter, mostly as solid fills of whole pixels. Pen and
 * brush colours are looked up at each call and converted by Farbe, so a colour change affects only
 * what is drawn afterwards. The painter stays borrowed and must outlive the canvas.
 */
#include "TQtCanvas.h"

#include <algorithm>
#include <cstdlib>

namespace NobexKavPreviewFenster {

TQtCanvas::TQtCanvas(QPainter& Painter, TColor nBrush) : m_Painter(Painter)
{
    SetBrushColor(nBrush);
    m_Painter.setRenderHint(QPainter::Antialiasing, false);
}

QColor TQtCanvas::Farbe(TColor n)
{
    // Red sits in the lowest byte: 0x0000FF gives (255, 0, 0).
    return QColor(static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF), static_cast<int>((n >> 16) & 0xFF));
}

void TQtCanvas::FillRect(const TRect& r)
{
    if (r.Right > r.Left && r.Bottom > r.Top)
        m_Painter.fillRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), Farbe(GetBrushColor()));
}

void TQtCanvas::Rectangle(const TRect& r)
{
    if (r.Right <= r.Left || r.Bottom <= r.Top)
        return;
    // The pen fills the whole area and the brush then covers all but a one-pixel edge; a rectangle
    // two pixels wide or high stays all pen.
    m_Painter.fillRect(QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top), Farbe(GetPenColor()));
    if (r.Right - r.Left > 2 && r.Bottom - r.Top > 2)
        m_Painter.fillRect(QRect(r.Left + 1, r.Top + 1, r.Right - r.Left - 2, r.Bottom - r.Top - 2),
                           Farbe(GetBrushColor()));
}

void TQtCanvas::Line(int x1, int y1, int x2, int y2)
{
    const QColor c = Farbe(GetPenColor());
    // The + 1 drops the end point when drawing backwards: x1 = 5, x2 = 2 fills pixels 3 to 5.
    if (y1 == y2 && x2 != x1)
        m_Painter.fillRect(QRect(std::min(x1, x2 + 1), y1, std::abs(x2 - x1), 1), c);
    else if (x1 == x2 && y2 != y1)
        m_Painter.fillRect(QRect(x1, std::min(y1, y2 + 1), 1, std::abs(y2 - y1)), c);
    else
    {
        m_Painter.setPen(c);
        m_Painter.drawLine(x1, y1, x2, y2);
    }
}

void TQtCanvas::DrawFocusRect(const TRect& r)
{
    const QPainter::CompositionMode eAlt = m_Painter.compositionMode();
    m_Painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor Weiss(255, 255, 255);
    // Every second pixel of the outline, as the dotted focus frame.
    for (int x = r.Left; x < r.Right; x += 2)
    {
        m_Painter.fillRect(QRect(x, r.Top, 1, 1), Weiss);
        m_Painter.fillRect(QRect(x, r.Bottom - 1, 1, 1), Weiss);
    }
    // Starts two below the top and stops before the bottom row, as a corner inverted twice would
    // vanish.
    for (int y = r.Top + 2; y < r.Bottom - 1; y += 2)
    {
        m_Painter.fillRect(QRect(r.Left, y, 1, 1), Weiss);
        m_Painter.fillRect(QRect(r.Right - 1, y, 1, 1), Weiss);
    }
    m_Painter.setCompositionMode(eAlt);
}

} // namespace NobexKavPreviewFenster
