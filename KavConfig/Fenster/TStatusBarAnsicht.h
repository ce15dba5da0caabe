// TStatusBarAnsicht: draws the main window's status-bar model (TStatusBar): the seven panels with
// their texts and the gauge panels with their fill colours; a gauge's tooltip is its panel's hint.
// The model calls Refresh, and the bar repaints at once.
#pragma once

#include "TStatusBar.h"

#include <QStatusBar>

namespace KavFenster {

class TStatusBarAnsicht : public QStatusBar
{
public:
    // The model must outlive the view; the view measures texts for it.
    explicit TStatusBarAnsicht(KavConfig::TStatusBar& Modell, QWidget* pParent = nullptr);
    ~TStatusBarAnsicht() override;

    // The gauge panel under a point of the bar, null when there is none.
    const KavConfig::TGaugePanel* GaugeBei(const QPoint& Punkt) const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* pEvent) override;

private:
    // paintEvent's body, under the guard there.
    void Zeichnen();
    KavConfig::TStatusBar& m_Modell;
};

} // namespace KavFenster
