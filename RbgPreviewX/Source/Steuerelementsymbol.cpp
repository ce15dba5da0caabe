/*
 * Paints simple shapes onto a transparent 32 x 32 pixmap and returns it as an icon.
 */
#include "Steuerelementsymbol.h"

#include <QPainter>
#include <QPixmap>

namespace RbgPreviewX {

QIcon Steuerelementsymbol()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(228, 228, 224));
    // Half-pixel coordinates put the one-pixel pen on pixel centres, which keeps straight edges
    // sharp under antialiasing.
    p.drawRoundedRect(QRectF(5.5, 0.5, 21, 31), 3, 3);
    p.setBrush(QColor(243, 255, 242));
    p.drawRect(QRectF(8.5, 3.5, 15, 9));
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QPointF(12, 20), 3.5, 3.5);
    p.setBrush(QColor(255, 179, 73));
    p.drawRect(QRectF(19.5, 17.5, 4, 6));
    p.end();
    return QIcon(pm);
}

} // namespace RbgPreviewX
