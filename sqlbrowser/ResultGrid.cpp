/*
 * Shows a table model as a grid in which each row has the same height, so turning a pixel into a
 * row, or back, is one division or multiplication and no list of row positions is kept. Vertical
 * scrolling counts rows: the scroll bar's value is the row at the top, and painting, hit testing
 * and the row numbers all start from it. Column order, widths and horizontal offset live in a
 * header view, which is asked for them each time. A change of model, rows or columns goes through
 * updateGeometries(), which places the headers and sets the scroll ranges. Presses on either
 * header end in selectSections(), which writes to the selection model shared with the column
 * header; the change comes back through selectionChanged(), which repaints the row numbers and
 * informs the accessibility code.
 */
#include "sqlbrowser/ResultGrid.h"

#include "sqlbrowser/ResultGridAccessible.h"
#include "sqlbrowser/ResultModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeaderV2>
#include <algorithm>
#include <climits>
#include <vector>

namespace {

// A cell as spreadsheets read it back: quoted when it holds a tab, a line break or a quote.
QString tsvCell(const QVariant& value) {
    // A null gives an empty field and never reaches displayText(), so whatever text stands for
    // null on screen is not copied.
    if (value.isNull()) return QString();
    QString text = ResultModel::displayText(value);
    // Quotes inside the text are doubled before the outer pair is added: a"b becomes "a""b".
    // Without the outer quotes a tab or line break in the value would split it into several cells
    // when pasted.
    if (text.contains('\t') || text.contains('\n') || text.contains('\r') || text.contains('"'))
        text = '"' + text.replace('"', QStringLiteral("\"\"")) + '"';
    return text;
}

// Division rounding towards minus infinity (rows above the view have negative heights).
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

// The button in the corner between the two headers: selects everything.
class ResultCorner : public QAbstractButton {
public:
    // Without a focus policy a click here leaves the keyboard focus where it was, so the arrow
    // keys go on working in the grid.
    explicit ResultCorner(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override {
        QStyleOptionHeader opt;
        opt.initFrom(this);
        // The state is built afresh from three flags instead of taken from initFrom(), which would
        // also bring in hover and focus.
        QStyle::State state = QStyle::State_None;
        if (isEnabled()) state |= QStyle::State_Enabled;
        if (isActiveWindow()) state |= QStyle::State_Active;
        if (isDown()) state |= QStyle::State_Sunken;
        opt.state = state;
        opt.rect = rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        QPainter painter(this);
        style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
    }
};

// The row numbers at the left, painted as header sections for the rows on screen only. A press
// selects the row, a drag extends the selection over the rows passed.
class ResultRowNumbers : public QWidget {
public:
    explicit ResultRowNumbers(ResultGrid* grid) : QWidget(grid), grid_(grid) {
        setObjectName(QStringLiteral("RowNumbers"));
        setBackgroundRole(QPalette::Button);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::NoFocus);
        // Moves must arrive with no button held as well, since mouseMoveEvent() finds the hovered
        // row from them.
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

    // The size the number of a row needs, as a header section of the number would.
    QSize sectionSize(int row) const {
        QStyleOptionHeaderV2 opt;
        initOption(opt);
        opt.section = row;
        // Measured in bold, the wider case, because a highlighted section is drawn in bold; a
        // width taken from the normal font could cut off the number of a selected row.
        QFont font = this->font();
        font.setBold(true);
        opt.fontMetrics = QFontMetrics(font);
        opt.text = grid_->model()->headerData(row, Qt::Vertical).toString();
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), this);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const int rows = grid_->rowCount();
        const QRect area = event->rect();
        const int h = grid_->rowHeight(), top = grid_->topRow();
        // Only the rows touched by the dirty area are visited. With rows 20 pixels high, row 100
        // at the top and a dirty area from y 45 to 95, these are rows 102 to 104.
        const int first = std::max(0, top + floorDiv(area.top(), h));
        const int last = std::min(rows - 1, top + floorDiv(area.bottom(), h));
        QAbstractItemModel* m = grid_->model();
        QItemSelectionModel* selection = grid_->selectionModel();
        const QModelIndex root = grid_->rootIndex();
        // Also asked about the rows before the first and after the last when the neighbours are
        // looked up below, hence the range check.
        auto selected = [&](int row) { return selection && row >= 0 && row < rows && selection->isRowSelected(row, root); };
        const bool active = window()->isActiveWindow();
        for (int row = first; row <= last; ++row) {
            QStyleOptionHeaderV2 opt;
            initOption(opt);
            opt.rect = QRect(0, (row - top) * h, width(), h);
            if (active) opt.state |= QStyle::State_Active;
            if (row == hover_) opt.state |= QStyle::State_MouseOver;
            // The row under a press is drawn sunken whatever the selection says. Other rows are
            // marked On when at least one of their cells is selected, and sunken as well when the
            // whole row is.
            if (row == pressed_) {
                opt.state |= QStyle::State_Sunken;
            } else if (selection) {
                if (selection->rowIntersectsSelection(row, root)) opt.state |= QStyle::State_On;
                if (selected(row)) opt.state |= QStyle::State_Sunken;
            }
            const QVariant alignment = m->headerData(row, Qt::Vertical, Qt::TextAlignmentRole);
            // The model may leave the alignment open; numbers then go to the right, so that their
            // digits line up.
            opt.textAlignment = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : (Qt::AlignRight | Qt::AlignVCenter);
            opt.iconAlignment = Qt::AlignVCenter;
            opt.section = row;
            opt.text = m->headerData(row, Qt::Vertical).toString();
            if (rows == 1)
                opt.position = QStyleOptionHeader::OnlyOneSection;
            else if (row == 0)
                opt.position = QStyleOptionHeader::Beginning;
            else if (row == rows - 1)
                opt.position = QStyleOptionHeader::End;
            else
                opt.position = QStyleOptionHeader::Middle;
            // The style is told whether the adjoining rows are selected, so that it can draw the
            // edge between two selected sections differently.
            const bool previous = selected(row - 1), next = selected(row + 1);
            opt.selectedPosition = previous && next ? QStyleOptionHeader::NextAndPreviousAreSelected
                                   : previous       ? QStyleOptionHeader::PreviousIsSelected
                                   : next           ? QStyleOptionHeader::NextIsSelected
                                                    : QStyleOptionHeader::NotAdjacent;
            // A highlighted section sets a bold font on the painter: each section starts afresh.
            painter.save();
            style()->drawControl(QStyle::CE_Header, &opt, &painter, this);
            painter.restore();
        }
        if (last >= first) {
            // The first pixel under the last painted row. With 3 rows of 20 pixels and row 0 at
            // the top it is 60; a dirty area reaching further down gets the style's empty header
            // background from there.
            const int below = (last - top + 1) * h;
            if (below <= area.bottom()) {
                QStyleOption opt;
                opt.initFrom(this);
                opt.state &= ~QStyle::State_Horizontal;
                opt.rect = QRect(area.left(), below, area.width(), area.bottom() - below + 1);
                style()->drawControl(QStyle::CE_HeaderEmptyArea, &opt, &painter, this);
            }
        }
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const int y = event->position().toPoint().y();
        const int row = rowAt(y);
        if (row < 0) return;
        // As on a header of fixed sections: a press on the grip at a section's edge selects nothing.
        const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
        // Distance from the top edge of the pressed row. With a height of 20 and a grip of 4,
        // presses at 0 to 3 and at 16 to 19 are ignored. Row 0 accepts its top pixels, as no other
        // section borders on it there.
        const int within = y - (row - grid_->topRow()) * grid_->rowHeight();
        if ((row > 0 && within < grip) || within > grid_->rowHeight() - 1 - grip) return;
        // From here until the release, moves extend the selection instead of tracking the hover. A
        // press rejected above leaves this at -1, so dragging from a grip selects nothing.
        pressed_ = row;
        grid_->selectRow(row, true);
        update();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const int y = event->position().toPoint().y();
        if (pressed_ >= 0 && (event->buttons() & Qt::LeftButton)) {
            // Dragged past the rows: the last one; above the view: the rows scrolled away.
            int row = std::max(0, grid_->rowAtY(y));
            // If the model has become empty during the drag this yields -1, which ends the drag
            // and which selectRow() refuses.
            if (row >= grid_->rowCount()) row = grid_->rowCount() - 1;
            // Moves within the same row are dropped, so the selection is recomputed only when the
            // drag enters another row.
            if (row != pressed_) {
                pressed_ = row;
                grid_->selectRow(row, false);
                update();
            }
            return;
        }
        const int row = rowAt(y);
        if (row != hover_) {
            hover_ = row;
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        pressed_ = -1;
        update();
    }
    void leaveEvent(QEvent*) override {
        hover_ = -1;
        update();
    }

private:
    void initOption(QStyleOptionHeaderV2& opt) const {
        opt.initFrom(this);
        // Replaces the state set by initFrom(): the widget's own hover flag would otherwise light
        // up all sections at once. Callers add the flags that belong to their row afterwards.
        opt.state = QStyle::State_None | QStyle::State_Raised;
        opt.orientation = Qt::Vertical;
        if (isEnabled()) opt.state |= QStyle::State_Enabled;
        opt.textElideMode = Qt::ElideNone;
    }
    // Stricter than ResultGrid::rowAtY(), which also answers with rows past the last one: anything
    // that is not an existing row becomes -1.
    int rowAt(int y) const {
        const int row = grid_->rowAtY(y);
        return row >= 0 && row < grid_->rowCount() ? row : -1;
    }

    ResultGrid* grid_;
    // Model rows, not positions on screen; -1 stands for none.
    int hover_ = -1, pressed_ = -1;
};

ResultGrid::ResultGrid(QWidget* parent) : QAbstractItemView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    columns_ = new QHeaderView(Qt::Horizontal, this);
    columns_->setObjectName(QStringLiteral("ColumnTitles"));
    // The header emits sectionPressed and sectionEntered only for clickable sections, and column
    // selection below depends on both.
    columns_->setSectionsClickable(true);
    columns_->setHighlightSections(true);
    columns_->setSectionResizeMode(QHeaderView::Interactive);
    // Widths from the first block at most: never a reason to read further into the result.
    columns_->setResizeContentsPrecision(256);
    rowNumbers_ = new ResultRowNumbers(this);
    corner_ = new ResultCorner(this);
    // The text line plus 6 pixels. Cells are drawn one pixel shorter, the last pixel line of each
    // row being the grid line.
    rowHeight_ = fontMetrics().height() + 6;
    connect(columns_, &QHeaderView::sectionResized, this, &ResultGrid::columnResized);
    // Moving a column changes which columns fit at the right end, and with it the horizontal
    // scroll range, so a repaint alone would not do.
    connect(columns_, &QHeaderView::sectionMoved, this, [this] {
        updateGeometries();
        viewport()->update();
    });
    connect(columns_, &QHeaderView::sectionCountChanged, this, &ResultGrid::updateGeometries);
    connect(columns_, &QHeaderView::geometriesChanged, this, &ResultGrid::updateGeometries);
    // A press sets the anchor; entering further sections with the button held extends from it. The
    // row numbers use the same pair of calls through selectRow().
    connect(columns_, &QHeaderView::sectionPressed, this, [this](int c) { selectColumn(c, true); });
    connect(columns_, &QHeaderView::sectionEntered, this, [this](int c) { selectColumn(c, false); });
    connect(columns_, &QHeaderView::sectionHandleDoubleClicked, this, &ResultGrid::resizeColumnToContents);
    connect(corner_, &QAbstractButton::clicked, this, &QAbstractItemView::selectAll);
}

ResultGrid::~ResultGrid() {
    // The headers and the model outlive this part of the object: nothing of theirs may reach it.
    columns_->disconnect(this);
    corner_->disconnect(this);
    for (const QMetaObject::Connection& c : modelConnections_) disconnect(c);
}

void ResultGrid::setModel(QAbstractItemModel* m) {
    // The stored connections are cut one by one, since disconnecting everything between the model
    // and this view would also cut those of the base class.
    for (const QMetaObject::Connection& c : modelConnections_) disconnect(c);
    modelConnections_.clear();
    // The header gets the model before the base class does: the base call creates a new selection
    // model and passes it to setSelectionModel(), which hands it to the header, and a view refuses
    // a selection model that works on a different model than its own.
    columns_->setModel(m);
    QAbstractItemView::setModel(m);
    if (m) {
        const auto changed = [this] {
            updateGeometries();
            viewport()->update();
            rowNumbers_->update();
        };
        // Made after the base class has connected its own slots, so these run once the base has
        // dealt with the change. A model reset is not listed because the base class answers it by
        // calling reset().
        modelConnections_ = {connect(m, &QAbstractItemModel::rowsInserted, this, changed),
                             connect(m, &QAbstractItemModel::rowsRemoved, this, changed),
                             connect(m, &QAbstractItemModel::layoutChanged, this, changed)};
    }
    updateGeometries();
}

void ResultGrid::setSelectionModel(QItemSelectionModel* selectionModel) {
    // One selection model serves both views, so column titles light up with the cells selected
    // below them.
    columns_->setSelectionModel(selectionModel);
    QAbstractItemView::setSelectionModel(selectionModel);
}

int ResultGrid::rowCount() const { return model() ? model()->rowCount(rootIndex()) : 0; }

int ResultGrid::columnCount() const { return model() ? model()->columnCount(rootIndex()) : 0; }

int ResultGrid::topRow() const { return verticalScrollBar()->value(); }

// Whole rows only, and at least 1 even when the viewport is lower than a row, so callers never
// work with a page of nothing.
int ResultGrid::rowsInViewport() const { return std::max(1, viewport()->height() / rowHeight_); }

// The answer is not limited to existing rows: it can be negative or lie past the end, and callers
// check or clamp it. With row 10 at the top and a height of 20, y = -1 gives row 9; plain division
// would round to 0 and give row 10.
int ResultGrid::rowAtY(int y) const { return rowCount() > 0 ? topRow() + floorDiv(y, rowHeight_) : -1; }

void ResultGrid::reset() {
    QAbstractItemView::reset();
    // Drops the cached width. After a reset the row count may be unchanged while the header texts
    // are not, and the count is all that rowNumbersWidth() compares.
    numbersWidthRows_ = -1;
    updateGeometries();
    rowNumbers_->update();
    resultgridaccess::resultShown(this);
}

int ResultGrid::rowNumbersWidth() const {
    const int rows = rowCount();
    if (rows == 0) return 0;
    if (rows != numbersWidthRows_) {
        // As a header's size hint: the widest of the first and the last numbers.
        int width = 0;
        for (int r = 0; r < std::min(rows, 10); ++r) width = std::max(width, rowNumbers_->sectionSize(r).width());
        // Starts at 10 at the earliest so that no row is measured twice: 1000 rows measure 0 to 9
        // and 990 to 999, 12 rows measure 0 to 9 and then 10 and 11. The cost stays at 20
        // measurements however long the table is.
        for (int r = std::max(10, rows - 10); r < rows; ++r) width = std::max(width, rowNumbers_->sectionSize(r).width());
        numbersWidth_ = width;
        numbersWidthRows_ = rows;
    }
    return numbersWidth_;
}

void ResultGrid::updateGeometries() {
    const int width = rowNumbersWidth();
    const int height = columnCount() > 0 ? std::max(columns_->minimumHeight(), columns_->sizeHint().height()) : 0;
    // The margins move the viewport, so its geometry is read only after this call. The row
    // numbers, column titles and corner are then placed in the margins around it.
    setViewportMargins(width, height, 0, 0);
    const QRect vg = viewport()->geometry();
    rowNumbers_->setGeometry(vg.left() - width, vg.top(), width, vg.height());
    columns_->setGeometry(vg.left(), vg.top() - height, vg.width(), height);
    corner_->setHidden(width == 0 || height == 0);
    corner_->setGeometry(vg.left() - width, vg.top() - height, width, height);

    // As a table view: the viewport without scroll bars when everything fits in it.
    QSize size = viewport()->size();
    const QSize max = maximumViewportSize();
    const int rows = rowCount();
    // Measured against the space without scroll bars. Otherwise a bar already showing could take
    // just the room whose lack makes the other bar necessary, and both would stay.
    if (max.width() >= columns_->length() && max.height() >= rows * rowHeight_) size = max;

    // Scrolling per column and per row.
    const int columns = columns_->count();
    int columnsInViewport = 0;
    // Counts the columns that fit in full when scrolled to the right end, going from the last one
    // leftwards. With widths 100, 200, 50, 150 and room for 250, the last two fit (200) and the
    // third does not (400), so the scroll bar runs from 0 to 2.
    for (int w = 0, v = columns - 1; v >= 0; --v) {
        const int logical = columns_->logicalIndex(v);
        if (columns_->isSectionHidden(logical)) continue;
        w += columns_->sectionSize(logical);
        if (w > size.width()) break;
        ++columnsInViewport;
    }
    // A last column wider than the viewport counts as one, which keeps it reachable and the page
    // step above zero.
    columnsInViewport = std::max(columnsInViewport, 1);
    const int visibleColumns = columns - columns_->hiddenSectionCount();
    horizontalScrollBar()->setRange(0, std::max(0, visibleColumns - columnsInViewport));
    horizontalScrollBar()->setPageStep(columnsInViewport);
    horizontalScrollBar()->setSingleStep(1);
    // When all columns fit there is nothing to scroll, so an offset left over from a narrower view
    // has to be cleared here.
    if (columnsInViewport >= visibleColumns) columns_->setOffset(0);

    const int rowsFit = std::max(1, size.height() / rowHeight_);
    // The highest value puts the last row at the bottom of the view: 1000 rows with room for 30
    // give a range of 0 to 970.
    verticalScrollBar()->setRange(0, std::max(0, rows - rowsFit));
    verticalScrollBar()->setPageStep(rowsFit);
    verticalScrollBar()->setSingleStep(1);

    QAbstractItemView::updateGeometries();
}

void ResultGrid::scrollContentsBy(int dx, int) {
    // The scroll bar's value is a column position, which the header turns into a pixel offset. The
    // deltas are in columns and rows, not pixels, so the viewport is repainted as a whole rather
    // than shifted.
    if (dx) columns_->setOffsetToSectionPosition(horizontalScrollBar()->value());
    viewport()->update();
    rowNumbers_->update();
}

void ResultGrid::columnResized(int, int, int) {
    updateGeometries();
    viewport()->update();
}

QRect ResultGrid::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()) return QRect();
    // Computed in 64 bits because far rows overflow an int: row 150000000 at 20 pixels lies at
    // 3000000000. The result is clamped to 2^30 either way, which leaves room to add a height to
    // it.
    const qint64 y = qint64(index.row() - topRow()) * rowHeight_;
    return QRect(columns_->sectionViewportPosition(index.column()), int(std::clamp<qint64>(y, -(1 << 30), 1 << 30)),
                 columns_->sectionSize(index.column()) - 1, rowHeight_ - 1);
}

void ResultGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex()) return;
    const int viewportHeight = viewport()->height();
    const int top = topRow();
    const int y = (index.row() - top) * rowHeight_;
    // EnsureVisible becomes a position only when the row is not fully in view: rows above go to
    // the top, rows below to the bottom. A row higher than the viewport goes to the top. If the
    // hint stays EnsureVisible, the vertical scroll bar is not touched.
    if (y < 0 || rowHeight_ > viewportHeight) {
        if (hint == EnsureVisible) hint = PositionAtTop;
    } else if (y + rowHeight_ > viewportHeight) {
        if (hint == EnsureVisible) hint = PositionAtBottom;
    }
    if (hint == PositionAtTop) {
        verticalScrollBar()->setValue(index.row());
    } else if (hint == PositionAtBottom || hint == PositionAtCenter) {
        // The number of rows to leave above the target. In a viewport of 300 with rows of 20, the
        // bottom position leaves 14 and the centre position 6. For rows near the start the result
        // is negative and the scroll bar clamps it to 0.
        const int space = hint == PositionAtCenter ? viewportHeight / 2 : viewportHeight;
        verticalScrollBar()->setValue(index.row() - std::max(0, space / rowHeight_ - 1));
    }

    const int viewportWidth = viewport()->width();
    const int x = columns_->sectionPosition(index.column()) - columns_->offset();
    const int cellWidth = columns_->sectionSize(index.column());
    const bool atLeft = x < 0, atRight = x + cellWidth > viewportWidth;
    int visual = columns_->visualIndex(index.column());
    if (hint == PositionAtCenter || atRight) {
        const int space = hint == PositionAtCenter ? viewportWidth / 2 : viewportWidth;
        // Walks left from the target while the widths still fit, to find the first column to show.
        // With columns of 100 and room for 250, target 5 takes in column 4 (200) but not column 3
        // (300), so the bar goes to 4. A target only cut off at the left skips this and becomes
        // the first column itself.
        for (int w = cellWidth; visual > 0; --visual) {
            w += columns_->sectionSize(columns_->logicalIndex(visual - 1));
            if (w > space) break;
        }
    }
    if (atRight || hint == PositionAtCenter || atLeft) horizontalScrollBar()->setValue(visual);
    update(index);
}

QModelIndex ResultGrid::indexAt(const QPoint& point) const {
    const int row = rowAtY(point.y());
    // Points under the last row or beside the last column belong to no cell and give an invalid
    // index, which setSelection() and the hover code rely on.
    if (row < 0 || row >= rowCount()) return QModelIndex();
    const int column = columns_->logicalIndexAt(point.x());
    if (column < 0) return QModelIndex();
    return model()->index(row, column, rootIndex());
}

QModelIndex ResultGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const int rows = rowCount(), columns = columnCount();
    if (rows == 0 || columns == 0) return QModelIndex();
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return model()->index(0, columns_->logicalIndex(0), rootIndex());
    int row = current.row();
    // Columns are stepped through in the order shown on screen and turned back into model columns
    // at the end, so the arrow keys follow columns the user has moved.
    int visual = columns_->visualIndex(current.column());
    const int lastRow = rows - 1, lastColumn = columns - 1;
    switch (cursorAction) {
        case MoveUp:
            if (row > 0) --row;
            break;
        case MoveDown:
            if (row < lastRow) ++row;
            break;
        case MoveLeft:
            if (visual > 0) --visual;
            break;
        case MoveRight:
            if (visual < lastColumn) ++visual;
            break;
        case MovePrevious:
            // Wraps to the end of the row before, and from the very first cell to the very last.
            // MoveNext does the reverse.
            if (--visual < 0) {
                visual = lastColumn;
                row = row == 0 ? lastRow : row - 1;
            }
            break;
        case MoveNext:
            if (++visual > lastColumn) {
                visual = 0;
                row = row == lastRow ? 0 : row + 1;
            }
            break;
        case MoveHome:
            visual = 0;
            if (modifiers & Qt::ControlModifier) row = 0;
            break;
        case MoveEnd:
            visual = lastColumn;
            if (modifiers & Qt::ControlModifier) row = lastRow;
            break;
        case MovePageUp: {
            // One viewport height up from the bottom pixel of the current row. With rows of 20, a
            // viewport of 300, row 45 at the top and row 50 current, y is 119 - 300 = -181, which
            // is row 35: 15 rows up. Page down starts from the top pixel and so moves by the same
            // 15, to row 65.
            const int y = (row - topRow()) * rowHeight_ + rowHeight_ - 1 - viewport()->height();
            row = std::max(0, rowAtY(y));
            break;
        }
        case MovePageDown: {
            const int y = (row - topRow()) * rowHeight_ + viewport()->height();
            row = std::min(lastRow, rowAtY(y));
            break;
        }
    }
    return model()->index(row, columns_->logicalIndex(visual), rootIndex());
}

int ResultGrid::horizontalOffset() const { return columns_->offset(); }

// In pixels, though the scroll bar itself counts rows.
int ResultGrid::verticalOffset() const { return topRow() * rowHeight_; }

bool ResultGrid::isIndexHidden(const QModelIndex&) const { return false; }

void ResultGrid::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    // The rectangle may be drawn in any direction, so its corners are sorted first. If either
    // corner falls outside the cells, the selection stays as it is.
    const QModelIndex tl = indexAt(QPoint(std::min(rect.left(), rect.right()), std::min(rect.top(), rect.bottom())));
    const QModelIndex br = indexAt(QPoint(std::max(rect.left(), rect.right()), std::max(rect.top(), rect.bottom())));
    if (!selectionModel() || !tl.isValid() || !br.isValid()) return;
    const int left = std::min(columns_->visualIndex(tl.column()), columns_->visualIndex(br.column()));
    const int right = std::max(columns_->visualIndex(tl.column()), columns_->visualIndex(br.column()));
    QItemSelection selection;
    // Once columns have been moved, neighbours on screen need not be neighbours in the model. With
    // the order 2, 0, 1 on screen, the first two are columns 2 and 0, which no single range can
    // hold without column 1, so each column gets its own range. Unmoved, both numberings agree and
    // one range is enough.
    if (columns_->sectionsMoved()) {
        for (int v = left; v <= right; ++v) {
            const int c = columns_->logicalIndex(v);
            selection.append(QItemSelectionRange(model()->index(tl.row(), c, rootIndex()),
                                                 model()->index(br.row(), c, rootIndex())));
        }
    } else {
        selection.append(QItemSelectionRange(model()->index(tl.row(), left, rootIndex()),
                                             model()->index(br.row(), right, rootIndex())));
    }
    selectionModel()->select(selection, command);
}

QRegion ResultGrid::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const int top = topRow();
    const int shown = rowsInViewport() + 1;
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.parent() != rootIndex()) continue;
        // Ranges are cut to the rows on screen, with a small margin, before any pixel arithmetic.
        // Selecting everything in a long table would otherwise give rectangles of enormous height.
        const int first = std::max(range.top(), top - 1), last = std::min(range.bottom(), top + shown);
        if (first > last) continue;
        for (int c = range.left(); c <= range.right(); ++c) {
            const int x = columns_->sectionViewportPosition(c);
            region += QRect(x, (first - top) * rowHeight_, columns_->sectionSize(c), (last - first + 1) * rowHeight_);
        }
    }
    return region;
}

void ResultGrid::initViewItemOption(QStyleOptionViewItem* option) const {
    QAbstractItemView::initViewItemOption(option);
    // Extends the highlight of a selected cell under its icon too, not just under the text.
    option->showDecorationSelected = true;
}

void ResultGrid::paintEvent(QPaintEvent* event) {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    QPainter painter(viewport());
    const int rows = rowCount(), columns = columnCount();
    if (rows == 0 || columns == 0 || !itemDelegate()) return;
    const int gridHint = style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this);
    const QPen gridPen(QColor::fromRgba(static_cast<QRgb>(gridHint)), 1, Qt::SolidLine);
    const int h = rowHeight_, top = topRow();
    // Last pixel column and last pixel line that hold cells, in viewport coordinates. Dirty
    // rectangles are cut to them, so neither cells nor grid lines are drawn in the empty space
    // beyond.
    const int right = columns_->length() - columns_->offset() - 1;
    const int bottom = std::min(viewport()->height() + h, (rows - top) * h) - 1;
    const QModelIndex root = rootIndex();
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();

    // Cells in more than one dirty rectangle are painted once.
    const int firstShown = top, lastShown = std::min(rows - 1, top + rowsInViewport());
    const int visibleColumns = columns_->count();
    // One flag per row on screen and column position, row after row: with 8 columns, position 3 of
    // the third row shown is flag 2 * 8 + 3 = 19. The last row counted is the one partly cut off
    // at the bottom.
    std::vector<bool> drawn(size_t(lastShown - firstShown + 1) * size_t(visibleColumns), false);

    for (QRect dirty : event->region()) {
        dirty.setBottom(std::min(dirty.bottom(), bottom));
        dirty.setRight(std::min(dirty.right(), right));
        if (!dirty.isValid()) continue;
        int left = columns_->visualIndexAt(dirty.left()), last = columns_->visualIndexAt(dirty.right());
        // The header answers -1 where no section lies; the range then reaches to the first or the
        // last column.
        if (left == -1) left = 0;
        if (last == -1) last = columns_->count() - 1;
        const int firstRow = std::max(0, top + floorDiv(dirty.top(), h));
        const int lastRow = std::min(rows - 1, top + floorDiv(dirty.bottom(), h));
        if (firstRow > lastRow) continue;
        for (int row = firstRow; row <= lastRow; ++row) {
            const int y = (row - top) * h;
            for (int v = left; v <= last; ++v) {
                const size_t bit = size_t(row - firstShown) * size_t(visibleColumns) + size_t(v);
                // Only rows within the flagged range may touch the vector; a row outside it is
                // painted without the check.
                if (row >= firstShown && row <= lastShown) {
                    if (drawn[bit]) continue;
                    drawn[bit] = true;
                }
                const int column = columns_->logicalIndex(v);
                if (columns_->isSectionHidden(column)) continue;
                const QModelIndex index = model()->index(row, column, root);
                if (!index.isValid()) continue;
                // Each cell starts from a fresh copy, so the selected, hover or disabled state of
                // one does not carry over to the next.
                QStyleOptionViewItem opt = option;
                opt.rect = QRect(columns_->sectionViewportPosition(column), y, columns_->sectionSize(column) - 1, h - 1);
                if (selectionModel() && selectionModel()->isSelected(index)) opt.state |= QStyle::State_Selected;
                if (index == hover_) opt.state |= QStyle::State_MouseOver;
                // In a disabled grid the palette from the common option stays in force. Otherwise
                // the model's flags decide cell by cell.
                if (option.state & QStyle::State_Enabled) {
                    QPalette::ColorGroup group = QPalette::Normal;
                    if (!(model()->flags(index) & Qt::ItemIsEnabled)) {
                        opt.state &= ~QStyle::State_Enabled;
                        group = QPalette::Disabled;
                    }
                    opt.palette.setCurrentColorGroup(group);
                }
                if (focus && index == current) opt.state |= QStyle::State_HasFocus;
                // The background comes first and the delegate paints on top of it; the other order
                // would cover the text.
                style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, &painter, this);
                itemDelegateForIndex(index)->paint(&painter, opt, index);
            }
        }
        // The grid: a line below each row and right of each column.
        const QPen old = painter.pen();
        painter.setPen(gridPen);
        for (int row = firstRow; row <= lastRow; ++row) {
            const int y = (row - top) * h + h - 1;
            painter.drawLine(dirty.left(), y, dirty.right(), y);
        }
        for (int v = left; v <= last; ++v) {
            const int column = columns_->logicalIndex(v);
            if (columns_->isSectionHidden(column)) continue;
            const int x = columns_->sectionViewportPosition(column) + columns_->sectionSize(column) - 1;
            painter.drawLine(x, dirty.top(), x, dirty.bottom());
        }
        painter.setPen(old);
    }
}

bool ResultGrid::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove: {
            const QModelIndex index = indexAt(static_cast<QHoverEvent*>(event)->position().toPoint());
            if (index != hover_) {
                // Both the cell left and the cell entered are repainted, hence one update before
                // the assignment and one after. The index is persistent, so it stays with its cell
                // when rows are inserted above it.
                update(hover_);
                hover_ = index;
                update(hover_);
            }
            break;
        }
        case QEvent::HoverLeave:
        case QEvent::Leave:
            update(hover_);
            hover_ = QPersistentModelIndex();
            break;
        default:
            break;
    }
    return QAbstractItemView::viewportEvent(event);
}

void ResultGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    rowNumbers_->update();
    resultgridaccess::selectionChanged(this, selected, deselected);
}

void ResultGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    rowNumbers_->update();
    resultgridaccess::currentChanged(this, current);
}

void ResultGrid::selectRow(int row, bool anchor) { selectSections(true, row, anchor); }

void ResultGrid::selectColumn(int column, bool anchor) { selectSections(false, column, anchor); }

void ResultGrid::selectSections(bool rows, int section, bool anchor) {
    if (!model() || !selectionModel()) return;
    // With single cells as the only possible selection, a whole row or column cannot be selected.
    if (selectionMode() == SingleSelection && selectionBehavior() == SelectItems) return;
    const int count = rows ? rowCount() : columnCount();
    if (section < 0 || section >= count) return;
    const QModelIndex root = rootIndex();
    const int otherCount = rows ? columnCount() : rowCount();
    // The cell to be made current is taken from the part on screen: the leftmost shown column of
    // the row, or the top row of the column. Making row 0 or column 0 current could scroll the
    // view away from the place pressed.
    const QModelIndex index =
        rows ? model()->index(section, std::max(0, columns_->logicalIndexAt(0)), root)
             : model()->index(std::clamp(topRow(), 0, std::max(0, otherCount - 1)), section, root);
    QItemSelectionModel::SelectionFlags command = selectionCommand(index);
    // Moves the current cell only; the selection is changed once, by the select() at the end.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    int& from = rows ? rowAnchor_ : columnAnchor_;
    // A press whose command carries Current, as with Shift held, keeps the old anchor and so
    // extends from it. Rows and columns have separate anchors.
    if ((anchor && !(command & QItemSelectionModel::Current)) || selectionMode() == SingleSelection) from = section;
    // With Ctrl the press decides for the whole drag: starting on a selected section deselects,
    // starting on another one selects. Plain toggling would flip cells one by one and turn a
    // partly selected row inside out. Current makes each drag step replace the range of the step
    // before, so dragging back shrinks it.
    if (selectionMode() != SingleSelection && command.testFlag(QItemSelectionModel::Toggle)) {
        if (anchor) {
            const bool was = rows ? selectionModel()->isRowSelected(section, root)
                                  : selectionModel()->isColumnSelected(section, root);
            ctrlDragFlag_ = was ? QItemSelectionModel::Deselect : QItemSelectionModel::Select;
        }
        command &= ~QItemSelectionModel::Toggle;
        command |= ctrlDragFlag_;
        if (!anchor) command |= QItemSelectionModel::Current;
    }
    // The drag may run either way from the anchor: anchor 7 and section 4 give 4 to 7.
    const int low = std::min(from, section), high = std::max(from, section);
    const QItemSelectionRange range =
        rows ? QItemSelectionRange(model()->index(low, 0, root), model()->index(high, otherCount - 1, root))
             : QItemSelectionRange(model()->index(0, low, root), model()->index(otherCount - 1, high, root));
    selectionModel()->select(QItemSelection(range.topLeft(), range.bottomRight()), command);
}

int ResultGrid::sizeHintForColumn(int column) const {
    if (!model()) return -1;
    ensurePolished();
    // The limit set on the header in the constructor; it keeps the cost of fitting a column
    // independent of the row count.
    const int maximumRows = columns_->resizeContentsPrecision();
    const int rows = rowCount();
    const int top = std::max(0, rows > 0 ? topRow() : 0);
    int bottom = rows > 0 ? rowAtY(viewport()->height()) : -1;
    // A hidden grid has no meaningful viewport height, and a short table ends above the bottom
    // edge; both then run to the last row, and the limit ends the loop.
    if (!isVisible() || bottom < 0 || bottom >= rows) bottom = rows - 1;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex root = rootIndex();
    auto widthOf = [&](int row) {
        const QModelIndex index = model()->index(row, column, root);
        return itemDelegateForIndex(index)->sizeHint(option, index).width();
    };
    int hint = 0, processed = 0, row = top;
    for (; row <= bottom; ++row) {
        hint = std::max(hint, widthOf(row));
        if (++processed == maximumRows) break;
    }
    // Then rows above and below the view in turn, up to the precision.
    int above = top, below = row;
    while (maximumRows > 0 && processed < maximumRows && (above > 0 || below < rows - 1)) {
        const int next = ((processed % 2 && above > 0) || below >= rows - 1) ? --above : ++below;
        hint = std::max(hint, widthOf(next));
        ++processed;
    }
    return hint + 1;  // the grid line
}

// Measures just the given rows, both ends included and cut to those that exist, without the limit
// of sizeHintForColumn(). If none exist the result is 1.
int ResultGrid::contentWidth(int column, int firstRow, int lastRow) const {
    if (!model()) return 0;
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex root = rootIndex();
    int hint = 0;
    for (int row = std::max(0, firstRow); row <= lastRow && row < rowCount(); ++row) {
        const QModelIndex index = model()->index(row, column, root);
        hint = std::max(hint, itemDelegateForIndex(index)->sizeHint(option, index).width());
    }
    return hint + 1;  // the grid line
}

void ResultGrid::resizeColumnToContents(int column) {
    const int content = sizeHintForColumn(column);
    const int header = columns_->sectionSizeHint(column);
    // The wider of cells and title wins, so fitting a column never cuts off its heading.
    columns_->resizeSection(column, std::max(content, header));
}

// The header asks its parent view for each column's width, which leads back to
// sizeHintForColumn().
void ResultGrid::resizeColumnsToContents() { columns_->resizeSections(QHeaderView::ResizeToContents); }

QString ResultGrid::selectionText() const {
    // The raw values come from ResultModel::value(), so a grid showing another kind of model has
    // no text to offer.
    const auto* m = qobject_cast<const ResultModel*>(model());
    if (!m || !selectionModel()) return QString();
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) return QString();
    // Finds the smallest rectangle around all selected ranges. Cells in it that are not selected
    // become empty fields, which keeps the others in their columns: A at row 2, column 1 and B at
    // row 4, column 3 give three lines of three fields, A first and B last. Columns come in model
    // order, even if moved on screen.
    int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
    for (const QItemSelectionRange& r : selection) {
        top = std::min(top, r.top());
        bottom = std::max(bottom, r.bottom());
        left = std::min(left, r.left());
        right = std::max(right, r.right());
    }
    QString out;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (column > left) out += '\t';
            if (selection.contains(m->index(row, column))) out += tsvCell(m->value(row, column));
        }
        out += '\n';
    }
    return out;
}

void ResultGrid::copySelection() const {
    const QString text = selectionText();
    // With nothing selected the clipboard keeps what it held.
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void ResultGrid::keyPressEvent(QKeyEvent* event) {
    // Handled before the base class sees the key, as its own copy takes the current cell only. The
    // event is accepted even when there was nothing to copy.
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}
