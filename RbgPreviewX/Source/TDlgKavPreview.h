// TDlgKavPreview: the panel preview window - a frameless, panel-shaped window with the display,
// symbols, 7-segment digit, knob, keys and LEDs, drawn at a zoom; owns the embedded wrapper and turns
// mouse input into knob input and into the click signals.
//
// Unzoomed panel coordinates are window point x 1000 / zoom. Every picture is drawn by the window
// itself into an unzoomed window picture, which is then drawn at the zoom.
#pragma once

#include "TEmbeddedWrapper.h"
#include "WindowPos.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <memory>

class QMenu;
class QTranslator;

namespace RbgPreviewX {
class TDlgBitmapEditor;
class TDlgCharacterSet;
}

#include <vector>

namespace RbgPreviewX {

class TDlgKavPreview : public QWidget
{
    Q_OBJECT
public:
    enum eOverride { OVERRIDE_CONTRAST = 1, OVERRIDE_SYMBOLS = 2, OVERRIDE_7SEGMENT = 4, OVERRIDE_MATRIX = 8,
                     OVERRIDE_BACKLIGHT = 16, OVERRIDE_LEDS = 32, OVERRIDE_BEEPER = 64 };
    static constexpr int LED_KNOB = 256;
    // Elements under the mouse.
    enum eElement { elKein = 0, elKnopfDruck = 9, elKnopfRing = 10, elAnzeige = 11, elEcke = 16, elVerschieben = 20 };

    // Unzoomed geometry.
    static constexpr int nBreite = 420, nHoehe = 680;
    static constexpr QPoint ptKnopf{109, 287};
    static constexpr int nKnopfBild = 120;
    static inline const QRect rcGlas{48, 36, 324, 160};
    static inline const QRect rcPunkte{77, 52, 266, 96};
    static inline const QRect rcTasten{194, 372, 190, 273};

    explicit TDlgKavPreview(QWidget* pParent = nullptr, std::uint16_t wPasswort = RbgPreviewEngine::TEmbeddedCore::wStandardPasswort,
                            std::unique_ptr<IPiepserAusgabe> pAusgabe = nullptr);
    ~TDlgKavPreview() override;

    TEmbeddedWrapper& Wrapper() { return m_Wrapper; }

    // Key arrangement: the plate sizes (rows, from the top) and the value read back.
    static std::vector<int> Platten(int iType);
    static int NormierteAnordnung(int iType);
    // The zoom of a corner drag: at least 250, snapped to 501, 1000, 1500, 2000 within 50.
    static int ZoomEinrasten(int nZoom);
    // Segments (bit 0 a ... bit 6 g) of the hexadecimal digit n, 0 for other values.
    static int SiebenSegmentMuster(int n);
    static constexpr int nZoomMin = 250, nZoomMax = 4000;

    // Shows or hides the window. Showing places it at the right edge of the available desktop area,
    // vertically centred, the first time when no position was set; afterwards moves it inside that
    // area when less than 12 pixels of it lie inside in width or height.
    void Zeigen(bool bShow);
    void Platzieren(int x, int y) { move(x, y), m_bPositioniert = true; }
    // SetWindowPos on the stand-in window: Z order (top-most or not, top, bottom), place, size.
    void Fensterlage(const WINDOWPOS& wp);
    // The zoom keeps the right (bottom) edge when it lay on the available area's right (bottom)
    // edge, else the centre; then the window is moved inside the available area.
    void SetPreviewSize(int nPerMille);
    int GetPreviewSize() const { return m_nZoom; }
    void ShowBroken(bool b);
    bool IsBroken() const { return m_bBroken; }
    void SetOverrideFlags(int n) { m_nOverride = n, update(); }
    int GetOverrideFlags() const { return m_nOverride; }
    void SetDisplayIllumination(bool b) { m_bBeleuchtung = b, update(); }
    bool IsDisplayIlluminated() const { return m_bBeleuchtung; }
    void SetSymbols(int n) { m_nSymbole = n, update(); }
    int GetSymbols() const { return m_nSymbole; }
    void Set7Segment(int n) { m_n7Segment = n, update(); }
    int Get7Segment() const { return m_n7Segment; }
    void SetLEDs(int n) { m_nLEDs = n, update(); }
    int GetLEDs() const { return m_nLEDs; }
    void SetButtonConfig(int iType) { m_aPlatten = Platten(iType), m_nAnordnung = NormierteAnordnung(iType), update(); }
    int GetButtonConfig() const { return m_nAnordnung; }
    void SetLogicalButtonAdressing(bool b) { m_bLogisch = b, update(); }
    bool HasLogicalButtonAdressing() const { return m_bLogisch; }
    void SetContrastRatio(int nAn, int nAus);
    void GetContrastRatio(int& nAn, int& nAus) const { nAn = m_nKontrastAn, nAus = m_nKontrastAus; }
    void SetDisplayIlluminationColor(const QColor& c) { m_clrAnzeige = c, update(); }
    QColor GetDisplayIlluminationColor() const { return m_clrAnzeige; }
    void SetLEDIlluminationColor(const QColor& c) { m_clrLED = c, update(); }
    QColor GetLEDIlluminationColor() const { return m_clrLED; }
    // The window's language ("de", "en", "fr", ...): Qt's own texts from "qt_" + language and the
    // control's texts from "vexaRBG_" + language in the folder (empty: the program's folder +
    // "/RbgPreviewX"). A file that cannot be loaded: German and French take the built-in translation
    // (Qt's from its installation, ours from the library's resources), others stay English. The
    // caption follows. True when both translations are loaded.
    bool SetLanguage(const QString& strPath, const QString& sSprache);
    void EnableContextMenu(bool b) { m_bKontextMenue = b; }
    bool IsContextMenuEnabled() const { return m_bKontextMenue; }
    // The key number of a point (1-8, 0 for none) and whether it lies on the key's LED part.
    int TasteAn(QPoint ptUngezoomt, bool* pLED = nullptr) const;
    int ElementAn(QPoint ptUngezoomt) const;
    // The mouse cursor over an unzoomed point without a pressed button: a pointing hand over the
    // keys and the knob's push area, an arrow over the keys' LED parts and the display, the rotate
    // cursor over the knob ring, size cursors over the corners, the move cursor elsewhere.
    QCursor ZeigerAn(QPoint ptUngezoomt) const;

    // The right-click menu for an unzoomed point: the configure entries (context menu enabled),
    // the snapshot and background entries, and with Shift the test entries. Null when it has none.
    std::unique_ptr<QMenu> KontextMenue(QPoint ptUngezoomt, bool bShift);

    // The whole unzoomed window picture and its display area.
    QImage Fensterbild() const;
    QImage Anzeigebild() const { return Fensterbild().copy(rcGlas); }
    // The outline of the panel (or of the broken-off upper part), unzoomed: set where the window is.
    QImage Maskenbild() const;
    // The stand-in window that stands for this window in window calls (its id fits an int).
    HWND StandInWindow() const { return m_hStandIn; }

    // The editors: the start image's (shown with the current start image) and the character-set
    // window (shown with all 256 glyphs). Their colours are read from the start image's editor and
    // set on both.
    void ShowImageEditor(bool bShow);
    bool IsImageEditorVisible() const;
    bool IsImageEditorDirty() const;
    void ShowCharacterSet(bool bShow);
    bool IsCharacterSetVisible() const;
    bool IsCharacterEditorDirty() const;
    void SetEditorBackgroundColor(const QColor& c);
    QColor GetEditorBackgroundColor() const;
    void SetEditorPixelOffColor(const QColor& c);
    QColor GetEditorPixelOffColor() const;
    void SetEditorPixelOnColor(const QColor& c);
    QColor GetEditorPixelOnColor() const;
    // After a part was written: parts 0, 5 and 28 reach the start image's editor, parts 0, 4 and 29
    // the character-set window (29 with iOff one glyph, else all).
    void TeilGeschrieben(int ePart, int iOff);
    TDlgBitmapEditor& BildEditor() { return *m_pBildEditor; }
    TDlgCharacterSet& Zeichensatz() { return *m_pZeichensatz; }

signals:
    void ButtonClicked(int iButton);
    void LEDClicked(int iButton);
    void LineClicked(int iLine);
    void BackgroundImageChanged();
    void CharacterImageChanged(int nCode);

public slots:
    void OnUpdateDisplay() { update(); }
    void OnTimerDent();
    void OnBackgroundImageChanged(const QImage& img);
    void OnCharacterImageChanged(int nCode, const QImage& img);
    // The window the preview belongs to: the shown top-level window among the ancestors, else the
    // application's main window (the host's, which creates the control without a parent).
    QWidget* Hauptfenster() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool event(QEvent* e) override;

private:
    QPoint Ungezoomt(QPointF pt) const;
    int Detents(double dWinkel) const;
    void Drehen(int nDetents);
    void GroesseSetzen(int nZoom);
    // Installs the two translators (in the application when there is one).
    void Uebersetzen(std::unique_ptr<QTranslator> pQt, std::unique_ptr<QTranslator> pEigen);
    // Window size and shape at the current zoom.
    void Formen();
    // Makes the application's main window the native window's transient parent.
    void AnHauptfensterBinden();

    TEmbeddedWrapper m_Wrapper;
    // Qt's own texts and the control's; each language replaces them.
    std::unique_ptr<QTranslator> m_pUebersetzungQt, m_pUebersetzung;
    bool m_bNativesFenster = false;
    HWND m_hStandIn = nullptr;
    TDlgBitmapEditor* m_pBildEditor;
    TDlgCharacterSet* m_pZeichensatz;
    int m_nZoom = 501;
    bool m_bPositioniert = false;
    bool m_bBroken = false;
    int m_nOverride = 0;
    bool m_bBeleuchtung = false;
    int m_nSymbole = -1;
    int m_n7Segment = -2;
    int m_nLEDs = 0;
    int m_nAnordnung = 1111;
    std::vector<int> m_aPlatten{1, 1, 1, 1};
    bool m_bLogisch = true;
    int m_nKontrastAn = 240, m_nKontrastAus = 3;
    QColor m_clrAnzeige{243, 255, 242};
    QColor m_clrLED{255, 179, 73};
    bool m_bKontextMenue = true;
public:
    double KnopfWinkel() const { return m_dWinkel; }
private:

    int m_nElement = elKein;
    bool m_bLEDTeil = false;
    bool m_bMitteGedrueckt = false; // the middle button holds the knob push
    QCursor m_DrehZeiger;            // the rotate cursor of the knob ring
    QPoint m_ptDruck;
    QRect m_rcDruck;
    double m_dWinkel = 0;
    int m_nRadRest = 0;
    bool m_bDelle = false;
    QTimer m_TimerDelle;
};

} // namespace RbgPreviewX
