/*
 * Lays out a row of characters that share one word vector. CheckCount sets how many there are,
 * then InitCharData cuts the vector into one slice per character and InitCharPosition chains the
 * characters from left to right. Changes of zoom or offsets place the row again. SetCharData goes
 * the other way and rebuilds the vector from the characters.
 */
#include "TDispIdRow.h"

#include <algorithm>

namespace NobexKavPreview {

TDispIdRow::TDispIdRow(TDispCanvas* pCanvas) : m_pCanvas(pCanvas)
{
}

// Also takes the character offsets and the finished rectangle. The copied characters build their
// own lines at the same places, so nothing has to be laid out again.
TDispIdRow::TDispIdRow(const TDispIdRow& q)
    : m_vecZeichen(q.m_vecZeichen), m_pCanvas(q.m_pCanvas), m_nColor(q.m_nColor), m_nOffsetTop(q.m_nOffsetTop),
      m_nOffsetLeft(q.m_nOffsetLeft), m_bHorizontal(q.m_bHorizontal), m_nZoom(q.m_nZoom), m_rRect(q.m_rRect),
      m_vecData(q.m_vecData), m_nCharOffsetLeft(q.m_nCharOffsetLeft), m_nCharOffsetTop(q.m_nCharOffsetTop)
{
}

TDispIdRow& TDispIdRow::operator=(const TDispIdRow& q)
{
    if (this == &q)
        return *this;
    m_vecZeichen = q.m_vecZeichen;
    m_pCanvas = q.m_pCanvas;
    m_nColor = q.m_nColor;
    m_nOffsetTop = q.m_nOffsetTop;
    m_nOffsetLeft = q.m_nOffsetLeft;
    m_bHorizontal = q.m_bHorizontal;
    m_nZoom = q.m_nZoom;
    m_vecData = q.m_vecData;
    // The target keeps its own character offsets, so the positions and rectangle of q need not fit
    // here.
    InitCharPosition();
    return *this;
}

void TDispIdRow::InitChar(TDispChar& Zeichen)
{
    Zeichen.SetCanvas(m_pCanvas);
    Zeichen.SetColor(m_nColor);
    Zeichen.SetHorizontal(m_bHorizontal);
    Zeichen.SetZoom(m_nZoom);
    Zeichen.SetOffsetLeft(0);
    Zeichen.SetOffsetTop(0);
    // Vertical characters get 6 lines of 10 dots, horizontal ones 10 lines of 6.
    Zeichen.SetCountCol(6);
    Zeichen.SetCountRow(10);
}

void TDispIdRow::CheckCount(int n)
{
    n = std::max(n, 0);
    if (n == GetCount())
        return;
    if (n < GetCount())
        m_vecZeichen.erase(m_vecZeichen.begin() + n, m_vecZeichen.end());
    else
    {
        // New characters are copies of one prepared template. Copying also places the lines anew,
        // which the template's last change of dots per line did not do for vertical ones.
        TDispChar Vorlage(m_pCanvas);
        InitChar(Vorlage);
        while (GetCount() < n)
            m_vecZeichen.push_back(Vorlage);
    }
    InitCharData();
    InitCharPosition();
}

void TDispIdRow::InitCharData()
{
    if (m_vecZeichen.empty())
        return;
    const std::size_t nWorte = static_cast<std::size_t>(m_vecZeichen.front().GetLineCount());
    std::size_t nAb = 0;
    for (TDispChar& z : m_vecZeichen)
    {
        // With 6 words per character and 8 in all, character 0 gets words 0-5, character 1 words
        // 6-7 and character 2 none: nAb is 12 there, and the inner min brings it back to 8, so
        // that the range's start never passes its end.
        const std::size_t nBis = std::min(nAb + nWorte, m_vecData.size());
        z.SetData(std::vector<unsigned long>(m_vecData.begin() + static_cast<long>(std::min(nAb, nBis)),
                                             m_vecData.begin() + static_cast<long>(nBis)));
        nAb += nWorte;
    }
}

void TDispIdRow::InitCharPosition()
{
    if (m_vecZeichen.empty())
    {
        m_rRect = TRect{};
        return;
    }
    const TDispChar* pVorige = nullptr;
    for (TDispChar& z : m_vecZeichen)
    {
        z.SetOffsetTop(m_nOffsetTop);
        // With m_nOffsetLeft 10, m_nCharOffsetLeft 2 and characters 12 wide, the first two start
        // at 12 and 26.
        z.SetOffsetLeft((pVorige ? pVorige->GetRight() : m_nOffsetLeft) + m_nCharOffsetLeft);
        pVorige = &z;
    }
    const TDispChar& Erstes = m_vecZeichen.front();
    m_rRect = {Erstes.GetLeft(), Erstes.GetTop(), m_vecZeichen.back().GetRight(),
               Erstes.GetBottom() + m_nCharOffsetTop};
}

void TDispIdRow::SetCanvas(TDispCanvas* p)
{
    if (p == m_pCanvas)
        return;
    m_pCanvas = p;
    for (TDispChar& z : m_vecZeichen)
        z.SetCanvas(p);
}

void TDispIdRow::SetColor(TColor n)
{
    if (n == m_nColor)
        return;
    m_nColor = n;
    for (TDispChar& z : m_vecZeichen)
        z.SetColor(n);
}

void TDispIdRow::SetHorizontal(bool b)
{
    if (b == m_bHorizontal)
        return;
    m_bHorizontal = b;
    for (TDispChar& z : m_vecZeichen)
        z.SetHorizontal(b);
}

void TDispIdRow::SetZoom(int n)
{
    m_nZoom = n;
    for (TDispChar& z : m_vecZeichen)
        z.SetZoom(n);
    // A new zoom changes the characters' widths, and each one starts from the right edge of the
    // one before.
    InitCharPosition();
}

void TDispIdRow::SetOffsetTop(int n)
{
    if (n == m_nOffsetTop)
        return;
    m_nOffsetTop = n;
    InitCharPosition();
}

void TDispIdRow::SetOffsetLeft(int n)
{
    if (n == m_nOffsetLeft)
        return;
    m_nOffsetLeft = n;
    InitCharPosition();
}

void TDispIdRow::SetCharOffsetTop(int n)
{
    if (n == m_nCharOffsetTop)
        return;
    m_nCharOffsetTop = n;
    InitCharPosition();
}

void TDispIdRow::SetCharOffsetLeft(int n)
{
    if (n == m_nCharOffsetLeft)
        return;
    m_nCharOffsetLeft = n;
    InitCharPosition();
}

void TDispIdRow::SetData(const std::vector<unsigned long>& vecData)
{
    // Words beyond the last character stay stored and are used when CheckCount adds characters.
    m_vecData = vecData;
    InitCharData();
}

void TDispIdRow::Paint()
{
    for (TDispChar& z : m_vecZeichen)
        z.Paint();
}

TRect TDispIdRow::GetCharRect(int i) const
{
    if (!Gibt(i))
        return TRect{-1, -1, -1, -1};
    return m_vecZeichen[static_cast<std::size_t>(i)].GetRect();
}

void TDispIdRow::SetCharData(int i, const std::vector<unsigned long>& vecWorte)
{
    if (Gibt(i))
        m_vecZeichen[static_cast<std::size_t>(i)].SetData(vecWorte);
    // Runs for a missing i too, and drops words beyond the last character. vecWorte needs one word
    // per line: 4 words for a 6-line character 0 would put the words of character 1 at index 4,
    // while InitCharData cuts at 6.
    m_vecData.clear();
    for (const TDispChar& z : m_vecZeichen)
    {
        const std::vector<unsigned long> v = z.GetData();
        m_vecData.insert(m_vecData.end(), v.begin(), v.end());
    }
}

std::vector<unsigned long> TDispIdRow::GetCharData(int i) const
{
    if (!Gibt(i))
        return {};
    return m_vecZeichen[static_cast<std::size_t>(i)].GetData();
}

int TDispIdRow::IsMouseOverChar(int x, int y) const
{
    // Searched from the first character on, so where two overlap the lower index wins.
    for (int i = 0; i < GetCount(); ++i)
        if (m_vecZeichen[static_cast<std::size_t>(i)].IsMouseOver(x, y))
            return i;
    return -1;
}

} // namespace NobexKavPreview
