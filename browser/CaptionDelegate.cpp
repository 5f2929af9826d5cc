#include "browser/CaptionDelegate.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>
#include <QTreeView>
#include <algorithm>

namespace {
// The width a caption takes in its row: the text and the style's margins on either side. Cheaper
// than the full size hint, which paints would pay for on every row.
int captionWidth(const QStyleOptionViewItem& option, const QString& caption, const QWidget* widget) {
    const QStyle* style = widget ? widget->style() : option.widget ? option.widget->style() : nullptr;
    const int margin = (style ? style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) : 0) + 1;
    return option.fontMetrics.horizontalAdvance(caption) + 2 * margin;
}

// A row of plain text (no icon, check box, wrapping or editor, not the focused row, whose focus
// frame the style draws over the text) whose caption fits on one line: the style draws the row
// without its text (background, selection), then the text is laid out once and drawn where and as
// the style draws it. The style itself lays a caption out three times (to place it, to see
// whether it must be cut, to draw it), the most of a paint of a screenful. Anything else is left
// to the style: false.
bool paintPlain(QPainter* painter, const QStyleOptionViewItem& opt) {
    constexpr QStyleOptionViewItem::ViewItemFeatures notPlain =
        QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::WrapText;
    if ((opt.features & notPlain) || (opt.state & (QStyle::State_Editing | QStyle::State_HasFocus))) return false;
    const QWidget* widget = opt.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem bare = opt;
    bare.text.clear();
    bare.features &= ~QStyleOptionViewItem::HasDisplay;
    // Where the style puts the text (without a decoration or a check box it does not depend on
    // the text), less its margins.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect =
        style->subElementRect(QStyle::SE_ItemViewItemText, &bare, widget).adjusted(margin, 0, -margin, 0);

    QTextLayout layout(opt.text, opt.font);
    // The glyphs shaped for the line are kept for drawing it: without, the layout shapes the text
    // again to draw.
    layout.setCacheEnabled(true);
    if (!opt.text.isEmpty()) {
        QTextOption textOption;
        textOption.setWrapMode(QTextOption::ManualWrap);
        textOption.setTextDirection(opt.direction);
        textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        layout.setTextOption(textOption);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(textRect.width());
        line.setPosition(QPointF(0, 0));
        const bool fits = line.naturalTextWidth() <= textRect.width();
        const bool oneLine = !layout.createLine().isValid();
        layout.endLayout();
        if (!fits || !oneLine) return false;  // cut or on several lines: the style's own way
    }
    style->drawControl(QStyle::CE_ItemViewItem, &bare, painter, widget);
    if (opt.text.isEmpty()) return true;

    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
    const bool selected = opt.state & QStyle::State_Selected;
    const QRect placed = QStyle::alignedRect(Qt::LeftToRight, opt.displayAlignment,
                                             layout.boundingRect().size().toSize(), textRect);
    painter->save();
    painter->setClipRect(opt.rect);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(painter, QPointF(textRect.x(), placed.top()));
    painter->restore();
    return true;
}

}  // namespace

CaptionDelegate::CaptionDelegate(QTreeView* view) : QStyledItemDelegate(view), view_(view) {
    QHeaderView* header = view_->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setItemDelegate(this);
    viewport_ = view_->viewport();
    viewport_->installEventFilter(this);
    fit();
}

void CaptionDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!paintPlain(painter, opt)) QStyledItemDelegate::paint(painter, option, index);
    // The row is painted, so its caption is known; it is measured once the paint is done, which
    // the user then sees without waiting for the measuring.
    painted_.push_back({option.rect.left() + view_->header()->offset(), option.fontMetrics,
                        index.data(Qt::DisplayRole).toString()});
    if (!measureQueued_) {
        measureQueued_ = true;
        auto* self = const_cast<CaptionDelegate*>(this);
        QMetaObject::invokeMethod(self, [self] { self->measurePainted(); }, Qt::QueuedConnection);
    }
}

void CaptionDelegate::measurePainted() {
    measureQueued_ = false;
    std::vector<Painted> rows;
    rows.swap(painted_);
    QStyleOptionViewItem option;
    for (const Painted& row : rows) {
        option.fontMetrics = row.metrics;
        // Its right edge in the column's coordinates.
        widest_ = std::max(widest_, row.left + captionWidth(option, row.caption, view_));
    }
    // Not while painting: the new width lays the view out again.
    if (widest_ > view_->header()->sectionSize(0)) fit();
}

bool CaptionDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index) {
    if (event && view && event->type() == QEvent::ToolTip) {
        const QString caption = index.data(Qt::DisplayRole).toString();
        const QRect whole(option.rect.topLeft(), QSize(captionWidth(option, caption, view), option.rect.height()));
        const bool cut = whole.width() > option.rect.width() || !view->viewport()->rect().contains(whole);
        if (!caption.isEmpty() && cut) {
            QToolTip::showText(event->globalPos(), caption, view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool CaptionDelegate::eventFilter(QObject* watched, QEvent* event) {
    // The viewport is no editor: its events are not the base class's business. (Compared with the
    // pointer kept: while the view is destroyed its viewport still sends events.)
    if (watched == viewport_) {
        if (event->type() == QEvent::Resize) fit();
        return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void CaptionDelegate::fit() {
    const int width = std::max(view_->viewport()->width(), widest_);
    if (view_->header()->sectionSize(0) != width) view_->header()->resizeSection(0, width);
}
