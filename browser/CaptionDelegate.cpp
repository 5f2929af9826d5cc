#include "browser/CaptionDelegate.h"

#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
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
    QStyledItemDelegate::paint(painter, option, index);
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
