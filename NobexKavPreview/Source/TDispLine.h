// TDispLine: a line of dots whose on/off pattern is one data word; TDispLineEdit: the same line
// with framed, larger dots for editing.
//
// Bit order: with n dots, bit i of the data belongs to dot n - 1 - i of the list. A horizontal line
// runs from the first dot on the left, so bit 0 is on the right; a vertical line places the last
// dot on top, so bit 0 is the top row. Dots are added and removed at the front, which keeps the low
// bits on the same dots. A line carries at most 32 dots.
#pragma once

#include <memory>
#include <vector>

#include "TDispRect.h"

namespace NobexKavPreview {

class TDispLine
{
public:
    explicit TDispLine(TDispCanvas* pCanvas);
    // Copies count, canvas, colour, orientation, offsets, zoom and data (new dots).
    TDispLine(const TDispLine& q);
    TDispLine& operator=(const TDispLine& q);
    virtual ~TDispLine() = default;

    // Called by the setters and the character that holds the line: makes n dots.
    virtual void SetCount(int n);
    // Called for every dot the line makes or re-prepares: canvas, colour, sizes, frame, zoom.
    virtual void InitPunkt(TDispRect& Punkt);

    void SetCanvas(TDispCanvas* p);
    TDispCanvas* GetCanvas() const { return m_pCanvas; }
    void SetColor(TColor n);
    TColor GetColor() const { return m_nColor; }
    void SetHorizontal(bool b);
    bool GetHorizontal() const { return m_bHorizontal; }
    void SetZoom(int n);
    int GetZoom() const { return m_nZoom; }
    void SetOffsetTop(int n);
    void SetOffsetLeft(int n);
    int GetOffsetTop() const { return m_nOffsetTop; }
    int GetOffsetLeft() const { return m_nOffsetLeft; }
    int GetCount() const { return static_cast<int>(m_vecPunkte.size()); }
    void SetData(unsigned long n);
    unsigned long GetData() const { return m_nData; }

    void InitPunktDaten();
    void InitPunktDatenWert();
    void UpdatePunktDatenWert();
    void InitPosition();

    void Paint();
    TRect GetRect() const { return m_rRect; }
    int GetLeft() const { return m_rRect.Left; }
    int GetTop() const { return m_rRect.Top; }
    int GetRight() const { return m_rRect.Right; }
    int GetBottom() const { return m_rRect.Bottom; }
    bool IsMouseOver(int x, int y) const;
    // The first dot that toggles ends the search; the data word follows the dots.
    bool ChangePixel(int x, int y);
    const TDispRect& Punkt(int i) const { return *m_vecPunkte.at(static_cast<std::size_t>(i)); }

protected:
    // Recomputes everything once, after construction or copying.
    void Neuaufbau();

    TDispCanvas* m_pCanvas = nullptr;
    TColor m_nColor = clBlack;
    bool m_bHorizontal = false;
    int m_nZoom = 1;
    int m_nOffsetTop = 0;
    int m_nOffsetLeft = 0;
    std::vector<std::unique_ptr<TDispRect>> m_vecPunkte;
    unsigned long m_nData = 0;
    TRect m_rRect;
    bool m_bUnterdruecken = false;
};

class TDispLineEdit : public TDispLine
{
public:
    explicit TDispLineEdit(TDispCanvas* pCanvas) : TDispLine(pCanvas) {}
    TDispLineEdit(const TDispLineEdit& q);
    TDispLineEdit& operator=(const TDispLineEdit& q);

    // A 5 x 5 dot with a gap of 1 on its left and top, times the zoom: a grid.
    void InitPunkt(TDispRect& Punkt) override;
};

} // namespace NobexKavPreview
