#include "app/ModuleStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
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
    // Before loading it answers "not null" without asking the style: a mere null test must not
    // trigger the load, and a null icon could be left undrawn.
    bool isNull() override { return loaded_ && icon_.isNull(); }
    QString key() const override { return QStringLiteral("DeferredStyleIcon"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon& icon() {
        if (!loaded_) {
            // Set before the lookup, so a style that is gone or has no such icon is not asked
            // again.
            loaded_ = true;
            if (style_) icon_ = style_->standardIcon(which_);
        }
        return icon_;
    }

    // Turns null when the style is destroyed; an icon that outlives it then loads as empty.
    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    bool loaded_ = false;
    QIcon icon_;
};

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
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        // A request with an option goes to the base at once, since the deferred lookup passes none
        // on.
        if (!option && (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton))
            return QIcon(new DeferredIconEngine(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
    bool fusion_;  // the wrapped style is Fusion
};

}  // namespace

void installModuleStyle() {
    QStyle* current = QApplication::style();
    // Without this check a second call would stack one proxy on another.
    if (dynamic_cast<ModuleStyle*>(current)) return;
    // The style in force becomes the base: the look, the palette and the metrics stay its own.
    QApplication::setStyle(new ModuleStyle(current));
}
