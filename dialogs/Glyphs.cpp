#include "dialogs/Glyphs.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace {
constexpr int kSize = 16;

enum class Glyph { Find, Clear };

// Draws the glyph at paint time in the owner's button text colour.
class GlyphEngine : public QIconEngine {
public:
    GlyphEngine(Glyph glyph, const QWidget* owner) : glyph_(glyph), owner_(owner) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const QPalette palette = owner_ ? owner_->palette() : QGuiApplication::palette();
        const QPalette::ColorGroup group = mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Normal;
        const QColor colour = palette.color(group, QPalette::ButtonText);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.topLeft());
        painter->scale(rect.width() / qreal(kSize), rect.height() / qreal(kSize));
        painter->setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter->setBrush(Qt::NoBrush);
        if (glyph_ == Glyph::Find) {
            painter->drawEllipse(QRectF(2.5, 2.5, 7.5, 7.5));
            painter->setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::RoundCap));
            painter->drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
        } else {
            painter->drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
            painter->drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
        }
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        {
            QPainter p(&pixmap);
            paint(&p, QRect(QPoint(0, 0), pixmap.size()), mode, state);
        }
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size.boundedTo(QSize(kSize, kSize)); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(kSize, kSize)}; }
    QString key() const override { return QStringLiteral("ModuleGlyph"); }
    QIconEngine* clone() const override { return new GlyphEngine(*this); }

private:
    Glyph glyph_;
    QPointer<const QWidget> owner_;
};
}  // namespace

namespace glyphs {

QIcon find(const QWidget* owner) { return QIcon(new GlyphEngine(Glyph::Find, owner)); }

QIcon clear(const QWidget* owner) { return QIcon(new GlyphEngine(Glyph::Clear, owner)); }

}  // namespace glyphs
