// Golden pictures: a picture compared with Tests/data/<name> by its pixels (size, then each pixel's
// colour), not by the PNG's bytes, which also carry the encoder's choices and a one-bit row's padding
// bits. On a mismatch the actual picture is written to build/screenshots for a reviewer.
#pragma once

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QString>

#include <filesystem>
#include <string>

namespace RbgPreviewTest {

inline bool GleicheBildpunkte(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

// The actual picture goes through its PNG file first: a picture with partly transparent pixels in
// memory (premultiplied colours) compares as the file holds it.
inline void VergleicheMitGolden(const QImage& Bild, const std::string& sName)
{
    QByteArray aPng;
    QBuffer Puffer(&aPng);
    Puffer.open(QIODevice::WriteOnly);
    Bild.save(&Puffer, "PNG");
    const QImage img = QImage::fromData(aPng, "PNG");
    const QImage Soll(QString::fromStdString(std::string(KAV_TEST_DATA_DIR) + "/" + sName));
    if (GleicheBildpunkte(img, Soll))
        return;
    std::filesystem::create_directories(KAV_SCREENSHOT_DIR);
    const std::string sIst = std::string(KAV_SCREENSHOT_DIR) + "/" + sName;
    img.save(QString::fromStdString(sIst), "PNG");
    ADD_FAILURE() << sName << " differs from the golden picture; the actual one is " << sIst;
}

} // namespace RbgPreviewTest
