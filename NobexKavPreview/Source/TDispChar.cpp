/*
 * Builds a character out of lines laid edge to edge and keeps the lines, the word vector and the
 * enclosing rectangle in step. Settings are stored here as well as in the lines, so that lines
 * added later get them from InitLine, while InitLineData and InitLinePosition bring dots and
 * places up to date. The orientation decides whether rows or columns are the lines. Painting and
 * mouse hits are handed on to the lines.
 */
#include "TDispChar.h"

namespace NobexKavPreview {

TDispCharBasis::TDispCharBasis(TDispCanvas* pCanvas) : m_pCanvas(pCanvas)
{
    InitLinePosition();
    InitLineData();
}

// Runs in the bodies of the derived copy constructors, where CreateLine already resolves to the
// concrete kind. The old lines go first, so that each line is made anew with the copied settings,
// which must therefore be in place before CheckCountLinien.
void TDispCharBasis::Uebernehmen(const TDispCharBasis& q)
{
    m_bUnterdruecken = true;
    m_vecLinien.clear();
    m_pCanvas = q.m_pCanvas;
    m_nColor = q.m_nColor;
    m_nOffsetTop = q.m_nOffsetTop;
    m_nOffsetLeft = q.m_nOffsetLeft;
    m_bHorizontal = q.m_bHorizontal;
    m_nZoom = q.m_nZoom;
    m_nPunkteProLinie = q.m_nPunkteProLinie;
    m_vecData = q.m_vecData;
    CheckCountLinien(q.GetLineCount());
    m_bUnterdruecken = false;
    // Needed even when q has no lines: CheckCountLinien then returns early and the old rectangle
    // would remain.
    InitLinePosition();
    InitLineData();
}

int TDispCharBasis::GetCountRow() const
{
    return m_bHorizontal ? GetLineCount() : m_nPunkteProLinie;
}

int TDispCharBasis::GetCountCol() const
{
    return m_bHorizontal ? m_nPunkteProLinie : GetLineCount();
}

void TDispCharBasis::SetCountRow(int n)
{
    if (m_bHorizontal)
        CheckCountLinien(n);
    else
        CheckCountPointPerLine(n);
}

void TDispCharBasis::SetCountCol(int n)
{
    if (m_bHorizontal)
        CheckCountPointPerLine(n);
    else
        CheckCountLinien(n);
}

void TDispCharBasis::InitLine(TDispLine& Linie)
{
    Linie.SetCanvas(m_pCanvas);
    Linie.SetColor(m_nColor);
    Linie.SetHorizontal(m_bHorizontal);
    Linie.SetOffsetLeft(0);
    Linie.SetOffsetTop(0);
    Linie.SetZoom(m_nZoom);
    Linie.SetData(0);
    Linie.SetCount(m_nPunkteProLinie);
}

// Lines are dropped and added at the end. m_vecData is not cut, so after going from 6 lines to 4
// and back, words 4 and 5 fill the new lines again.
void TDispCharBasis::CheckCountLinien(int n)
{
    if (n < 0)
        n = 0;
    if (n == GetLineCount())
        return;
    while (GetLineCount() > n)
        m_vecLinien.pop_back();
    while (GetLineCount() < n)
    {
        std::unique_ptr<TDispLine> p = CreateLine();
        InitLine(*p);
        m_vecLinien.push_back(std::move(p));
    }
    if (m_bUnterdruecken)
        return;
    InitLineData();
    InitLinePosition();
}

void TDispCharBasis::CheckCountPointPerLine(int n)
{
    if (n == m_nPunkteProLinie)
        return;
    m_nPunkteProLinie = n;
    for (auto& p : m_vecLinien)
        p->SetCount(n);
}

void TDispCharBasis::InitLineData()
{
    for (std::size_t i = 0; i < m_vecData.size() && i < m_vecLinien.size(); ++i)
        m_vecLinien[i]->SetData(m_vecData[i]);
}

void TDispCharBasis::InitLinePosition()
{
    if (m_vecLinien.empty())
    {
        m_rRect = TRect{};
        return;
    }
    const TDispLine* pVorige = nullptr;
    for (auto& p : m_vecLinien)
    {
        if (m_bHorizontal)
        {
            p->SetOffsetLeft(m_nOffsetLeft);
            p->SetOffsetTop(pVorige ? pVorige->GetBottom() : m_nOffsetTop);
        }
        else
        {
            p->SetOffsetTop(m_nOffsetTop);
            p->SetOffsetLeft(pVorige ? pVorige->GetRight() : m_nOffsetLeft);
        }
        pVorige = p.get();
    }
    // The lines share one dot count and zoom, so the first line gives the extent along the lines
    // and the last one the far end of the stack.
    const TDispLine& Erste = *m_vecLinien.front();
    const TDispLine& Letzte = *m_vecLinien.back();
    if (m_bHorizontal)
        m_rRect = {Erste.GetLeft(), Erste.GetTop(), Erste.GetRight(), Letzte.GetBottom()};
    else
        m_rRect = {Erste.GetLeft(), Erste.GetTop(), Letzte.GetRight(), Erste.GetBottom()};
}

void TDispCharBasis::SetHorizontal(bool b)
{
    if (b == m_bHorizontal)
        return;
    // Both counts are read before the flip, as their meaning depends on m_bHorizontal. A vertical
    // character of 6 columns and 10 rows then gets 10 lines from SetCountRow and 6 dots per line
    // from SetCountCol.
    const int nRows = GetCountRow();
    const int nCols = GetCountCol();
    m_bHorizontal = b;
    SetCountRow(nRows);
    SetCountCol(nCols);
    for (auto& p : m_vecLinien)
        p->SetHorizontal(b);
    if (m_bUnterdruecken)
        return;
    // Placed once more because the count changes above ran while the older lines still had the
    // former orientation.
    InitLinePosition();
    InitLineData();
}

void TDispCharBasis::SetCanvas(TDispCanvas* p)
{
    if (p == m_pCanvas)
        return;
    m_pCanvas = p;
    for (auto& l : m_vecLinien)
        l->SetCanvas(p);
}

void TDispCharBasis::SetColor(TColor n)
{
    if (n == m_nColor)
        return;
    m_nColor = n;
    for (auto& l : m_vecLinien)
        l->SetColor(n);
}

void TDispCharBasis::SetZoom(int n)
{
    m_nZoom = n;
    for (auto& l : m_vecLinien)
        l->SetZoom(n);
    if (!m_bUnterdruecken)
        InitLinePosition();
}

void TDispCharBasis::SetOffsetTop(int n)
{
    if (n == m_nOffsetTop)
        return;
    m_nOffsetTop = n;
    if (!m_bUnterdruecken)
        InitLinePosition();
}

void TDispCharBasis::SetOffsetLeft(int n)
{
    if (n == m_nOffsetLeft)
        return;
    m_nOffsetLeft = n;
    if (!m_bUnterdruecken)
        InitLinePosition();
}

void TDispCharBasis::SetData(const std::vector<unsigned long>& vecData)
{
    m_vecData = vecData;
    if (!m_bUnterdruecken)
        InitLineData();
}

void TDispCharBasis::Paint()
{
    for (auto& l : m_vecLinien)
        l->Paint();
}

bool TDispCharBasis::IsMouseOver(int x, int y) const
{
    for (const auto& l : m_vecLinien)
        if (l->IsMouseOver(x, y))
            return true;
    return false;
}

bool TDispCharBasis::ChangePixel(int x, int y)
{
    for (std::size_t i = 0; i < m_vecLinien.size(); ++i)
        if (m_vecLinien[i]->ChangePixel(x, y))
        {
            // GetData answers from m_vecData, so the toggled word is copied there; otherwise the
            // next InitLineData would undo the change.
            if (i < m_vecData.size())
                m_vecData[i] = m_vecLinien[i]->GetData();
            return true;
        }
    return false;
}

} // namespace NobexKavPreview
