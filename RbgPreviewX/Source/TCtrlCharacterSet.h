// TCtrlCharacterSet: the panel's display font as a table of 16 x 16 cells, each glyph (6 x 10
// dots) drawn enlarged; a click on a cell opens the bitmap editor for that glyph.
//
// Glyphs cross the interface as 8-byte records in hex text (bytes 0-5 columns 0-5 rows 0-7, row 0
// in bit 7; bytes 6 and 7 rows 8 and 9, two bits a column from bit 7 down; bits 3-0 of byte 7
// unused); the whole font is 256 records, 2048 bytes. The edited code is 255 while no glyph is
// open (so 255 also stands for "none").
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFrame>
#include <QImage>

#include <array>
#include <cstdint>

namespace RbgPreviewX {

class TCharacterToolTip;
class TDlgBitmapEditor;

class TCtrlCharacterSet : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QColor clrBackground READ GetBackgroundColor WRITE SetBackgroundColor)
    Q_PROPERTY(QColor clrPixelOff READ GetPixelOffColor WRITE SetPixelOffColor)
    Q_PROPERTY(QColor clrPixelOn READ GetPixelOnColor WRITE SetPixelOnColor)
public:
    explicit TCtrlCharacterSet(QWidget* pParent = nullptr);
    ~TCtrlCharacterSet() override;

    QSize sizeHint() const override { return {324, 452}; }
    // The glyph scale of contents W x H: the smaller of ((W - 64) / 16) / 6 and ((H - 64) / 16) / 10.
    static int Skalierung(int W, int H);
    int Skalierung() const { return Skalierung(contentsRect().width(), contentsRect().height()); }
    // The code of the cell at a point of the widget, -1 outside the table; a cell's rectangle.
    int ZelleAn(QPoint pt) const;
    QRect Zellenrechteck(int c) const;
    int EditierterCode() const { return m_cEditiert; }
    TDlgBitmapEditor& Editor() { return *m_pEditor; }

public slots:
    void SetCharacterImage(uchar c, const QImage& img);
    QImage GetCharacterImage(uchar c) const { return m_aGlyphen[c].copy(); }
    // idx 0-255 one glyph from 8 bytes, -1 all from 2048; another index or length gives false.
    bool SetCharacterImageHexString(int idx, const QByteArray& sHex);
    QByteArray GetCharacterImageHexString(int idx) const;
    void ShowCharacterEditor(bool bShow);
    bool IsCharacterEditorVisible() const;
    bool IsCharacterEditorDirty() const;
    void SetBackgroundColor(const QColor& c);
    QColor GetBackgroundColor() const { return m_clrHintergrund; }
    void SetPixelOffColor(const QColor& c);
    QColor GetPixelOffColor() const { return m_clrAus; }
    void SetPixelOnColor(const QColor& c);
    QColor GetPixelOnColor() const { return m_clrAn; }

signals:
    void CharacterImageChanged(int c);
    void BitmapEditorClosed();

protected slots:
    void OnCharacterImageChanged(const QImage& img);
    void OnBitmapEditorClosed();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::array<std::uint8_t, 8> Datensatz(int c) const;
    void Farbtabelle(QImage& img) const;

    std::array<QImage, 256> m_aGlyphen;
    int m_iGedrueckt = -1;
    std::uint8_t m_cEditiert = 255;
    QColor m_clrHintergrund{0xE0, 0xFF, 0xC0}, m_clrAus{0xD0, 0xF0, 0xB0}, m_clrAn{0x10, 0x20, 0x08};
    TCharacterToolTip* m_pTipp;
    TDlgBitmapEditor* m_pEditor;
};

} // namespace RbgPreviewX
