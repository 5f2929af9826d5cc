#include "app/ModuleStyle.h"

#include <QApplication>
#include <QCommonStyle>
#include <QIconEngine>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

// Stands for one standard icon of the style and asks the style for it at the first use.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return loaded_ && icon_.isNull(); }
    QString key() const override { return QStringLiteral("DeferredStyleIcon"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon() {
        if (!loaded_) {
            loaded_ = true;
            if (style_) icon_ = style_->standardIcon(which_);
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    bool loaded_ = false;
    QIcon icon_;
};

// What a branch indicator's pixels depend on.
struct BranchLook {
    uint state;
    int direction, width, height;
    qint64 palette;
    qreal dpr, fontDpi;
    bool operator==(const BranchLook&) const = default;
};
size_t qHash(const BranchLook& k, size_t seed = 0) {
    return qHashMulti(seed, k.state, k.direction, k.width, k.height, k.palette, k.dpr, k.fontDpi);
}

class ModuleStyle : public QProxyStyle {
public:
    explicit ModuleStyle(QStyle* base)
        : QProxyStyle(base), fusion_(base && base->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // A tree asks for a branch indicator at every level of every row it paints (five a row in
        // a parameter level); Fusion draws one only for a row with children, but works out its
        // frame colours for every call first.
        if (fusion_ && element == PE_IndicatorBranch && option && !(option->state & State_Children)) return;
        if (fusion_ && element == PE_IndicatorBranch && option && drawCachedBranch(option, painter, widget)) return;
        // The panels of an item view's row: as with the row itself (drawControl).
        if (fusion_ && (element == PE_PanelItemViewItem || element == PE_PanelItemViewRow))
            if (const auto* common = qobject_cast<const QCommonStyle*>(baseStyle())) {
                common->QCommonStyle::drawPrimitive(element, option, painter, widget);
                return;
            }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // An item view's row: Fusion leaves it to the common style, but works out its frame and
        // shadow colours first, for every row painted.
        if (fusion_ && element == CE_ItemViewItem)
            if (const auto* common = qobject_cast<const QCommonStyle*>(baseStyle())) {
                common->QCommonStyle::drawControl(element, option, painter, widget);
                return;
            }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        if (!option && (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton))
            return QIcon(new DeferredIconEngine(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
    // A branch indicator of a row with children, drawn once per look (its state, direction,
    // size, palette, resolution) into a transparent pixmap, then copied: Fusion works out its
    // frame colours twice for every arrow (for the branch, then for the arrow), the most of a
    // row's branch. The copy is the same pixels: the arrow is itself a pixmap Fusion lays over
    // the row at whole pixels, and laid over nothing first it stays as it is. Only where the
    // painter draws at whole pixels; false elsewhere (the style's own way then).
    bool drawCachedBranch(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
        const QTransform& t = painter->deviceTransform();
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const bool wholePixels = t.type() <= QTransform::TxTranslate && t.dx() == qRound(t.dx()) &&
                                 t.dy() == qRound(t.dy()) && dpr == qRound(dpr);
        if (!wholePixels || option->rect.isEmpty() || painter->opacity() != 1.0 ||
            painter->compositionMode() != QPainter::CompositionMode_SourceOver)
            return false;
        const BranchLook key{uint(option->state), int(option->direction), option->rect.width(),
                             option->rect.height(), option->palette.cacheKey(), dpr, option->fontMetrics.fontDpi()};
        auto it = branches_.constFind(key);
        if (it == branches_.constEnd()) {
            if (branches_.size() >= 64) branches_.clear();  // a palette or size changed often: start over
            QPixmap pixmap(option->rect.size() * dpr);
            pixmap.setDevicePixelRatio(dpr);
            pixmap.fill(Qt::transparent);
            QStyleOption at = *option;
            at.rect.moveTopLeft(QPoint(0, 0));
            QPainter p(&pixmap);
            QProxyStyle::drawPrimitive(PE_IndicatorBranch, &at, &p, widget);
            p.end();
            it = branches_.insert(key, pixmap);
        }
        painter->drawPixmap(option->rect.topLeft(), *it);
        return true;
    }

    bool fusion_;  // the wrapped style is Fusion
    mutable QHash<BranchLook, QPixmap> branches_;
};

}  // namespace

void installModuleStyle() {
    QStyle* current = QApplication::style();
    if (dynamic_cast<ModuleStyle*>(current)) return;
    // The style in force becomes the base: the look, the palette and the metrics stay its own.
    QApplication::setStyle(new ModuleStyle(current));
}
