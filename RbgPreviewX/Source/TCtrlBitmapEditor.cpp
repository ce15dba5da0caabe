/*
 * Edits a one-bit picture with the mouse and paints it enlarged. Mouse events go to Zeichnen,
 * which turns a viewport point into a dot and changes m_Bild; the release then stores a copy
 * through Merken. Undo and Redo move m_iVerlauf through those copies. Einpassen must run after
 * each change of picture size, zoom or viewport size, because painting and hit testing both rely
 * on its scroll ranges and centring offset.
 */
#include "TCtrlBitmapEditor.h"

#include "Meldung.h"
#include "Punktbild.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace RbgPreviewX {

namespace {
// The picture reduced to one bit per dot, set where it is dark.
QImage EinBit(const QImage& img)
{
    QImage e = ZweiFarbenBild(img.width(), img.height(), QImage::Format_Mono);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (PunktGesetzt(img, x, y))
                e.setPixel(x, y, 1);
    return e;
}

// Floor division: a point a little left of or above the picture lies outside it.
int Ab(int a, int b)
{
    // With b = 20, a = -1 gives -1 and a = -21 gives -2. Plain division would turn -1 into 0 and
    // so count a point just outside as the first dot.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
} // namespace

TCtrlBitmapEditor::TCtrlBitmapEditor(QWidget* pParent)
    : QAbstractScrollArea(pParent), m_Bild(ZweiFarbenBild(133, 48, QImage::Format_Mono))
{
    setObjectName("TCtrlBitmapEditor");
    // Tracking delivers moves without a pressed button, which Zeichnen needs to switch the cursor.
    // The opaque attribute stops Qt from clearing the background, so paintEvent has to cover the
    // whole viewport.
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The clear picture is the history's first entry, so the first stroke can be undone.
    Merken();
    Einpassen();
}

void TCtrlBitmapEditor::Farbe(QColor& clr, const QColor& c)
{
    if (clr == c)
        return;
    clr = c;
    viewport()->update();
}

void TCtrlBitmapEditor::SetImage(const QImage& img)
{
    // With the position at -1, Merken starts from an empty history and the new picture becomes
    // entry 0.
    m_aVerlauf.clear();
    m_iVerlauf = -1;
    m_Bild = EinBit(img);
    Merken();
    Einpassen();
    m_bDirty = false;
    // Merken has already sent this signal, but before the dirty flag was cleared; the second one
    // lets listeners see the final state.
    emit ModeChanged();
    viewport()->update();
}

void TCtrlBitmapEditor::PasteImage(const QImage& img)
{
    const QImage e = EinBit(img);
    // Clear dots are copied as well as set ones. A 6 x 10 picture replaces columns 0 to 5 and rows
    // 0 to 9 and leaves the rest alone.
    for (int y = 0; y < std::min(e.height(), m_Bild.height()); ++y)
        for (int x = 0; x < std::min(e.width(), m_Bild.width()); ++x)
            m_Bild.setPixel(x, y, e.pixelIndex(x, y));
    Merken();
    viewport()->update();
}

void TCtrlBitmapEditor::SetZoom(int nProzent)
{
    if (nProzent < 0 || nProzent > 9999)
        return;
    // Whole factors only: 130 percent becomes factor 2, which GetZoom reports as 100, and anything
    // below 50 percent becomes factor 1.
    const int f = std::max(1, nProzent / 50);
    if (f == m_nFaktor)
        return;
    m_nFaktor = f;
    Einpassen();
    viewport()->update();
}

void TCtrlBitmapEditor::SetPixelMode(int nModus)
{
    if (nModus >= 0 && nModus <= 2)
        m_nPixelModus = nModus;
}

void TCtrlBitmapEditor::SetDrawingTool(int nWerkzeug)
{
    m_nWerkzeug = 0;
    if (nWerkzeug == nWerkzeugFreihand)
        m_nWerkzeug = nWerkzeug;
    else
        Meldung(QCoreApplication::translate("TCtrlBitmapEditor", "Not implemented."),
                QCoreApplication::translate("TCtrlBitmapEditor", "SetDrawingTool"), MB_OK | MB_ICONWARNING);
}

void TCtrlBitmapEditor::Merken()
{
    // Cuts off the entries that Redo could still reach. With five entries and position 2, three
    // stay and the new one becomes entry 3. Beyond nVerlaufMax the oldest entries go, so the
    // position is taken from the size afterwards.
    m_aVerlauf.resize(std::size_t(m_iVerlauf + 1));
    m_aVerlauf.push_back(m_Bild.copy());
    if (m_aVerlauf.size() > std::size_t(nVerlaufMax))
        m_aVerlauf.erase(m_aVerlauf.begin(), m_aVerlauf.end() - nVerlaufMax);
    m_iVerlauf = int(m_aVerlauf.size()) - 1;
    emit ModeChanged();
}

void TCtrlBitmapEditor::Undo()
{
    if (!CanUndo())
        return;
    m_Bild = m_aVerlauf[std::size_t(--m_iVerlauf)].copy();
    viewport()->update();
    emit ModeChanged();
}

void TCtrlBitmapEditor::Redo()
{
    if (!CanRedo())
        return;
    m_Bild = m_aVerlauf[std::size_t(++m_iVerlauf)].copy();
    viewport()->update();
    emit ModeChanged();
}

// The contents are the picture at the factor; a picture narrower (lower) than the viewport is centred.
void TCtrlBitmapEditor::Einpassen()
{
    // A 133 x 48 picture at factor 20 measures 2660 x 960. In a viewport of 800 x 1000 it scrolls
    // horizontally from 0 to 1860, not vertically, and sits 20 pixels down.
    const QSize s(m_Bild.width() * m_nFaktor, m_Bild.height() * m_nFaktor);
    const QSize v = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, s.width() - v.width()));
    horizontalScrollBar()->setPageStep(v.width());
    verticalScrollBar()->setRange(0, std::max(0, s.height() - v.height()));
    verticalScrollBar()->setPageStep(v.height());
    m_ptVersatz = {s.width() < v.width() ? (v.width() - s.width()) / 2 : 0, s.height() < v.height() ? (v.height() - s.height()) / 2 : 0};
}

void TCtrlBitmapEditor::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    Einpassen();
}

void TCtrlBitmapEditor::scrollContentsBy(int, int)
{
    viewport()->update();
}

void TCtrlBitmapEditor::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    const int f = m_nFaktor;
    const QRect rcBild(BildUrsprung(), QSize(m_Bild.width() * f, m_Bild.height() * f));
    const QRegion rgUmgebung = QRegion(viewport()->rect()).subtracted(rcBild);
    for (const QRect& r : rgUmgebung)
        p.fillRect(r, m_clrHintergrund);
    // The colours go into a copy, so m_Bild keeps the white and black table that GetImage
    // promises.
    QImage img = m_Bild;
    img.setColorTable({m_clrAus.rgb(), m_clrAn.rgb()});
    p.drawImage(rcBild, img);
    // Grid lines appear from six screen pixels per dot, that is from 300 percent.
    if (f >= 6)
    {
        p.setPen(m_clrHintergrund);
        for (int i = 0; i < m_Bild.width(); ++i)
            p.drawLine(rcBild.left() + i * f, rcBild.top(), rcBild.left() + i * f, rcBild.bottom());
        for (int i = 0; i < m_Bild.height(); ++i)
            p.drawLine(rcBild.left(), rcBild.top() + i * f, rcBild.right(), rcBild.top() + i * f);
    }
}

void TCtrlBitmapEditor::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || m_bZeichnet)
        return;
    m_bZeichnet = true;
    // Forgetting the last dot lets a new stroke begin on the dot where the previous one ended.
    m_ptLetzter = {-1, -1};
    Zeichnen(e->position().toPoint());
}

void TCtrlBitmapEditor::mouseMoveEvent(QMouseEvent* e)
{
    Zeichnen(e->position().toPoint());
}

void TCtrlBitmapEditor::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !m_bZeichnet)
        return;
    m_bZeichnet = false;
    Merken();
}

void TCtrlBitmapEditor::Zeichnen(QPoint ptViewport)
{
    const QPoint ptBild = ptViewport - BildUrsprung();
    const QPoint pt(Ab(ptBild.x(), m_nFaktor), Ab(ptBild.y(), m_nFaktor));
    const bool bInnen = m_Bild.rect().contains(pt);
    viewport()->setCursor(bInnen ? Qt::CrossCursor : Qt::ArrowCursor);
    // Moves within one dot are ignored; otherwise the invert mode would flip it again with every
    // small movement. Points outside are remembered too, so leaving the picture and returning to
    // the same dot changes it once more.
    if (!m_bZeichnet || pt == m_ptLetzter)
        return;
    m_ptLetzter = pt;
    if (!bInnen)
        return;
    const int nAlt = m_Bild.pixelIndex(pt.x(), pt.y());
    m_Bild.setPixel(pt.x(), pt.y(), m_nPixelModus == 2 ? 1 - nAlt : m_nPixelModus);
    viewport()->update(QRect(BildUrsprung() + pt * m_nFaktor, QSize(m_nFaktor, m_nFaktor)));
    m_bDirty = true;
}

} // namespace RbgPreviewX
