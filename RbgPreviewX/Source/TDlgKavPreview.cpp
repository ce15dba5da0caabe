#include "TDlgKavPreview.h"

#include "TQtSchutz.h"

#include "TDlgBitmapEditor.h"
#include "TDlgCharacterSet.h"

#include "TWindowManager.h"
#include "WindowPos.h"

#include <QApplication>
#include <QBitmap>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QTranslator>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <numbers>

namespace RbgPreviewX {

namespace {
// The window's debug trace; shown with QT_LOGGING_RULES="kav.preview.debug=true".
Q_LOGGING_CATEGORY(lcVorschau, "kav.preview", QtInfoMsg)

QString Tr(const char* s)
{
    return QCoreApplication::translate("TDlgKavPreview", s);
}

// A translator of the file, null when it cannot be loaded.
std::unique_ptr<QTranslator> Uebersetzung(const QString& sDatei)
{
    auto p = std::make_unique<QTranslator>();
    // The isFile test insists on the exact name, because QTranslator::load on its own also tries
    // shortened variants of a name and could pick up a different file.
    return QFileInfo(sDatei).isFile() && p->load(sDatei) ? std::move(p) : nullptr;
}

// Serves both as the width of the rim where corner drags start and as the least extent of the
// window that must lie on the desktop when it is shown.
constexpr int nRand = 12;
// Integer division gives 68, so four rows cover 272 of the 273 points. Code that turns a height
// into a row must cap the result at 3 for the last point.
constexpr int nZeilenHoehe = 273 / 4;
constexpr double dZweiPi = 2 * std::numbers::pi;

// Segment rectangles of the 7-segment digit (a to g) and the place of the 18 symbols.
constexpr QPoint ptZiffer{290, 236};
// The index is the bit number in a segment pattern, so the order must not change. The rectangles
// are relative to ptZiffer.
const QRect arcSegment[7] = {{8, 0, 28, 6}, {36, 6, 6, 30}, {36, 42, 6, 30}, {8, 72, 28, 6},
                             {2, 42, 6, 30}, {2, 6, 6, 30}, {8, 36, 28, 6}};
// Symbol 0 starts at x 62 and symbol 17 at 62 + 272 = 334, which still ends inside the glass.
QRect SymbolRechteck(int i) { return {62 + 16 * i, 170, 12, 12}; }

// The rotate cursor: a three-quarter circle with an arrow head, black with a white rim.
QCursor DrehZeiger()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath Bogen;
    // Without this the path would begin at the origin and arcTo would draw a line from there to
    // the arc.
    Bogen.arcMoveTo(QRectF(6, 6, 20, 20), 90);
    Bogen.arcTo(QRectF(6, 6, 20, 20), 90, 270);
    QPainterPath Spitze;
    Spitze.moveTo(26, 10);
    Spitze.lineTo(26, 20);
    Spitze.lineTo(20, 15);
    Spitze.closeSubpath();
    // White goes first and wider; black on top leaves 1.5 points of white on either side of the
    // line, which keeps the cursor visible on dark and light ground.
    for (const auto& [clr, nBreite] : {std::pair{QColor(Qt::white), 5}, std::pair{QColor(Qt::black), 2}})
    {
        p.setPen(QPen(clr, nBreite, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(Bogen);
        p.setBrush(clr);
        p.drawPath(Spitze);
    }
    // Painting has to be finished before the pixmap is handed to the cursor. The hot spot 16, 16
    // is the centre of the circle.
    p.end();
    return QCursor(pm, 16, 16);
}
} // namespace

TDlgKavPreview::TDlgKavPreview(QWidget* pParent, std::uint16_t wPasswort, std::unique_ptr<IPiepserAusgabe> pAusgabe)
    : QWidget(pParent, Qt::Window | Qt::FramelessWindowHint), m_Wrapper(std::move(pAusgabe), nullptr, wPasswort)
{
    setObjectName("TDlgKavPreview");
    setWindowTitle(Tr("Preview"));
    // Both translators exist from the start, empty until a language is set.
    Uebersetzen(nullptr, nullptr);
    // Without tracking, move events come only while a button is held, and the cursor could not
    // follow the element under the mouse.
    setMouseTracking(true);
    m_DrehZeiger = DrehZeiger();
    // The window calls of the host on the preview's handle reach the widget here.
    m_hStandIn = CreateStandInWindow(
        [this](HWND, UINT nMsg, WPARAM, LPARAM lParam) -> LRESULT {
            if (nMsg == WM_WINDOWPOSCHANGING)
                Fensterlage(*reinterpret_cast<const WINDOWPOS*>(lParam));
            return 0;
        },
        "TDlgKavPreview");
    m_TimerDelle.setSingleShot(true);
    // The timer is single-shot and restarted by each turn of the knob, so the marker goes one
    // second after the last turn, not after the first.
    connect(&m_TimerDelle, &QTimer::timeout, this, WinQt::Geschuetzt(this, &TDlgKavPreview::OnTimerDent));
    connect(&m_Wrapper, &TEmbeddedWrapper::DisplayChanged, this, WinQt::Geschuetzt(this, &TDlgKavPreview::OnUpdateDisplay));
    // The editors are windows of their own, children of this one so that they die with it.
    m_pBildEditor = new TDlgBitmapEditor(this, "BackgroundImageEditor");
    m_pBildEditor->SetZoom(200);
    m_pBildEditor->resize(650, 350);
    connect(m_pBildEditor, &TDlgBitmapEditor::ImageChanged, this, WinQt::Geschuetzt(this, &TDlgKavPreview::OnBackgroundImageChanged));
    m_pZeichensatz = new TDlgCharacterSet(this);
    connect(m_pZeichensatz, &TDlgCharacterSet::CharacterImageChanged, this, WinQt::Geschuetzt(this, &TDlgKavPreview::OnCharacterImageChanged));
    // No position has been set yet, so this only gives the window its size and mask. The placing
    // is left to Zeigen or Platzieren.
    GroesseSetzen(m_nZoom);
}

void TDlgKavPreview::ShowImageEditor(bool bShow)
{
    if (!bShow)
        return m_pBildEditor->hide();
    // The image is loaded only when the editor was hidden. A repeated call while it shows leaves
    // the picture being edited alone.
    if (!m_pBildEditor->isVisible())
    {
        m_pBildEditor->setWindowTitle(Tr("Edit background"));
        m_pBildEditor->SetImage(m_Wrapper.GetBackgroundImage());
    }
    m_pBildEditor->show();
}

bool TDlgKavPreview::SetLanguage(const QString& strPath, const QString& sSprache)
{
    const QDir Ordner(strPath.isEmpty() ? QCoreApplication::applicationDirPath() + "/RbgPreviewX" : strPath);
    const bool bEingebaut = sSprache == "de" || sSprache == "fr";
    const auto Laden = [&](const QString& sName, const QString& sEingebaut) {
        // A file in the given folder wins over the built-in one. For "de" the names are qt_de.qm
        // and vexaRBG_de.qm.
        std::unique_ptr<QTranslator> p = Uebersetzung(Ordner.filePath(sName + sSprache + ".qm"));
        if (!p && bEingebaut)
            p = Uebersetzung(sEingebaut + "/" + sName + sSprache + ".qm");
        return p;
    };
    std::unique_ptr<QTranslator> pQt = Laden("qt_", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    std::unique_ptr<QTranslator> pEigen = Laden("vexaRBG_", ":/RbgPreviewX");
    // Must be evaluated before the pointers are moved away in the next call; afterwards both would
    // be null.
    const bool bBeide = pQt && pEigen;
    Uebersetzen(std::move(pQt), std::move(pEigen));
    // The title is translated at the time of the call, so it has to be set again once the new
    // translators are installed.
    setWindowTitle(Tr("Preview"));
    return bBeide;
}

void TDlgKavPreview::Uebersetzen(std::unique_ptr<QTranslator> pQt, std::unique_ptr<QTranslator> pEigen)
{
    // The new translators replace the old ones (a destroyed translator leaves the application); a
    // missing one is an empty translator.
    m_pUebersetzungQt = pQt ? std::move(pQt) : std::make_unique<QTranslator>();
    m_pUebersetzung = pEigen ? std::move(pEigen) : std::make_unique<QTranslator>();
    // Without an application object the translators are only kept, not installed. Qt asks the
    // translator installed last first, so the control's own texts take precedence over Qt's.
    if (QCoreApplication::instance())
        QCoreApplication::installTranslator(m_pUebersetzungQt.get()), QCoreApplication::installTranslator(m_pUebersetzung.get());
}

bool TDlgKavPreview::IsImageEditorVisible() const { return m_pBildEditor->isVisible(); }
bool TDlgKavPreview::IsImageEditorDirty() const { return m_pBildEditor->IsDirty(); }

void TDlgKavPreview::ShowCharacterSet(bool bShow)
{
    if (!bShow)
        return m_pZeichensatz->hide();
    for (int c = 0; c < 256; ++c)
        m_pZeichensatz->SetCharacterImage(c, m_Wrapper.GetCharacterImage(c));
    m_pZeichensatz->show();
}

bool TDlgKavPreview::IsCharacterSetVisible() const { return m_pZeichensatz->isVisible(); }
bool TDlgKavPreview::IsCharacterEditorDirty() const { return m_pZeichensatz->IsCharacterEditorDirty(); }
void TDlgKavPreview::SetEditorBackgroundColor(const QColor& c) { m_pBildEditor->SetBackgroundColor(c), m_pZeichensatz->SetBackgroundColor(c); }
QColor TDlgKavPreview::GetEditorBackgroundColor() const { return m_pBildEditor->GetBackgroundColor(); }
void TDlgKavPreview::SetEditorPixelOffColor(const QColor& c) { m_pBildEditor->SetPixelOffColor(c), m_pZeichensatz->SetPixelOffColor(c); }
QColor TDlgKavPreview::GetEditorPixelOffColor() const { return m_pBildEditor->GetPixelOffColor(); }
void TDlgKavPreview::SetEditorPixelOnColor(const QColor& c) { m_pBildEditor->SetPixelOnColor(c), m_pZeichensatz->SetPixelOnColor(c); }
QColor TDlgKavPreview::GetEditorPixelOnColor() const { return m_pBildEditor->GetPixelOnColor(); }

void TDlgKavPreview::TeilGeschrieben(int ePart, int iOff)
{
    // The editors are filled from what the wrapper now holds, not from the bytes that were
    // written. Part 0 runs through both this branch and the next.
    if (ePart == 0 || ePart == 5 || ePart == 28)
        m_pBildEditor->SetImage(m_Wrapper.GetBackgroundImage());
    if (ePart == 0 || ePart == 4 || (ePart == 29 && iOff == -1))
        m_pZeichensatz->SetCharacterImageHexString(-1, QByteArray::fromStdString(m_Wrapper.GetParametersHexStringIndex(29, -1)));
    else if (ePart == 29)
        m_pZeichensatz->SetCharacterImageHexString(iOff, QByteArray::fromStdString(m_Wrapper.GetParametersHexStringIndex(29, iOff)));
}

TDlgKavPreview::~TDlgKavPreview()
{
    DestroyWindow(m_hStandIn);
}

// Reads the decimal digits from the units upwards, each giving the height of the next plate from
// the top. A zero digit, or one that would exceed four rows, takes all the rows left. The sizes
// therefore sum to 4 in every case: 112 gives {2, 1, 1}, 13 gives {3, 1}, and 0 or 5 gives {4}.
std::vector<int> TDlgKavPreview::Platten(int iType)
{
    std::vector<int> a;
    int nSumme = 0;
    for (int i = 0; i < 4 && nSumme < 4; ++i, iType /= 10)
    {
        // The remainder of a negative number is negative in C++, so abs keeps the plate size
        // positive.
        int d = std::abs(iType % 10);
        if (d == 0 || nSumme + d > 4)
            d = 4 - nSumme;
        a.push_back(d);
        nSumme += d;
    }
    return a;
}

int TDlgKavPreview::NormierteAnordnung(int iType)
{
    // The top plate goes to the thousands place and unused places stay 0: {2, 1, 1} becomes 2000 +
    // 100 + 10 = 2110, and {4} becomes 4000.
    int n = 0, nStelle = 1000;
    for (const int d : Platten(iType))
        n += d * nStelle, nStelle /= 10;
    return n;
}

int TDlgKavPreview::ZoomEinrasten(int nZoom)
{
    // The catch ranges include their ends: 451 to 551 gives 501, and 950 to 1050 gives 1000. A
    // value outside them, such as 1200, is only clamped.
    for (const int n : {501, 1000, 1500, 2000})
        if (std::abs(nZoom - n) <= 50)
            return n;
    return std::clamp(nZoom, nZoomMin, nZoomMax);
}

int TDlgKavPreview::SiebenSegmentMuster(int n)
{
    static constexpr int an[16] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F, 0x77, 0x7C, 0x39, 0x5E, 0x79, 0x71};
    // Values outside 0 to 15, such as the initial -2, light no segment.
    return n >= 0 && n < 16 ? an[n] : 0;
}

void TDlgKavPreview::GroesseSetzen(int nZoom)
{
    // The old geometry has to be read before Formen resizes the window, because the edge and
    // centre rules below compare against it.
    const QRect rcAlt = geometry();
    const QRect rcFrei = screen() ? screen()->availableGeometry() : QRect();
    m_nZoom = nZoom;
    Formen();
    const QSize sz = size();
    // Before the first placement there is no position worth keeping, so only the size changes. The
    // same holds when no desktop area is known.
    if (!m_bPositioniert || rcFrei.isEmpty())
    {
        update();
        return;
    }
    QPoint pt = rcAlt.center() - QPoint(sz.width() / 2, sz.height() / 2);
    // QRect::right() is left + width - 1, hence the + 1 when going back to a left edge. With a
    // desktop from 0 to 1919 and a new width of 420, x becomes 1919 + 1 - 420 = 1500.
    if (rcAlt.right() == rcFrei.right())
        pt.setX(rcAlt.right() + 1 - sz.width());
    if (rcAlt.bottom() == rcFrei.bottom())
        pt.setY(rcAlt.bottom() + 1 - sz.height());
    // The lower bound is applied last, so a window larger than the desktop keeps its left and top
    // edges visible and runs over at the right and bottom.
    pt.setX(std::max(std::min(pt.x(), rcFrei.right() + 1 - sz.width()), rcFrei.left()));
    pt.setY(std::max(std::min(pt.y(), rcFrei.bottom() + 1 - sz.height()), rcFrei.top()));
    move(pt);
    update();
}

QImage TDlgKavPreview::Maskenbild() const
{
    // The body's outline as it is painted, without smoothing: one bit per point.
    QImage img(nBreite, nHoehe, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // In the broken state the body ends at 372 - 20 = 352, the same height Fensterbild uses. The
    // two must agree, or the mask would cut the painted body.
    p.drawRoundedRect(QRectF(0, 0, nBreite, m_bBroken ? rcTasten.top() - 20 : nHoehe), 24, 24);
    p.end();
    return img.createAlphaMask();
}

void TDlgKavPreview::Formen()
{
    // The size is rounded down: at 501 the window is 210 x 340. It does not depend on the broken
    // state, which only shortens the mask.
    const QSize sz(nBreite * m_nZoom / 1000, nHoehe * m_nZoom / 1000);
    setFixedSize(sz);
    // Scaling without smoothing keeps the mask at one bit per point; there are no half-transparent
    // edges that a window mask could express.
    setMask(QBitmap::fromImage(Maskenbild().scaled(sz, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

bool TDlgKavPreview::event(QEvent* e)
{
    // A new native window (the first, or one re-created for a changed window flag) is bound to the
    // main window before it shows.
    if (e->type() == QEvent::WinIdChange && windowHandle())
        AnHauptfensterBinden();
    return QWidget::event(e);
}

QWidget* TDlgKavPreview::Hauptfenster() const
{
    // The top-level window of the ancestors that shows; the proxy never does, so the application's
    // main window.
    QWidget* pHaupt = nullptr;
    // The loop does not stop at the first match, so the outermost visible window among the
    // ancestors wins.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (p->isWindow() && p->windowHandle() && p->isVisible())
            pHaupt = p;
    if (!pHaupt)
        for (QWidget* p : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow*>(p) && p->windowHandle() && !p->isHidden())
            {
                pHaupt = p;
                break;
            }
    return pHaupt;
}

void TDlgKavPreview::AnHauptfensterBinden()
{
    // The trace line is written for the first native window only, while the binding below is
    // repeated for each new one, since a new handle has no transient parent.
    if (!std::exchange(m_bNativesFenster, true))
        qCDebug(lcVorschau) << "winEvent";
    QWidget* pHaupt = Hauptfenster();
    qCDebug(lcVorschau) << "SetParentToApplicationMainWindow" << (pHaupt ? pHaupt->windowTitle() : QString()) << (pHaupt != nullptr);
    if (pHaupt)
        windowHandle()->setTransientParent(pHaupt->windowHandle());
}

void TDlgKavPreview::Fensterlage(const WINDOWPOS& wp)
{
    // The move comes first and marks the window as positioned, so the size step after it already
    // applies the edge and centre rules.
    if (!(wp.flags & SWP_NOMOVE))
        Platzieren(wp.x, wp.y);
    // The width alone decides the zoom and cy is ignored, since the aspect ratio is fixed. A width
    // of 210 gives 210 * 1000 / 420 = 500.
    if (!(wp.flags & SWP_NOSIZE) && wp.cx > 0)
        SetPreviewSize(wp.cx * 1000 / nBreite);
    if (wp.flags & SWP_NOZORDER)
        return;
    // Has to be remembered here, because setWindowFlag hides the window.
    const bool bSichtbar = isVisible();
    // The bottom of the Z order is below every top-most window: a top-most window loses that place.
    const bool bOhneTop = wp.hwndInsertAfter == HWND_BOTTOM && (windowFlags() & Qt::WindowStaysOnTopHint);
    if (wp.hwndInsertAfter == HWND_TOPMOST || wp.hwndInsertAfter == HWND_NOTOPMOST || bOhneTop)
    {
        // Changing the flag re-creates the native window: it is shown again as it was.
        setWindowFlag(Qt::WindowStaysOnTopHint, wp.hwndInsertAfter == HWND_TOPMOST);
        setWindowFlag(Qt::WindowDoesNotAcceptFocus, (wp.flags & SWP_NOACTIVATE) != 0);
        setVisible(bSichtbar);
    }
    if (wp.hwndInsertAfter == HWND_BOTTOM)
        lower();
    else if (bSichtbar)
        raise();
}

void TDlgKavPreview::Zeigen(bool bShow)
{
    if (!bShow)
    {
        hide();
        return;
    }
    const QRect rcFrei = screen() ? screen()->availableGeometry() : QRect();
    if (!rcFrei.isEmpty())
    {
        // Runs once: Platzieren sets m_bPositioniert, so later calls keep the place the window
        // has.
        if (!m_bPositioniert)
            Platzieren(rcFrei.right() + 1 - width(), rcFrei.top() + (rcFrei.height() - height()) / 2);
        const QRect rcInnen = geometry().intersected(rcFrei);
        if (rcInnen.width() < nRand || rcInnen.height() < nRand)
            move(std::max(std::min(x(), rcFrei.right() + 1 - width()), rcFrei.left()),
                 std::max(std::min(y(), rcFrei.bottom() + 1 - height()), rcFrei.top()));
    }
    show();
    raise();
}

void TDlgKavPreview::SetPreviewSize(int nPerMille)
{
    // A zoom from the settings may be any number: it stays within 250 and 4000.
    GroesseSetzen(std::clamp(nPerMille, nZoomMin, nZoomMax));
}

void TDlgKavPreview::ShowBroken(bool b)
{
    // The new state changes the outline, so the mask has to be rebuilt, which GroesseSetzen does
    // at the unchanged zoom.
    m_bBroken = b;
    GroesseSetzen(m_nZoom);
}

void TDlgKavPreview::SetContrastRatio(int nAn, int nAus)
{
    // Both values are used as alpha in Fensterbild, where QColor accepts 0 to 255 only.
    m_nKontrastAn = std::clamp(nAn, 0, 255);
    m_nKontrastAus = std::clamp(nAus, 0, 255);
    update();
}

void TDlgKavPreview::OnTimerDent()
{
    // While the ring is held the marker has to stay, even when the mouse rests longer than a
    // second. The release starts the timer again.
    if (m_nElement != elKnopfRing)
        m_bDelle = false, update();
}

void TDlgKavPreview::OnBackgroundImageChanged(const QImage& img)
{
    // The image comes from the editor, so it is stored in the wrapper and announced to the host,
    // but not sent back to the editor.
    m_Wrapper.SetBackgroundImage(img);
    emit BackgroundImageChanged();
}

void TDlgKavPreview::OnCharacterImageChanged(int nCode, const QImage& img)
{
    m_Wrapper.SetCharacterImage(nCode, img);
    emit CharacterImageChanged(nCode);
}

// --- geometry of the mouse ---------------------------------------------------------------------------

QPoint TDlgKavPreview::Ungezoomt(QPointF pt) const
{
    // floor rather than a plain cast: during a drag the point may lie left of or above the window,
    // and a cast would round -0.5 to 0, back inside. The zoom never falls below 250, so the
    // division is defined.
    return {int(std::floor(pt.x() * 1000 / m_nZoom)), int(std::floor(pt.y() * 1000 / m_nZoom))};
}

// Yields 2 * n + 1 for the left column and 2 * n + 2 for the right one. *pLED is written only when
// a key is hit, so callers have to preset it.
int TDlgKavPreview::TasteAn(QPoint pt, bool* pLED) const
{
    if (m_bBroken || !rcTasten.contains(pt))
        return 0;
    // Only the row counts, not the painted key height, so the gaps between keys above one another
    // react too. The cap catches offset 272, which would give row 4.
    const int r = std::min((pt.y() - rcTasten.top()) / nZeilenHoehe, 3);
    const bool bLinks = pt.x() >= 194 && pt.x() <= 224, bRechts = pt.x() >= 353 && pt.x() <= 383;
    if (!bLinks && !bRechts)
        return 0;
    if (pLED)
        *pLED = bLinks ? pt.x() >= 216 : pt.x() <= 361;
    int n = r;
    // With logical addressing all rows of a plate share one pair of numbers. For plates {2, 1, 1},
    // rows 0 and 1 give n = 0 (keys 1 and 2) and row 2 gives n = 1 (keys 3 and 4). Otherwise the
    // row itself is n.
    if (m_bLogisch)
    {
        int nZeile = 0, p = 0;
        for (const int d : m_aPlatten)
        {
            if (r < nZeile + d)
                break;
            nZeile += d, ++p;
        }
        n = p;
    }
    return 2 * n + (bLinks ? 1 : 2);
}

// The tests run in order of precedence: keys, knob, display, corners, and whatever remains moves
// the window.
int TDlgKavPreview::ElementAn(QPoint pt) const
{
    if (TasteAn(pt))
        return TasteAn(pt);
    const int dx = pt.x() - ptKnopf.x(), dy = pt.y() - ptKnopf.y();
    // The radius is 60 + 10 = 70, so the ring can be grabbed slightly outside the drawn knob.
    // Squared distances are compared: below 4900 - 4050 = 850, about 29 points from the centre, is
    // the push area, from there to 4900 the ring.
    const int r = nKnopfBild / 2 + 10;
    if (!m_bBroken && dx * dx + dy * dy < r * r)
        return dx * dx + dy * dy < r * r - 4050 ? elKnopfDruck : elKnopfRing;
    if (rcGlas.contains(pt))
        return elAnzeige;
    // A corner needs a point on the 12-point rim that also lies in the outer quarter in both
    // directions. (5, 100) gives elEcke, (5, 300) only moves the window, and (5, 675) gives elEcke
    // + 2, the bottom left.
    const bool bRand = pt.x() < nRand || pt.y() < nRand || pt.x() >= nBreite - nRand || pt.y() >= nHoehe - nRand;
    const bool bLinks = pt.x() < nBreite / 4, bRechts = pt.x() >= nBreite * 3 / 4;
    const bool bOben = pt.y() < nHoehe / 4, bUnten = pt.y() >= nHoehe * 3 / 4;
    if (bRand && (bLinks || bRechts) && (bOben || bUnten))
        return elEcke + (bRechts ? 1 : 0) + (bUnten ? 2 : 0);
    return elVerschieben;
}

QCursor TDlgKavPreview::ZeigerAn(QPoint pt) const
{
    bool bLED = false;
    if (TasteAn(pt, &bLED))
        return bLED ? Qt::ArrowCursor : Qt::PointingHandCursor;
    switch (const int nElement = ElementAn(pt))
    {
    case elKnopfDruck: return Qt::PointingHandCursor;
    case elKnopfRing: return m_DrehZeiger;
    case elAnzeige: return Qt::ArrowCursor;
    case elVerschieben: return Qt::SizeAllCursor;
    default:
        // Corners: top left and bottom right share a diagonal, top right and bottom left the other.
        return (nElement - elEcke) == 0 || (nElement - elEcke) == 3 ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
}

int TDlgKavPreview::Detents(double dWinkel) const
{
    // One turn has 30 detents of 12 degrees each. Rounding the absolute angle instead of each
    // small movement keeps slow drags from losing turns.
    return int(std::lround(dWinkel * 30 / dZweiPi));
}

void TDlgKavPreview::Drehen(int nDetents)
{
    // Callers set m_dWinkel first, since the repaint draws the marker at that angle.
    m_bDelle = true;
    m_TimerDelle.start(1000);
    m_Wrapper.KnopfDrehen(nDetents);
    update();
}

void TDlgKavPreview::mousePressEvent(QMouseEvent* e)
{
    WinQt::Schuetzen([&] {
        const QPoint pt = Ungezoomt(e->position());
        // After the press is taken, the window the preview belongs to becomes the active one.
        const auto Aktivieren = [this] {
            if (QWidget* p = Hauptfenster())
                p->activateWindow();
        };
        // The middle button pushes the knob wherever the mouse is and leaves m_nElement alone, so
        // it does not disturb a drag with the left button.
        if (e->button() == Qt::MiddleButton)
        {
            m_Wrapper.KnopfDruecken();
            m_bMitteGedrueckt = true;
            update();
            return Aktivieren();
        }
        if (e->button() != Qt::LeftButton)
            return;
        m_nElement = ElementAn(pt);
        // Global coordinates, because the window itself moves or resizes under the mouse during a
        // drag. Moves are computed from this start, not step by step, so rounding does not add up.
        m_ptDruck = e->globalPosition().toPoint();
        m_rcDruck = geometry();
        // TasteAn leaves the flag untouched off the keys, so the value of an earlier press has to
        // be cleared.
        m_bLEDTeil = false;
        TasteAn(pt, &m_bLEDTeil);
        if (m_nElement == elKnopfDruck)
            m_Wrapper.KnopfDruecken();
        else if (m_nElement == elKnopfRing)
        {
            // y is subtracted the other way round because screen y grows downwards; angles then
            // grow anticlockwise.
            m_dWinkel = std::atan2(ptKnopf.y() - pt.y(), pt.x() - ptKnopf.x());
            m_bDelle = true;
        }
        update();
        Aktivieren();
    });
}

void TDlgKavPreview::mouseMoveEvent(QMouseEvent* e)
{
    WinQt::Schuetzen([&] {
        const QPoint pt = Ungezoomt(e->position());
        if (m_nElement == elKein && e->buttons() == Qt::NoButton)
            setCursor(ZeigerAn(pt));
        if (m_nElement == elKnopfRing)
        {
            const double dNeu = std::atan2(ptKnopf.y() - pt.y(), pt.x() - ptKnopf.x());
            // The angle jumps from pi to -pi at the left of the knob. Going from 168 to -168
            // degrees gives -14 - 14 = -28 detents, which the correction turns into the true +2.
            // It relies on less than half a turn between two events.
            int n = Detents(dNeu) - Detents(m_dWinkel);
            if (n > 15)
                n -= 30;
            else if (n < -15)
                n += 30;
            m_dWinkel = dNeu;
            if (n != 0)
                Drehen(n);
        }
        else if (m_nElement >= elEcke && m_nElement < elEcke + 4)
        {
            const QPoint d = e->globalPosition().toPoint() - m_ptDruck;
            // Bit 0 of the corner number means right and bit 1 means bottom, as ElementAn composes
            // it.
            const bool bRechts = (m_nElement - elEcke) & 1, bUnten = (m_nElement - elEcke) & 2;
            const int w = m_rcDruck.width() + (bRechts ? d.x() : -d.x()), h = m_rcDruck.height() + (bUnten ? d.y() : -d.y());
            // The direction that asks for more zoom wins. From 420 x 680, pulling the bottom right
            // corner by (84, 34) gives 504 and 714, that is 1200 and 1050, so the zoom becomes
            // 1200. The minimum also catches negative sizes after a drag past the opposite corner.
            const int nZoom = ZoomEinrasten(std::max({w * 1000 / nBreite, h * 1000 / nHoehe, nZoomMin}));
            // Set directly instead of through GroesseSetzen, whose centring would work against the
            // line below that keeps the opposite corner in place.
            m_nZoom = nZoom;
            Formen();
            const QSize sz = size();
            move(bRechts ? m_rcDruck.left() : m_rcDruck.right() + 1 - sz.width(), bUnten ? m_rcDruck.top() : m_rcDruck.bottom() + 1 - sz.height());
            update();
        }
        else if (m_nElement == elVerschieben)
            move(m_rcDruck.topLeft() + e->globalPosition().toPoint() - m_ptDruck);
    });
}

void TDlgKavPreview::mouseReleaseEvent(QMouseEvent* e)
{
    WinQt::Schuetzen([&] {
        const QPoint pt = Ungezoomt(e->position());
        if (e->button() == Qt::MiddleButton)
        {
            m_Wrapper.KnopfLoslassen();
            m_bMitteGedrueckt = false;
            update();
        }
        // No menu opens while the left button still holds an element.
        if (e->button() == Qt::RightButton && m_nElement == elKein)
        {
            if (auto pMenue = KontextMenue(pt, e->modifiers() & Qt::ShiftModifier))
                pMenue->exec(e->globalPosition().toPoint());
            return;
        }
        if (e->button() != Qt::LeftButton)
            return;
        // Cleared before anything is emitted, so a slot that repaints or opens a dialog no longer
        // finds a pressed element.
        const int nElement = std::exchange(m_nElement, elKein);
        if (nElement >= 1 && nElement <= 8 && TasteAn(pt) != 0)
        {
            // The number is that of the key under the release point, while m_bLEDTeil was decided
            // at the press. A release off the keys emits nothing.
            const int n = TasteAn(pt);
            if (m_bLEDTeil)
                emit LEDClicked(n);
            else
                emit ButtonClicked(n);
        }
        else if (nElement == elKnopfDruck)
            m_Wrapper.KnopfLoslassen();
        else if (nElement == elAnzeige && ElementAn(pt) == elAnzeige)
            emit LineClicked(m_Wrapper.LineAtRow(pt.y() < rcPunkte.top() ? -1 : (pt.y() - rcPunkte.top()) / 2));
        else if (nElement == elKnopfRing)
            m_TimerDelle.start(1000);
        // The cursor was frozen while the button was held and is now matched to the point reached.
        setCursor(ZeigerAn(pt));
        update();
    });
}

void TDlgKavPreview::wheelEvent(QWheelEvent* e)
{
    WinQt::Schuetzen([&] {
        // One wheel notch is 120 units; finer devices send less, so the remainder is carried over.
        // Three events of 50 give one detent and leave 30. Division truncates towards zero, so
        // -150 gives -1 and leaves -30.
        m_nRadRest += e->angleDelta().y();
        const int n = m_nRadRest / 120;
        m_nRadRest -= 120 * n;
        if (n == 0)
            return;
        // Turns the marker by the same 12 degrees per detent that the knob is turned by.
        m_dWinkel += n * dZweiPi / 30;
        Drehen(n);
    });
}

// --- context menu -----------------------------------------------------------------------------------

std::unique_ptr<QMenu> TDlgKavPreview::KontextMenue(QPoint pt, bool bShift)
{
    // Shift opens the menu even when the host has disabled it, but then without the configure
    // entries.
    if (!m_bKontextMenue && !bShift)
        return nullptr;
    auto pMenue = std::make_unique<QMenu>(this);
    QMenu* m = pMenue.get();
    if (m_bKontextMenue)
    {
        const int nElement = ElementAn(pt);
        if (nElement >= 1 && nElement <= 8)
        {
            // The element is captured by value, because the mouse has moved on to the menu by the
            // time the entry is chosen.
            m->addAction(Tr("Configure button"), this, WinQt::Geschuetzt([this, nElement] { emit ButtonClicked(nElement); }));
            m->addAction(Tr("Configure LED"), this, WinQt::Geschuetzt([this, nElement] { emit LEDClicked(nElement); }));
            m->addSeparator();
        }
        else if (nElement == elKnopfDruck || nElement == elKnopfRing)
        {
            m->addAction(Tr("Configure knob"), this, WinQt::Geschuetzt([this] { emit ButtonClicked(0); }));
            m->addSeparator();
        }
    }
    m->addAction(Tr("Copy display snapshot"), this, WinQt::Geschuetzt([this] { QApplication::clipboard()->setImage(Anzeigebild()); }));
    m->addAction(Tr("Copy preview snapshot"), this, WinQt::Geschuetzt([this] { QApplication::clipboard()->setImage(Fensterbild()); }));
    m->addSeparator();
    m->addAction(Tr("Copy background image"), this, WinQt::Geschuetzt([this] { QApplication::clipboard()->setImage(m_Wrapper.GetBackgroundImage()); }));
    QAction* pEinfuegen = m->addAction(Tr("Paste background image"), this, WinQt::Geschuetzt([this] {
        // The clipboard is read again here, since its content may have changed after the entry was
        // enabled; hence the null test.
        const QImage img = TDlgBitmapEditor::ZwischenablageBild(QApplication::clipboard()->mimeData());
        if (img.isNull())
            return;
        m_Wrapper.SetBackgroundImage(img);
        update();
    }));
    pEinfuegen->setEnabled(TDlgBitmapEditor::ZwischenablageHatBild(QApplication::clipboard()->mimeData()));
    if (bShift)
    {
        m->addSeparator();
        if (m_bKontextMenue)
            m->addAction(Tr("Restore Zarn test"), this, WinQt::Geschuetzt([this] {
                // The preview part 0 written anew: the editors get its start image and its font.
                m_Wrapper.Demonstrationsdaten();
                TeilGeschrieben(0, -1);
                update();
            }));
        m->addAction(Tr("Show Qt version"), this, WinQt::Geschuetzt([this] { QMessageBox::aboutQt(this); }));
    }
    return pMenue;
}

// --- painting ----------------------------------------------------------------------------------------

QImage TDlgKavPreview::Fensterbild() const
{
    QImage img(nBreite, nHoehe, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const int nHoeheKoerper = m_bBroken ? rcTasten.top() - 20 : nHoehe;
    // Body and glass.
    p.setPen(QPen(QColor(150, 150, 150), 2));
    p.setBrush(QColor(228, 228, 224));
    p.drawRoundedRect(QRectF(1, 1, nBreite - 2, nHoeheKoerper - 2), 24, 24);
    const auto& e = m_Wrapper.Core().Engine();
    // With the override bit set the value given by the host is shown, otherwise the engine's own.
    // Symbols and digit below follow the same pattern.
    const bool bLicht = (m_nOverride & OVERRIDE_BACKLIGHT) ? m_bBeleuchtung : e.Beleuchtung();
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(bLicht ? m_clrAnzeige : QColor(180, 190, 176));
    p.drawRoundedRect(rcGlas, 6, 6);
    QImage Punkte(266, 96, QImage::Format_ARGB32);
    // A zero pixel is fully transparent, so the glass colour painted before shows between the
    // dots.
    Punkte.fill(0);
    m_Wrapper.DisplayBild(Punkte, m_nKontrastAn, m_nKontrastAus);
    p.drawImage(rcPunkte.topLeft(), Punkte);

    const auto Segment = [&](const QRect& rc, bool bAn) {
        p.setPen(Qt::NoPen);
        // Elements that are off are still drawn, at the alpha m_nKontrastAus, as a faint shadow
        // like on a real LCD.
        p.setBrush(QColor(0, 0, 0, bAn ? m_nKontrastAn : m_nKontrastAus));
        p.drawRect(rc);
    };
    const int nSymbole = (m_nOverride & OVERRIDE_SYMBOLS) ? m_nSymbole : m_Wrapper.Symbole();
    for (int i = 0; i < 18; ++i)
        Segment(SymbolRechteck(i), (nSymbole >> i) & 1);
    const int nSegmente = (m_nOverride & OVERRIDE_7SEGMENT) ? SiebenSegmentMuster(m_n7Segment) : m_Wrapper.SiebenSegment();
    for (int i = 0; i < 7; ++i)
        Segment(arcSegment[i].translated(ptZiffer), (nSegmente >> i) & 1);
    if (m_bBroken)
        return img;

    // Knob with its ring and the dent marker.
    const int r = nKnopfBild / 2;
    p.setPen(QPen((m_nLEDs & LED_KNOB) ? m_clrLED : QColor(120, 120, 120), 6));
    // Pressed while the knob push is held, by the left button on the push area or the middle one.
    p.setBrush(m_nElement == elKnopfDruck || m_bMitteGedrueckt ? QColor(170, 170, 170) : QColor(200, 200, 200));
    p.drawEllipse(ptKnopf, r, r);
    if (m_bDelle)
    {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        // The sine is subtracted because angles grow anticlockwise while y grows downwards. At
        // radius 34 the marker lies in the ring, just outside the push area.
        p.drawEllipse(QPointF(ptKnopf.x() + 34 * std::cos(m_dWinkel), ptKnopf.y() - 34 * std::sin(m_dWinkel)), 5, 5);
    }
    // Key plates, keys and LEDs.
    int nZeile = 0, nPlatte = 0;
    // The plate loop has to count plates and rows exactly as TasteAn does, or a click would report
    // another key than the one drawn as pressed.
    for (const int d : m_aPlatten)
    {
        const QRect rc(rcTasten.left(), rcTasten.top() + nZeile * nZeilenHoehe + 2, rcTasten.width(), d * nZeilenHoehe - 4);
        p.setPen(QPen(QColor(140, 140, 140), 2));
        p.setBrush(QColor(242, 242, 240));
        p.drawRoundedRect(rc, 8, 8);
        for (int z = nZeile; z < nZeile + d; ++z)
            for (int s = 0; s < 2; ++s)
            {
                // Zero-based, while m_nElement and the signals count from 1. With logical
                // addressing both rows of a two-row plate get the same n, so they light up and
                // appear pressed together.
                const int n = m_bLogisch ? 2 * nPlatte + s : 2 * z + s;
                const bool bGedrueckt = m_nElement == n + 1;
                const int y = rcTasten.top() + z * nZeilenHoehe + nZeilenHoehe / 2;
                const QRect rcLED = s == 0 ? QRect(216, y - 4, 8, 8) : QRect(353, y - 4, 8, 8);
                p.setPen(Qt::NoPen);
                // A press on the LED part presses that part alone, else the whole key.
                const QRect rcTaste = s == 0 ? QRect(196, y - 20, 28, 40) : QRect(353, y - 20, 28, 40);
                const QRect rcLEDTeil = s == 0 ? QRect(216, y - 20, 8, 40) : QRect(353, y - 20, 8, 40);
                const QColor clrGedrueckt(200, 200, 196);
                p.setBrush(bGedrueckt && !m_bLEDTeil ? clrGedrueckt : QColor(232, 232, 228));
                p.drawRect(rcTaste);
                if (bGedrueckt && m_bLEDTeil)
                {
                    p.setBrush(clrGedrueckt);
                    p.drawRect(rcLEDTeil);
                }
                p.setBrush((m_nLEDs >> n) & 1 ? m_clrLED : QColor(160, 160, 150));
                p.drawEllipse(rcLED);
            }
        nZeile += d, ++nPlatte;
    }
    return img;
}

void TDlgKavPreview::paintEvent(QPaintEvent*)
{
    WinQt::Schuetzen([&] {
        QPainter p(this);
        const QImage img = Fensterbild();
        if (m_nZoom == 1000)
            p.drawImage(0, 0, img);
        else if (m_nZoom < 1000 && m_nZoom != 500)
            p.drawImage(0, 0, img.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        else
            p.drawImage(rect(), img);
    });
}

} // namespace RbgPreviewX
