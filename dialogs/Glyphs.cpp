/*
 * Draws two small icons at run time: each function paints its strokes on a fresh transparent
 * pixmap prepared by canvas() and wraps the result in a QIcon.
 */
#include "dialogs/Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
constexpr int kSize = 16;

QPixmap canvas(QPainter& p, QPixmap& pixmap) {
    // A new pixmap holds undefined pixels, so it is cleared before painting starts.
    pixmap.fill(Qt::transparent);
    p.begin(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.6, Qt::SolidLine, Qt::RoundCap));
    return pixmap;
}
}  // namespace

namespace glyphs {

QIcon find() {
    QPixmap pixmap(kSize, kSize);
    QPainter p;
    canvas(p, pixmap);
    p.drawEllipse(QRectF(2.5, 2.5, 7.5, 7.5));
    p.setPen(QPen(QColor(60, 60, 60), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    // Painting must end before the pixmap is copied into the icon.
    p.end();
    return QIcon(pixmap);
}

QIcon clear() {
    QPixmap pixmap(kSize, kSize);
    QPainter p;
    canvas(p, pixmap);
    p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
    p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    p.end();
    return QIcon(pixmap);
}

}  // namespace glyphs
