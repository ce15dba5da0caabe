#include "TGlyphen.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace KavFenster {

QIcon TGlyphen::Icon(int nIndex)
{
    if (nIndex < 0)
        return QIcon();
    static QHash<int, QIcon> cache;
    if (auto it = cache.find(nIndex); it != cache.end())
        return *it;
    QPixmap Bild(nGroesse, nGroesse);
    Bild.fill(Qt::transparent);
    QPainter p(&Bild);
    p.setRenderHint(QPainter::Antialiasing);
    // A hue per index, so that neighbouring kinds differ at a glance.
    const QColor Farbe = QColor::fromHsv((nIndex * 47) % 360, 150, 210);
    p.setBrush(Farbe);
    p.setPen(Farbe.darker(160));
    p.drawRoundedRect(QRectF(1.5, 1.5, nGroesse - 3, nGroesse - 3), 3, 3);
    QFont Schrift = p.font();
    Schrift.setPixelSize(nIndex < 100 ? 9 : 7);
    Schrift.setBold(true);
    p.setFont(Schrift);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, nGroesse, nGroesse), Qt::AlignCenter, QString::number(nIndex));
    p.end();
    return cache[nIndex] = QIcon(Bild);
}

std::vector<std::uint32_t> TGlyphen::Pixel(int nIndex)
{
    std::vector<std::uint32_t> lst;
    if (nIndex < 0)
        return lst;
    const QImage Bild = Icon(nIndex).pixmap(nGroesse, nGroesse).toImage().convertToFormat(QImage::Format_ARGB32);
    if (Bild.width() != nGroesse || Bild.height() != nGroesse)
        return lst;
    lst.reserve(static_cast<std::size_t>(nGroesse) * nGroesse);
    for (int y = 0; y < nGroesse; ++y)
    {
        const auto* pZeile = reinterpret_cast<const QRgb*>(Bild.constScanLine(y));
        lst.insert(lst.end(), pZeile, pZeile + nGroesse);
    }
    return lst;
}

} // namespace KavFenster
