// TDispRect: one dot of the pixel drawing classes - a filled rectangle inside an optional frame,
// active (set) or not, on a canvas.
//
// Geometry: outer rectangle = the frame included (hit tests, layout), inner rectangle = the dot
// (painting). Px, Py and the frame widths Rx1 (left), Rx2 (right), Ry1 (top), Ry2 (bottom) each have
// a base value; Zoom scales Px and Py, ZoomRahmen the frame widths, and a coupled dot keeps both
// zooms equal. A setter called outside a zoom sets the base as well, so the next zoom scales it.
#pragma once

#include "TDispCanvas.h"

namespace NobexKavPreview {

class TDispRect
{
public:
    explicit TDispRect(TDispCanvas* pCanvas);
    // Takes colour, canvas, sizes with their bases, offsets, both zooms, Aktiv and the coupling.
    TDispRect(const TDispRect& q);
    TDispRect& operator=(const TDispRect& q);
    TDispRect& operator=(bool bAktiv);
    virtual ~TDispRect() = default;

    void SetCanvas(TDispCanvas* p) { m_pCanvas = p; }
    TDispCanvas* GetCanvas() const { return m_pCanvas; }
    // Pen and brush colour, when it differs from the pen's.
    void SetColor(TColor n);
    TColor GetColor() const { return m_nBrush; }

    void SetPx(int n);
    void SetPy(int n);
    void SetRx1(int n);
    void SetRx2(int n);
    void SetRy1(int n);
    void SetRy2(int n);
    int GetPx() const { return m_nPx; }
    int GetPy() const { return m_nPy; }
    int GetRx1() const { return m_nRx1; }
    int GetRx2() const { return m_nRx2; }
    int GetRy1() const { return m_nRy1; }
    int GetRy2() const { return m_nRy2; }
    void SetOffsetLeft(int n);
    void SetOffsetTop(int n);
    int GetOffsetLeft() const { return m_nOffsetLeft; }
    int GetOffsetTop() const { return m_nOffsetTop; }
    // Below 1 counts as 1.
    void SetZoom(int n);
    void SetZoomRahmen(int n);
    int GetZoom() const { return m_nZoom; }
    int GetZoomRahmen() const { return m_nZoomRahmen; }
    void SetAktiv(bool b) { m_bAktiv = b; }
    bool GetAktiv() const { return m_bAktiv; }
    void SetGekoppelt(bool b) { m_bGekoppelt = b; }
    bool GetGekoppelt() const { return m_bGekoppelt; }

    // An inactive dot fills its inner rectangle with the canvas's brush; an active one with its own
    // colour, the canvas's pen and brush restored afterwards. Frames are never painted.
    void Paint();
    TRect GetRect() const { return m_rAussen; }
    TRect GetInnerRect() const { return m_rInnen; }
    int GetLeft() const { return m_rAussen.Left; }
    int GetTop() const { return m_rAussen.Top; }
    int GetRight() const { return m_rAussen.Right; }
    int GetBottom() const { return m_rAussen.Bottom; }
    bool IsMouseOver(int x, int y) const;
    // Inverts Aktiv when (x, y) hits the outer rectangle.
    bool ChangePixel(int x, int y);

private:
    void BerechneRectX();
    void BerechneRectY();
    // Stores a size (the base too when no zoom applies) and recomputes its side.
    void Setze(int& nWert, int& nBasis, int n, bool bX);

    TDispCanvas* m_pCanvas = nullptr;
    TColor m_nPen = clBlack;
    TColor m_nBrush = clBlack;
    int m_nPx = 1, m_nPy = 1, m_nRx1 = 0, m_nRx2 = 0, m_nRy1 = 0, m_nRy2 = 0;
    int m_nBasisPx = 1, m_nBasisPy = 1, m_nBasisRx1 = 0, m_nBasisRx2 = 0, m_nBasisRy1 = 0, m_nBasisRy2 = 0;
    int m_nOffsetLeft = 0;
    int m_nOffsetTop = 0;
    int m_nZoom = 1;
    int m_nZoomRahmen = 1;
    bool m_bAktiv = true;
    TRect m_rAussen;
    TRect m_rInnen;
    bool m_bZoomt = false;
    bool m_bRahmt = false;
    bool m_bGekoppelt = true;
};

} // namespace NobexKavPreview
