/*
 * Shows 256 character pictures in a 16 x 16 grid and lets the user edit them. A click on a cell
 * loads its picture into the editor dialog; the dialog's ImageChanged leads back through
 * OnCharacterImageChanged to SetCharacterImage, which stores it under m_cEditiert. Hex strings are
 * the other way in and out, with eight bytes per character converted by TEmbeddedCore. The dot
 * colours live in the colour tables of the pictures, so a colour change has to update all of them.
 */
#include "TCtrlCharacterSet.h"

#include "TQtSchutz.h"

#include "HexText.h"
#include "Punktbild.h"
#include "TCharacterToolTip.h"
#include "TDlgBitmapEditor.h"
#include "TEmbeddedCore.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace RbgPreviewX {

using RbgPreviewEngine::TEmbeddedCore;

// Tip and editor have the control as their Qt parent and are deleted with it.
TCtrlCharacterSet::TCtrlCharacterSet(QWidget* pParent)
    : QFrame(pParent), m_pTipp(new TCharacterToolTip(this)), m_pEditor(new TDlgBitmapEditor(this))
{
    setObjectName("TCtrlCharacterSet");
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(164, 228);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(m_pEditor, &TDlgBitmapEditor::ImageChanged, this, WinQt::Geschuetzt(this, &TCtrlCharacterSet::OnCharacterImageChanged));
    connect(m_pEditor, &TDlgBitmapEditor::Closed, this, WinQt::Geschuetzt(this, &TCtrlCharacterSet::OnBitmapEditorClosed));
}

TCtrlCharacterSet::~TCtrlCharacterSet() = default;

int TCtrlCharacterSet::Skalierung(int W, int H)
{
    // The largest whole factor at which a 6 x 10 glyph fits a cell with four pixels to spare each
    // way. The minimum size of 164 x 228 gives 1; smaller values can give 0, and paintEvent then
    // draws no glyphs.
    return std::min(((W - 64) / 16) / 6, ((H - 64) / 16) / 10);
}

int TCtrlCharacterSet::ZelleAn(QPoint pt) const
{
    // Points left of or above the contents are refused first, because integer division would round
    // small negative offsets to column or row 0. Column 1 in row 4 is code 65.
    const QRect r = contentsRect();
    if (r.width() <= 0 || r.height() <= 0 || pt.x() < r.left() || pt.y() < r.top())
        return -1;
    const int col = ((pt.x() - r.left()) * 16) / r.width();
    const int row = ((pt.y() - r.top()) * 16) / r.height();
    return col < 16 && row < 16 ? col + 16 * row : -1;
}

QRect TCtrlCharacterSet::Zellenrechteck(int c) const
{
    // Multiplying before dividing spreads the remainder over the cells and leaves no gaps. At a
    // width of 162, column 0 covers offsets 0 to 9 and column 7 covers 70 to 80. The -1 is there
    // because this QRect constructor includes its bottom-right point.
    const QRect r = contentsRect();
    const int W = r.width(), H = r.height(), col = c % 16, row = c / 16;
    return QRect(QPoint(r.left() + (col * W) / 16, r.top() + (row * H) / 16),
                 QPoint(r.left() + ((col + 1) * W) / 16 - 1, r.top() + ((row + 1) * H) / 16 - 1));
}

void TCtrlCharacterSet::Farbtabelle(QImage& img) const
{
    // Pictures without at least two table entries keep their own colours.
    if (img.colorCount() < 2)
        return;
    img.setColor(0, m_clrAus.rgb()), img.setColor(1, m_clrAn.rgb());
    // A two-entry table is the control's own from here on: entry 1 is a set dot, whatever colours
    // the dots are given.
    if (img.colorCount() == 2)
        AlsGlyphTabelleMarkieren(img);
}

void TCtrlCharacterSet::SetCharacterImage(uchar c, const QImage& img)
{
    m_aGlyphen[c] = img.copy();
    Farbtabelle(m_aGlyphen[c]);
    // If this character is the one being edited, the editor gets the stored picture too, including
    // when the change came from the editor itself.
    if (c == m_cEditiert)
        m_pEditor->SetImage(m_aGlyphen[c]);
    update(Zellenrechteck(c));
}

std::array<std::uint8_t, 8> TCtrlCharacterSet::Datensatz(int c) const
{
    const QImage& img = m_aGlyphen[std::size_t(c)];
    // The dots are read through PunktGesetzt, so the result does not depend on the colours chosen
    // for the control's own glyph pictures.
    return TEmbeddedCore::GlyphAusPunkten(img.width(), img.height(), [&](int x, int y) { return PunktGesetzt(img, x, y); });
}

bool TCtrlCharacterSet::SetCharacterImageHexString(int idx, const QByteArray& sHex)
{
    if (idx < -1 || idx > 255)
        return false;
    const RbgPreviewEngine::TBytes a = RbgPreviewEngine::HexZuBytes(sHex.toStdString());
    // Index -1 means all 256 characters, 256 x 8 = 2048 bytes. The length is checked before
    // anything is stored, so a string of the wrong length changes no glyph.
    if (a.size() != (idx == -1 ? 2048u : 8u))
        return false;
    for (int c = (idx == -1 ? 0 : idx); c <= (idx == -1 ? 255 : idx); ++c)
    {
        // In the full set the record of code 65 starts at byte 520; a single record starts at 0.
        const std::uint8_t* g = a.data() + (idx == -1 ? 8 * c : 0);
        QImage img = ZweiFarbenBild(6, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 6; ++x)
                img.setPixel(x, y, TEmbeddedCore::GlyphPunkt(g, x, y) ? 1 : 0);
        SetCharacterImage(uchar(c), img);
    }
    return true;
}

QByteArray TCtrlCharacterSet::GetCharacterImageHexString(int idx) const
{
    if (idx < -1 || idx > 255)
        return {};
    RbgPreviewEngine::TBytes a(idx == -1 ? 2048 : 8, 0);
    for (int c = (idx == -1 ? 0 : idx); c <= (idx == -1 ? 255 : idx); ++c)
    {
        const auto g = Datensatz(c);
        // The same layout that SetCharacterImageHexString reads, so the output can be passed back
        // with the same index.
        std::copy(g.begin(), g.end(), a.begin() + (idx == -1 ? 8 * c : 0));
    }
    return QByteArray::fromStdString(RbgPreviewEngine::BytesZuHex(a));
}

void TCtrlCharacterSet::ShowCharacterEditor(bool bShow)
{
    m_pEditor->setVisible(bShow);
}

bool TCtrlCharacterSet::IsCharacterEditorVisible() const { return m_pEditor->isVisible(); }
bool TCtrlCharacterSet::IsCharacterEditorDirty() const { return m_pEditor->IsDirty(); }

void TCtrlCharacterSet::SetBackgroundColor(const QColor& c)
{
    if (c == m_clrHintergrund)
        return;
    m_clrHintergrund = c;
    m_pEditor->SetBackgroundColor(c);
    update();
}

void TCtrlCharacterSet::SetPixelOffColor(const QColor& c)
{
    if (c == m_clrAus)
        return;
    m_clrAus = c;
    m_pEditor->SetPixelOffColor(c);
    // Only the colour tables change, not the dots; the glyphs must be updated here because
    // paintEvent draws them with their own tables.
    for (QImage& img : m_aGlyphen)
        Farbtabelle(img);
    update();
}

void TCtrlCharacterSet::SetPixelOnColor(const QColor& c)
{
    if (c == m_clrAn)
        return;
    m_clrAn = c;
    m_pEditor->SetPixelOnColor(c);
    for (QImage& img : m_aGlyphen)
        Farbtabelle(img);
    update();
}

void TCtrlCharacterSet::paintEvent(QPaintEvent* e)
{
    QFrame::paintEvent(e);
    QPainter p(this);
    const int s = Skalierung();
    // The size of glyph 0 stands for all cells, so other pictures are scaled to it. Without a
    // glyph 0 the size is 6 x 10.
    const QSize sGlyphe = m_aGlyphen[0].isNull() ? QSize(6, 10) : m_aGlyphen[0].size();
    const QSize sBild = sGlyphe * s;
    for (int c = 0; c < 256; ++c)
    {
        const QRect r = Zellenrechteck(c);
        // Cells outside the area to be repainted are skipped, which makes the single-cell update
        // in SetCharacterImage cheap.
        if (!e->rect().intersects(r))
            continue;
        const QBrush Fuellung(m_clrHintergrund);
        qDrawShadePanel(&p, r, palette(), true, 1, &Fuellung);
        if (!m_aGlyphen[std::size_t(c)].isNull() && s > 0)
            p.drawImage(QRect(QPoint(r.left() + (r.width() - sBild.width()) / 2, r.top() + (r.height() - sBild.height()) / 2), sBild),
                        m_aGlyphen[std::size_t(c)]);
    }
}

void TCtrlCharacterSet::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_iGedrueckt = ZelleAn(e->position().toPoint());
}

void TCtrlCharacterSet::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const int c = ZelleAn(e->position().toPoint());
    // A click counts only when press and release hit the same cell; dragging to another cell opens
    // nothing.
    if (c < 0 || c != m_iGedrueckt)
        return;
    // Set before the picture is loaded, so that changes reported by the editor are stored under
    // the new character.
    m_cEditiert = std::uint8_t(c);
    m_pEditor->SetBackgroundColor(m_clrHintergrund);
    m_pEditor->SetPixelOffColor(m_clrAus);
    m_pEditor->SetPixelOnColor(m_clrAn);
    m_pEditor->setWindowTitle(QCoreApplication::translate("TCtrlCharacterSet", "Edit character %1 (%2)").arg(QString::number(c), TCharacterToolTip::Name(c, false)));
    m_pEditor->SetImage(m_aGlyphen[std::size_t(c)]);
    m_pEditor->SetZoom(m_pEditor->GetZoom());
    m_pEditor->show();
}

void TCtrlCharacterSet::OnCharacterImageChanged(const QImage& img)
{
    // Stored before the signal goes out, so a receiver that asks for the glyph gets the new one.
    SetCharacterImage(m_cEditiert, img);
    emit CharacterImageChanged(m_cEditiert);
}

void TCtrlCharacterSet::OnBitmapEditorClosed()
{
    m_cEditiert = 255;
}

} // namespace RbgPreviewX
