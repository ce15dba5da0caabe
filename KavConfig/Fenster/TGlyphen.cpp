#include "TGlyphen.h"

#include <QColor>
#include <QFont>
#include <QHash>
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

} // namespace KavFenster
