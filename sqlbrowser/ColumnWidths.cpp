/*
 * Sizes the columns through one routine, apply(), which fit() runs in full for a new result and
 * widen() runs in a grow-only form. widen() is reached from a single-shot timer that either scroll
 * bar restarts, and from the model's rowsInserted signal. The flag setting_ tells the widths set
 * here from those dragged by the user, since both arrive through the same header signal.
 */
#include "sqlbrowser/ColumnWidths.h"

#include "sqlbrowser/ResultGrid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

ColumnWidths::ColumnWidths(ResultGrid* grid) : QObject(grid), grid_(grid), idle_(new QTimer(this)) {
    idle_->setSingleShot(true);
    idle_->setInterval(kIdleMs);
    connect(idle_, &QTimer::timeout, this, &ColumnWidths::widen);
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, idle_, qOverload<>(&QTimer::start));
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, idle_, qOverload<>(&QTimer::start));
    // resizeSection() in apply() raises this signal too, and setting_ keeps those changes from
    // being marked as the user's. The marks grow on demand: column 4 on an empty vector makes
    // five.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int) {
        if (setting_ || column < 0) return;
        if (size_t(column) >= byHand_.size()) byHand_.resize(size_t(column) + 1, false);
        byHand_[size_t(column)] = true;
    });
}

// Runs before each pass, so that a model exchanged on the grid is picked up and the old one stops
// triggering widen().
void ColumnWidths::watchModel() {
    QAbstractItemModel* m = grid_->model();
    if (m == watched_) return;
    disconnect(rowsInserted_);
    watched_ = m;
    // A block read by fetchMore arrives as inserted rows.
    if (m) rowsInserted_ = connect(m, &QAbstractItemModel::rowsInserted, this, &ColumnWidths::widen);
}

void ColumnWidths::fit() {
    watchModel();
    byHand_.assign(size_t(grid_->horizontalHeader()->count()), false);
    apply(false);
}

void ColumnWidths::widen() {
    watchModel();
    apply(true);
}

// With a minimum of 70, content 120 and title 90 give 128, while content 900 is cut to 400.
// Without rows the title alone counts.
int ColumnWidths::wanted(int column, int firstRow, int lastRow) const {
    const int minimum = grid_->fontMetrics().horizontalAdvance(QStringLiteral("0000000000"));
    const int content = lastRow >= firstRow ? grid_->contentWidth(column, firstRow, lastRow) : 0;
    const int title = grid_->horizontalHeader()->sectionSizeHint(column);
    return std::clamp(std::max(content, title) + kPadding, minimum, kMaxWidth);
}

void ColumnWidths::apply(bool widenOnly) {
    QAbstractItemModel* m = grid_->model();
    QHeaderView* header = grid_->horizontalHeader();
    if (!m) return;
    const int rows = m->rowCount(grid_->rootIndex());
    // The rows on screen, the one cut by the bottom edge included.
    const int first = std::min(grid_->topRow(), std::max(0, rows - 1));
    // With no rows, first is 0 and last is -1, which wanted() takes as no content.
    const int last = std::min(rows - 1, first + grid_->rowsInViewport());
    setting_ = true;
    for (int c = 0; c < header->count(); ++c) {
        if (widenOnly && size_t(c) < byHand_.size() && byHand_[size_t(c)]) continue;
        if (widenOnly && header->isSectionHidden(c)) continue;
        const int w = wanted(c, first, last);
        if (!widenOnly || w > header->sectionSize(c)) header->resizeSection(c, w);
    }
    setting_ = false;
}
