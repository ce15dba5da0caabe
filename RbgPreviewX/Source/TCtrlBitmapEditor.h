// TCtrlBitmapEditor: a scrollable, zoomable canvas for a one-bit picture - the dots shown enlarged,
// set, cleared or inverted with the mouse, with an undo history of at most 200 pictures.
//
// The zoom in percent is the factor (screen pixels per dot) x 50. A stroke runs from a left-button
// press to its release and pushes one history entry; so do SetImage (the first entry), PasteImage
// and Undo/Redo move within it. ModeChanged follows every change of the history or its position.
#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QScrollBar>

#include <vector>

namespace RbgPreviewX {

class TCtrlBitmapEditor : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int nVerlaufMax = 200;
    static constexpr int nWerkzeugFreihand = 2;

    explicit TCtrlBitmapEditor(QWidget* pParent = nullptr);

    // The picture reduced to one bit per dot (dark dots set); restarts the history, not dirty.
    void SetImage(const QImage& img);
    // The picture as QImage::Format_Mono, index 0 white, index 1 black (a set dot).
    QImage GetImage() const { return m_Bild; }
    // Copies the picture's top-left part onto the current one at (0, 0); the size stays.
    void PasteImage(const QImage& img);

    void SetZoom(int nProzent);
    int GetZoom() const { return m_nFaktor * 50; }
    // A stroke changed dots since the last SetImage, and the canvas is visible.
    bool IsDirty() const { return m_bDirty && isVisible(); }
    bool CanUndo() const { return m_iVerlauf > 0; }
    bool CanRedo() const { return m_iVerlauf + 1 < int(m_aVerlauf.size()); }
    int VerlaufAnzahl() const { return int(m_aVerlauf.size()); }
    int GetPixelMode() const { return m_nPixelModus; }
    int GetDrawingTool() const { return m_nWerkzeug; }

    void SetBackgroundColor(const QColor& c) { Farbe(m_clrHintergrund, c); }
    QColor GetBackgroundColor() const { return m_clrHintergrund; }
    void SetPixelOffColor(const QColor& c) { Farbe(m_clrAus, c); }
    QColor GetPixelOffColor() const { return m_clrAus; }
    void SetPixelOnColor(const QColor& c) { Farbe(m_clrAn, c); }
    QColor GetPixelOnColor() const { return m_clrAn; }

    // The picture's top-left corner in viewport coordinates.
    QPoint BildUrsprung() const { return m_ptVersatz - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()); }

public slots:
    // 0 clear, 1 set, 2 invert; other values are ignored.
    void SetPixelMode(int nModus);
    // Only the freehand tool (2) exists; any other number leaves no tool and says so.
    void SetDrawingTool(int nWerkzeug);
    void Undo();
    void Redo();

signals:
    void ModeChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void Farbe(QColor& clr, const QColor& c);
    void Merken();
    void Einpassen();
    void Zeichnen(QPoint ptViewport);

    QImage m_Bild;
    int m_nFaktor = 20;
    QPoint m_ptVersatz;
    int m_nPixelModus = 1;
    int m_nWerkzeug = nWerkzeugFreihand;
    std::vector<QImage> m_aVerlauf;
    int m_iVerlauf = -1;
    bool m_bZeichnet = false;
    QPoint m_ptLetzter{-1, -1};
    bool m_bDirty = false;
    QColor m_clrHintergrund{0xE0, 0xFF, 0xC0}, m_clrAus{0xD0, 0xF0, 0xB0}, m_clrAn{0x10, 0x20, 0x08};
};

} // namespace RbgPreviewX
