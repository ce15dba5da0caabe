/*
 * Holds one dot's sizes, offsets and two zooms and derives its two rectangles from them, which
 * painting and hit tests then use. The size setters go through Setze, which recomputes only the
 * side concerned. The flags m_bZoomt and m_bRahmt mark a running zoom: Setze then leaves the base
 * values alone, and the coupled zooms do not call each other without end.
 */
#include "TDispRect.h"

#include <algorithm>

namespace NobexKavPreview {

TDispRect::TDispRect(TDispCanvas* pCanvas) : m_pCanvas(pCanvas)
{
    BerechneRectX();
    BerechneRectY();
}

TDispRect::TDispRect(const TDispRect& q) : m_pCanvas(q.m_pCanvas)
{
    *this = q;
}

TDispRect& TDispRect::operator=(const TDispRect& q)
{
    if (this == &q)
        return *this;
    // The fields are copied directly, not through the setters, so that zoomed sizes and base
    // values both arrive as they are.
    m_pCanvas = q.m_pCanvas;
    m_nPen = q.m_nPen;
    m_nBrush = q.m_nBrush;
    m_nPx = q.m_nPx, m_nPy = q.m_nPy, m_nRx1 = q.m_nRx1, m_nRx2 = q.m_nRx2, m_nRy1 = q.m_nRy1, m_nRy2 = q.m_nRy2;
    m_nBasisPx = q.m_nBasisPx, m_nBasisPy = q.m_nBasisPy, m_nBasisRx1 = q.m_nBasisRx1;
    m_nBasisRx2 = q.m_nBasisRx2, m_nBasisRy1 = q.m_nBasisRy1, m_nBasisRy2 = q.m_nBasisRy2;
    m_nOffsetLeft = q.m_nOffsetLeft;
    m_nOffsetTop = q.m_nOffsetTop;
    m_nZoom = q.m_nZoom;
    m_nZoomRahmen = q.m_nZoomRahmen;
    m_bAktiv = q.m_bAktiv;
    m_bGekoppelt = q.m_bGekoppelt;
    BerechneRectX();
    BerechneRectY();
    return *this;
}

TDispRect& TDispRect::operator=(bool bAktiv)
{
    m_bAktiv = bAktiv;
    return *this;
}

void TDispRect::SetColor(TColor n)
{
    // Pen and brush change only together, so comparing the pen is enough.
    if (n == m_nPen)
        return;
    m_nPen = n;
    m_nBrush = n;
}

void TDispRect::Setze(int& nWert, int& nBasis, int n, bool bX)
{
    // An unchanged size leaves the base alone as well: with base 1 at zoom 5, a call with 5 keeps
    // base 1.
    if (n == nWert)
        return;
    nWert = n;
    if (!m_bZoomt && !m_bRahmt)
        nBasis = n;
    if (bX)
        BerechneRectX();
    else
        BerechneRectY();
}

void TDispRect::SetPx(int n) { Setze(m_nPx, m_nBasisPx, n, true); }
void TDispRect::SetPy(int n) { Setze(m_nPy, m_nBasisPy, n, false); }
void TDispRect::SetRx1(int n) { Setze(m_nRx1, m_nBasisRx1, n, true); }
void TDispRect::SetRx2(int n) { Setze(m_nRx2, m_nBasisRx2, n, true); }
void TDispRect::SetRy1(int n) { Setze(m_nRy1, m_nBasisRy1, n, false); }
void TDispRect::SetRy2(int n) { Setze(m_nRy2, m_nBasisRy2, n, false); }

void TDispRect::SetOffsetLeft(int n)
{
    if (n == m_nOffsetLeft)
        return;
    m_nOffsetLeft = n;
    BerechneRectX();
}

void TDispRect::SetOffsetTop(int n)
{
    if (n == m_nOffsetTop)
        return;
    m_nOffsetTop = n;
    BerechneRectY();
}

void TDispRect::SetZoom(int n)
{
    n = std::max(n, 1);
    m_nZoom = n;
    const bool bWar = m_bZoomt;
    m_bZoomt = true;
    // Scaled from the base, not from the present size: zoom 3 and then zoom 2 on base 1 gives 2,
    // not 6.
    SetPx(m_nBasisPx * n);
    SetPy(m_nBasisPy * n);
    // The frame zoom follows while this zoom is still marked running, so it does not call back.
    if (m_bGekoppelt && !m_bRahmt)
        SetZoomRahmen(n);
    m_bZoomt = bWar;
}

void TDispRect::SetZoomRahmen(int n)
{
    n = std::max(n, 1);
    m_nZoomRahmen = n;
    const bool bWar = m_bRahmt;
    m_bRahmt = true;
    SetRx1(m_nBasisRx1 * n);
    SetRx2(m_nBasisRx2 * n);
    SetRy1(m_nBasisRy1 * n);
    SetRy2(m_nBasisRy2 * n);
    if (m_bGekoppelt && !m_bZoomt)
        SetZoom(n);
    m_bRahmt = bWar;
}

void TDispRect::BerechneRectX()
{
    // Each edge builds on the one before: offset 10, Rx1 2, Px 10 and Rx2 0 give outer 10 to 22
    // and inner 12 to 22.
    m_rAussen.Left = m_nOffsetLeft;
    m_rInnen.Left = m_rAussen.Left + m_nRx1;
    m_rInnen.Right = m_rInnen.Left + m_nPx;
    m_rAussen.Right = m_rInnen.Right + m_nRx2;
}

void TDispRect::BerechneRectY()
{
    m_rAussen.Top = m_nOffsetTop;
    m_rInnen.Top = m_rAussen.Top + m_nRy1;
    m_rInnen.Bottom = m_rInnen.Top + m_nPy;
    m_rAussen.Bottom = m_rInnen.Bottom + m_nRy2;
}

void TDispRect::Paint()
{
    if (m_pCanvas == nullptr)
        return;
    if (!m_bAktiv)
    {
        m_pCanvas->FillRect(m_rInnen);
        return;
    }
    // Inactive dots fill with whatever brush the canvas has, so an active one must put the old
    // brush back.
    const TDispCanvas::TZustand Vorher = m_pCanvas->Save();
    m_pCanvas->SetPenColor(m_nPen);
    m_pCanvas->SetBrushColor(m_nBrush);
    m_pCanvas->FillRect(m_rInnen);
    m_pCanvas->Restore(Vorher);
}

bool TDispRect::IsMouseOver(int x, int y) const
{
    // Right and bottom are excluded, so a point on the seam of two touching dots belongs to one of
    // them only. The frame counts as a hit.
    return x >= m_rAussen.Left && x < m_rAussen.Right && y >= m_rAussen.Top && y < m_rAussen.Bottom;
}

bool TDispRect::ChangePixel(int x, int y)
{
    if (!IsMouseOver(x, y))
        return false;
    m_bAktiv = !m_bAktiv;
    return true;
}

} // namespace NobexKavPreview
