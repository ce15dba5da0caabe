/*
 * Paints a status-bar model and lends it what only a widget has: text widths in the bar's font,
 * and repainting. The constructor hooks two callbacks into the model and the destructor takes them
 * out again. Painting and tooltips both read the model's current state directly, with no copy kept
 * here, so a change shows at the next repaint.
 */
#include "TStatusBarAnsicht.h"

#include "QtFarbe.h"
#include "QtText.h"
#include "TQtSchutz.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace KavFenster {

TStatusBarAnsicht::TStatusBarAnsicht(KavConfig::TStatusBar& Modell, QWidget* pParent)
    : QStatusBar(pParent), m_Modell(Modell)
{
    setSizeGripEnabled(false);
    // The bar is as high as its model says (19 pixels); the panels and gauges lie inside.
    setFixedHeight(m_Modell.Height);
    m_Modell.fnTextWidth = [this](const AnsiString& s) { return fontMetrics().horizontalAdvance(WinQt::ZuQt(s)); };
    m_Modell.OnRefresh = [this] { repaint(); };
}

TStatusBarAnsicht::~TStatusBarAnsicht()
{
    // Both callbacks capture this, and the model lives longer than the view; left in place, its
    // next call would reach a destroyed widget.
    m_Modell.fnTextWidth = nullptr;
    m_Modell.OnRefresh = nullptr;
}

const KavConfig::TGaugePanel* TStatusBarAnsicht::GaugeBei(const QPoint& Punkt) const
{
    // Any of the gauge panels may be null and is then passed over.
    for (const auto* p : {m_Modell.pRam.get(), m_Modell.pEeprom.get(), m_Modell.pGrpAdr.get(),
                          m_Modell.pVerbindungen.get(), m_Modell.pObjekte.get(), m_Modell.pTimer.get()})
        if (p && QRect(p->Left, p->Top, p->Width, p->Height).contains(Punkt))
            return p;
    return nullptr;
}

void TStatusBarAnsicht::paintEvent(QPaintEvent*)
{
    WinQt::Schuetzen([this] { Zeichnen(); });
}

void TStatusBarAnsicht::Zeichnen()
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    int nLinks = 0;
    for (const KavConfig::TStatusPanel& Panel : m_Modell.Panels)
    {
        const QRect r(nLinks, 1, Panel.Width, m_Modell.Height - 2);
        p.setPen(palette().mid().color());
        // drawRect's outline reaches one pixel beyond the given width and height, so the rectangle
        // is made smaller to stay inside the panel.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(palette().windowText().color());
        p.drawText(r.adjusted(3, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, WinQt::ZuQt(Panel.Text));
        // One pixel stays free between panels: after a first panel of width 100 the next starts at
        // 101.
        nLinks += Panel.Width + 1;
    }
    // A colour the palette does not know (an unknown system colour) leaves the bar's own.
    const auto Farbe = [this](std::uint32_t n) {
        const QColor c = WinQt::ZuQtFarbe(n, palette());
        return c.isValid() ? c : palette().window().color();
    };
    // Drawn after the panels, so the gauges lie on top of them.
    for (const auto* g : {m_Modell.pRam.get(), m_Modell.pEeprom.get(), m_Modell.pGrpAdr.get(),
                          m_Modell.pVerbindungen.get(), m_Modell.pObjekte.get(), m_Modell.pTimer.get()})
    {
        if (!g)
            continue;
        const QRect r(g->Left, g->Top, g->Width, g->Height);
        p.fillRect(r, Farbe(g->Gauge.BackColor));
        QRect Fuellung = r;
        // Multiplied before dividing, as these are integers: width 50 at 33 percent gives 1650 /
        // 100 = 16, whereas 33 / 100 alone would be 0.
        Fuellung.setWidth(r.width() * g->Gauge.PercentDone() / 100);
        p.fillRect(Fuellung, Farbe(g->Gauge.ForeColor));
        p.setPen(palette().mid().color());
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

bool TStatusBarAnsicht::event(QEvent* pEvent)
{
    if (pEvent->type() == QEvent::ToolTip)
    {
        auto* pHilfe = static_cast<QHelpEvent*>(pEvent);
        WinQt::Schuetzen([&] {
            if (const KavConfig::TGaugePanel* g = GaugeBei(pHilfe->pos()); g && g->ShowHint)
                QToolTip::showText(pHilfe->globalPos(), WinQt::ZuQt(g->Hint), this);
            else
                QToolTip::hideText();
        });
        // Also answered where no hint is shown, so the request goes no further.
        return true;
    }
    return QStatusBar::event(pEvent);
}

} // namespace KavFenster
