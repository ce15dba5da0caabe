/*
 * Keeps a line of dots in step with one data word, in both directions: SetData switches the dots,
 * while a click toggles a dot and rebuilds the word. A setter stores its value and then refreshes
 * just what depends on it: dot settings, states or positions. While m_bUnterdruecken is set that
 * refresh is held back, and Neuaufbau does all three at the end.
 */
#include "TDispLine.h"

namespace NobexKavPreview {

TDispLine::TDispLine(TDispCanvas* pCanvas) : m_pCanvas(pCanvas)
{
    Neuaufbau();
}

TDispLine::TDispLine(const TDispLine& q) : m_pCanvas(q.m_pCanvas)
{
    *this = q;
}

TDispLine& TDispLine::operator=(const TDispLine& q)
{
    if (this == &q)
        return *this;
    // Holds back the refresh inside SetCount; the single Neuaufbau below does that work once every
    // value is in.
    m_bUnterdruecken = true;
    m_vecPunkte.clear();
    m_pCanvas = q.m_pCanvas;
    m_nColor = q.m_nColor;
    m_bHorizontal = q.m_bHorizontal;
    m_nZoom = q.m_nZoom;
    m_nOffsetTop = q.m_nOffsetTop;
    m_nOffsetLeft = q.m_nOffsetLeft;
    m_nData = q.m_nData;
    // The count comes after canvas, colour and zoom, because InitPunkt reads them for each new
    // dot; the list was cleared, so every dot is made anew.
    SetCount(q.GetCount());
    m_bUnterdruecken = false;
    Neuaufbau();
    return *this;
}

void TDispLine::Neuaufbau()
{
    InitPunktDaten();
    InitPunktDatenWert();
    InitPosition();
}

void TDispLine::SetCount(int n)
{
    if (n < 0)
        n = 0;
    if (n == GetCount())
        return;
    // The front dot holds the highest bit, so going from 8 dots to 4 drops bits 7 to 4 from view.
    // m_nData keeps them, and they show again when the line grows.
    while (GetCount() > n)
        m_vecPunkte.erase(m_vecPunkte.begin());
    while (GetCount() < n)
    {
        auto p = std::make_unique<TDispRect>(m_pCanvas);
        InitPunkt(*p);
        m_vecPunkte.insert(m_vecPunkte.begin(), std::move(p));
    }
    if (m_bUnterdruecken)
        return;
    // New dots start active, so their state has to be taken from the word.
    InitPunktDatenWert();
    InitPosition();
}

void TDispLine::InitPunkt(TDispRect& Punkt)
{
    Punkt.SetCanvas(m_pCanvas);
    Punkt.SetColor(m_nColor);
    Punkt.SetPx(1);
    Punkt.SetPy(1);
    Punkt.SetRx1(0);
    Punkt.SetRx2(0);
    Punkt.SetRy1(0);
    Punkt.SetRy2(0);
    Punkt.SetGekoppelt(true);
    // The zoom goes last: sizes set outside a zoom become the base values it multiplies, and the
    // coupling set before it takes the frame along.
    Punkt.SetZoom(m_nZoom);
}

void TDispLineEdit::InitPunkt(TDispRect& Punkt)
{
    Punkt.SetCanvas(m_pCanvas);
    Punkt.SetColor(m_nColor);
    Punkt.SetPx(5);
    Punkt.SetPy(5);
    Punkt.SetRx1(1);
    Punkt.SetRx2(0);
    Punkt.SetRy1(1);
    Punkt.SetRy2(0);
    Punkt.SetGekoppelt(true);
    Punkt.SetZoom(m_nZoom);
}

// The base copy makes its dots through the base InitPunkt (the edit line is not built yet); the copy
// is made once more with fresh dots, now through the edit line's InitPunkt. Preparing the base's dots
// again would keep their base size of 1 where the edit size equals the zoom (at zoom 5).
TDispLineEdit::TDispLineEdit(const TDispLineEdit& q) : TDispLine(q)
{
    *this = q;
}

TDispLineEdit& TDispLineEdit::operator=(const TDispLineEdit& q)
{
    TDispLine::operator=(q);
    Neuaufbau();
    return *this;
}

void TDispLine::SetCanvas(TDispCanvas* p)
{
    if (p == m_pCanvas)
        return;
    m_pCanvas = p;
    if (!m_bUnterdruecken)
        InitPunktDaten();
}

void TDispLine::SetColor(TColor n)
{
    if (n == m_nColor)
        return;
    m_nColor = n;
    if (!m_bUnterdruecken)
        InitPunktDaten();
}

void TDispLine::SetHorizontal(bool b)
{
    if (b == m_bHorizontal)
        return;
    m_bHorizontal = b;
    if (!m_bUnterdruecken)
        InitPosition();
}

void TDispLine::SetZoom(int n)
{
    m_nZoom = n;
    if (m_bUnterdruecken)
        return;
    InitPunktDaten();
    InitPosition();
}

void TDispLine::SetOffsetTop(int n)
{
    if (n == m_nOffsetTop)
        return;
    m_nOffsetTop = n;
    if (!m_bUnterdruecken)
        InitPosition();
}

void TDispLine::SetOffsetLeft(int n)
{
    if (n == m_nOffsetLeft)
        return;
    m_nOffsetLeft = n;
    if (!m_bUnterdruecken)
        InitPosition();
}

void TDispLine::SetData(unsigned long n)
{
    if (n == m_nData)
        return;
    m_nData = n;
    if (!m_bUnterdruecken)
        InitPunktDatenWert();
}

void TDispLine::InitPunktDaten()
{
    for (auto& p : m_vecPunkte)
        InitPunkt(*p);
}

void TDispLine::InitPunktDatenWert()
{
    const int n = GetCount();
    for (int i = 0; i < n; ++i)
    {
        // With 8 dots, dot 0 shows bit 7 and dot 7 shows bit 0. A dot whose bit would be 32 or
        // higher stays off.
        const int nBit = n - 1 - i;
        m_vecPunkte[static_cast<std::size_t>(i)]->SetAktiv(nBit < 32 && ((m_nData >> nBit) & 1u) != 0);
    }
}

void TDispLine::UpdatePunktDatenWert()
{
    unsigned long n = 0;
    // Each step pushes the earlier dots one bit up, so the front dot ends highest: on, off, off,
    // on gives 1, 2, 4, 9. The mask holds the word to 32 bits where unsigned long is wider.
    for (const auto& p : m_vecPunkte)
        n = ((n << 1) | (p->GetAktiv() ? 1u : 0u)) & 0xFFFFFFFFu;
    m_nData = n;
}

void TDispLine::InitPosition()
{
    if (m_vecPunkte.empty())
    {
        m_rRect = TRect{};
        return;
    }
    if (m_bHorizontal)
    {
        int nLeft = m_nOffsetLeft;
        for (auto& p : m_vecPunkte)
        {
            p->SetOffsetTop(m_nOffsetTop);
            p->SetOffsetLeft(nLeft);
            nLeft = p->GetRight();
        }
        const TDispRect& Erster = *m_vecPunkte.front();
        m_rRect = {Erster.GetLeft(), Erster.GetTop(), m_vecPunkte.back()->GetRight(), Erster.GetBottom()};
    }
    else
    {
        int nTop = m_nOffsetTop;
        // Runs from the last dot to the first, so bit 0 lands on top and each further dot starts
        // at the bottom edge of the one above it.
        for (auto it = m_vecPunkte.rbegin(); it != m_vecPunkte.rend(); ++it)
        {
            (*it)->SetOffsetLeft(m_nOffsetLeft);
            (*it)->SetOffsetTop(nTop);
            nTop = (*it)->GetBottom();
        }
        const TDispRect& Erster = *m_vecPunkte.front();
        m_rRect = {Erster.GetLeft(), m_vecPunkte.back()->GetTop(), Erster.GetRight(), Erster.GetBottom()};
    }
}

void TDispLine::Paint()
{
    for (auto& p : m_vecPunkte)
        p->Paint();
}

bool TDispLine::IsMouseOver(int x, int y) const
{
    for (const auto& p : m_vecPunkte)
        if (p->IsMouseOver(x, y))
            return true;
    return false;
}

bool TDispLine::ChangePixel(int x, int y)
{
    for (auto& p : m_vecPunkte)
        if (p->ChangePixel(x, y))
        {
            UpdatePunktDatenWert();
            return true;
        }
    return false;
}

} // namespace NobexKavPreview
