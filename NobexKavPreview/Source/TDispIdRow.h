// TDispIdRow: a row of display characters side by side, fed from one vector that holds the words of
// all its characters one after the other (six column words per glyph).
//
// Layout: character k starts CharOffsetLeft right of character k - 1 (of the row's left for the
// first); the row's bottom lies CharOffsetTop below the characters, so that rows stacked by their
// bottoms leave that gap.
#pragma once

#include <vector>

#include "TDispChar.h"

namespace NobexKavPreview {

class TDispIdRow
{
public:
    explicit TDispIdRow(TDispCanvas* pCanvas);
    TDispIdRow(const TDispIdRow& q);
    // Takes everything but the character offsets, which stay the target's.
    TDispIdRow& operator=(const TDispIdRow& q);

    void SetCanvas(TDispCanvas* p);
    TDispCanvas* GetCanvas() const { return m_pCanvas; }
    void SetColor(TColor n);
    TColor GetColor() const { return m_nColor; }
    void SetOffsetTop(int n);
    void SetOffsetLeft(int n);
    int GetOffsetTop() const { return m_nOffsetTop; }
    int GetOffsetLeft() const { return m_nOffsetLeft; }
    void SetCharOffsetTop(int n);
    void SetCharOffsetLeft(int n);
    int GetCharOffsetTop() const { return m_nCharOffsetTop; }
    int GetCharOffsetLeft() const { return m_nCharOffsetLeft; }
    void SetHorizontal(bool b);
    bool GetHorizontal() const { return m_bHorizontal; }
    void SetZoom(int n);
    int GetZoom() const { return m_nZoom; }
    void SetCount(int n) { CheckCount(n); }
    int GetCount() const { return static_cast<int>(m_vecZeichen.size()); }
    int GetCountData() const { return static_cast<int>(m_vecData.size()); }
    void SetData(const std::vector<unsigned long>& vecData);
    std::vector<unsigned long> GetData() const { return m_vecData; }

    void InitChar(TDispChar& Zeichen);
    void CheckCount(int n);
    void InitCharData();
    void InitCharPosition();

    void Paint();
    TRect GetRect() const { return m_rRect; }
    int GetLeft() const { return m_rRect.Left; }
    int GetTop() const { return m_rRect.Top; }
    int GetRight() const { return m_rRect.Right; }
    int GetBottom() const { return m_rRect.Bottom; }
    // (-1, -1, -1, -1) for a missing character.
    TRect GetCharRect(int i) const;
    // Gives character i the words (when it exists) and rebuilds the row's data from all characters.
    void SetCharData(int i, const std::vector<unsigned long>& vecWorte);
    // Empty for a missing character.
    std::vector<unsigned long> GetCharData(int i) const;
    // The first character under (x, y), -1 for none.
    int IsMouseOverChar(int x, int y) const;

private:
    bool Gibt(int i) const { return i >= 0 && i < GetCount(); }

    std::vector<TDispChar> m_vecZeichen;
    TDispCanvas* m_pCanvas = nullptr;
    TColor m_nColor = clBlack;
    int m_nOffsetTop = 0;
    int m_nOffsetLeft = 0;
    bool m_bHorizontal = false;
    int m_nZoom = 1;
    TRect m_rRect;
    std::vector<unsigned long> m_vecData;
    int m_nCharOffsetLeft = 0;
    int m_nCharOffsetTop = 0;
};

} // namespace NobexKavPreview
