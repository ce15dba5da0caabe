// BmpMimeDaten: clipboard data that offers a picture as "image/bmp" only, as other programs put it
// there (no picture of Qt's own beside it).
#pragma once

#include <QBuffer>
#include <QImage>
#include <QMimeData>

namespace RbgPreviewTest {

// New data for QClipboard::setMimeData, which takes it over.
inline QMimeData* BmpMimeDaten(const QImage& img)
{
    QByteArray a;
    QBuffer Puffer(&a);
    Puffer.open(QIODevice::WriteOnly);
    img.save(&Puffer, "BMP");
    auto* pDaten = new QMimeData;
    pDaten->setData("image/bmp", a);
    return pDaten;
}

} // namespace RbgPreviewTest
