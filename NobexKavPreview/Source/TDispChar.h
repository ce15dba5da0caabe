// TDispCharBasis: one character of the pixel drawing classes - a list of lines whose data is a
// vector of words, word i for line i; TDispChar makes plain lines, TDispCharEdit framed edit lines.
//
// Orientation: a vertical character (the default and the display glyph's form) has one line per
// column, the first word the leftmost column; a horizontal one has one line per row, the first
// word the top row. Display glyphs are 6 columns x 10 rows, bit 0 of a column word the top row.
// Changing the orientation keeps the row and column counts and lays the words onto the new lines
// as they are (no transposing).
#pragma once

#include <memory>
#include <vector>

#include "TDispLine.h"

namespace NobexKavPreview {

class TDispCharBasis
{
public:
    explicit TDispCharBasis(TDispCanvas* pCanvas);
    virtual ~TDispCharBasis() = default;

    void SetCanvas(TDispCanvas* p);
    TDispCanvas* GetCanvas() const { return m_pCanvas; }
    void SetColor(TColor n);
    TColor GetColor() const { return m_nColor; }
    void SetOffsetTop(int n);
    void SetOffsetLeft(int n);
    int GetOffsetTop() const { return m_nOffsetTop; }
    int GetOffsetLeft() const { return m_nOffsetLeft; }
    void SetHorizontal(bool b);
    bool GetHorizontal() const { return m_bHorizontal; }
    void SetZoom(int n);
    int GetZoom() const { return m_nZoom; }
    void SetCountRow(int n);
    void SetCountCol(int n);
    int GetCountRow() const;
    int GetCountCol() const;
    // Stores the number only; CheckCountPointPerLine applies it to the lines.
    void SetCountPointPerLine(int n) { m_nPunkteProLinie = n; }
    int GetCountPointPerLine() const { return m_nPunkteProLinie; }
    void SetData(const std::vector<unsigned long>& vecData);
    std::vector<unsigned long> GetData() const { return m_vecData; }

    void InitLine(TDispLine& Linie);
    void CheckCountLinien(int n);
    // Gives every line n dots; the lines are placed again by the next InitLinePosition.
    void CheckCountPointPerLine(int n);
    void InitLineData();
    void InitLinePosition();

    void Paint();
    TRect GetRect() const { return m_rRect; }
    int GetLeft() const { return m_rRect.Left; }
    int GetTop() const { return m_rRect.Top; }
    int GetRight() const { return m_rRect.Right; }
    int GetBottom() const { return m_rRect.Bottom; }
    bool IsMouseOver(int x, int y) const;
    // The first line that toggles a dot gives its word to the data (when there is such a word).
    bool ChangePixel(int x, int y);
    int GetLineCount() const { return static_cast<int>(m_vecLinien.size()); }
    const TDispLine& Linie(int i) const { return *m_vecLinien.at(static_cast<std::size_t>(i)); }

protected:
    // Called whenever the character needs a new line: one of the concrete kind on the canvas.
    virtual std::unique_ptr<TDispLine> CreateLine() = 0;
    // The copy of the concrete classes: the source's settings, counts and data on new lines.
    void Uebernehmen(const TDispCharBasis& q);

private:
    std::vector<std::unique_ptr<TDispLine>> m_vecLinien;
    TDispCanvas* m_pCanvas = nullptr;
    TColor m_nColor = clBlack;
    int m_nOffsetTop = 0;
    int m_nOffsetLeft = 0;
    bool m_bHorizontal = false;
    int m_nZoom = 1;
    TRect m_rRect;
    std::vector<unsigned long> m_vecData;
    int m_nPunkteProLinie = 0;
    bool m_bUnterdruecken = false;
};

class TDispChar : public TDispCharBasis
{
public:
    explicit TDispChar(TDispCanvas* pCanvas) : TDispCharBasis(pCanvas) {}
    TDispChar(const TDispChar& q) : TDispCharBasis(q.GetCanvas()) { Uebernehmen(q); }
    TDispChar& operator=(const TDispChar& q)
    {
        if (this != &q)
            Uebernehmen(q);
        return *this;
    }

protected:
    std::unique_ptr<TDispLine> CreateLine() override { return std::make_unique<TDispLine>(GetCanvas()); }
};

class TDispCharEdit : public TDispCharBasis
{
public:
    explicit TDispCharEdit(TDispCanvas* pCanvas) : TDispCharBasis(pCanvas) {}
    TDispCharEdit(const TDispCharEdit& q) : TDispCharBasis(q.GetCanvas()) { Uebernehmen(q); }
    TDispCharEdit& operator=(const TDispCharEdit& q)
    {
        if (this != &q)
            Uebernehmen(q);
        return *this;
    }

protected:
    std::unique_ptr<TDispLine> CreateLine() override { return std::make_unique<TDispLineEdit>(GetCanvas()); }
};

} // namespace NobexKavPreview
