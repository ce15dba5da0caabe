// Punktbild: how the preview reads dots from a picture and makes its two-colour pictures.
#pragma once

#include <QImage>

namespace RbgPreviewX {

// Dark: the grey value (11 R + 16 G + 5 B) / 32 is below 128.
inline bool IstDunkel(QRgb c)
{
    return (11 * qRed(c) + 16 * qGreen(c) + 5 * qBlue(c)) / 32 < 128;
}

// The character-set control's own glyph pictures carry the dot colours in the two entries of their
// colour tables, whatever their brightness; such a picture is marked by this text key, which copies
// of it keep.
inline const char* const sGlyphTabelle = "RbgPreviewX.Glyphtabelle";

inline void AlsGlyphTabelleMarkieren(QImage& img)
{
    img.setText(sGlyphTabelle, "1");
}

inline bool IstGlyphTabelle(const QImage& img)
{
    return img.colorCount() == 2 && img.text(sGlyphTabelle) == "1";
}

// A set dot: in the control's own glyph pictures index 1; in every other picture (files, the
// clipboard, the host's pictures, with a colour table or without) a dark dot by its grey value.
inline bool PunktGesetzt(const QImage& img, int x, int y)
{
    if (IstGlyphTabelle(img))
        return img.pixelIndex(x, y) == 1;
    return IstDunkel(img.pixel(x, y));
}

// A clear picture with index 0 white and index 1 black.
inline QImage ZweiFarbenBild(int nBreite, int nHoehe, QImage::Format eFormat = QImage::Format_Indexed8)
{
    QImage img(nBreite, nHoehe, eFormat);
    img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    img.fill(0);
    return img;
}

} // namespace RbgPreviewX
