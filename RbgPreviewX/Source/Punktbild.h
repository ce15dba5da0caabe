// Punktbild: how the preview reads dots from a picture and makes its two-colour pictures.
#pragma once

#include <QImage>

namespace RbgPreviewX {

// Dark: the grey value (11 R + 16 G + 5 B) / 32 is below 128.
inline bool IstDunkel(QRgb c)
{
    return (11 * qRed(c) + 16 * qGreen(c) + 5 * qBlue(c)) / 32 < 128;
}

// A set dot: a picture with a colour table counts by its index (1 a set dot), so dot colours of
// any brightness read right; any other picture by its grey value.
inline bool PunktGesetzt(const QImage& img, int x, int y)
{
    if (img.format() == QImage::Format_Indexed8 || img.format() == QImage::Format_Mono || img.format() == QImage::Format_MonoLSB)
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
