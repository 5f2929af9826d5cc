/*
 * Presents the result grid to assistive technology as a table and sends the events that keep a
 * client's picture of it current. Questions about rows, columns and selection are answered from
 * the grid's model and selection model at the moment of asking. Cell objects come from cell(),
 * which registers them with QAccessible and keeps just their ids in cells_, so repeated requests
 * for one place give the same object. The numbering in childIndex() ties these objects to the
 * child numbers the events carry. When places shift, model signals or modelChange() release the
 * cells concerned. After the grid gets another model, watchModel() must run again, which
 * resultShown() does before it sends anything.
 */
#include "sqlbrowser/ResultGridAccessible.h"

#include "sqlbrowser/ResultCellAccessible.h"
#include "sqlbrowser/ResultGrid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>

namespace {
// Selection events name each cell up to this many; a larger change is told as one event.
constexpr int kCellEventsAtMost = 64;
// selectedCells() lists at most this many (a whole selected result would be millions).
constexpr int kSelectedCellsAtMost = 4096;

// The query returns the interface already registered for the grid or has the factories make one,
// so a call here may create it. The cast gives null if another kind of interface answered.
AccessibleResultGrid* gridInterface(ResultGrid* grid) {
    return dynamic_cast<AccessibleResultGrid*>(QAccessible::queryAccessibleInterface(grid));
}

// Delivery happens within the call, so callers can keep their events on the stack.
void send(QAccessibleEvent& event) { QAccessible::updateAccessibility(&event); }
}  // namespace

// Qt tries the class name of an object and then those of its base classes, so a class derived from
// ResultGrid also arrives here under the base's name. Null lets the search go on.
QAccessibleInterface* resultGridAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("ResultGrid")) return nullptr;
    auto* grid = qobject_cast<ResultGrid*>(object);
    return grid ? new AccessibleResultGrid(grid) : nullptr;
}

AccessibleResultGrid::AccessibleResultGrid(ResultGrid* grid) : QAccessibleObject(grid) { watchModel(); }

// The functors connected in watchModel() capture this object without a context object, so Qt does
// not drop them when it dies. Without the disconnects, a later model signal would call into a
// destroyed interface.
AccessibleResultGrid::~AccessibleResultGrid() {
    for (const QMetaObject::Connection& c : std::as_const(connections_)) QObject::disconnect(c);
    releaseCells();
}

// object() becomes null when the grid is destroyed while a client still holds the interface; that
// is why callers test the result.
ResultGrid* AccessibleResultGrid::grid() const { return static_cast<ResultGrid*>(object()); }

void AccessibleResultGrid::watchModel() {
    ResultGrid* g = grid();
    QAbstractItemModel* m = g ? g->model() : nullptr;
    // The same model must not be connected twice. Null on both sides counts as unchanged only
    // without connections: model_ clears itself when its model is destroyed, and the cells and
    // handles left from that model still have to go.
    if (m == model_ && (m || connections_.isEmpty())) return;
    for (const QMetaObject::Connection& c : std::as_const(connections_)) QObject::disconnect(c);
    connections_.clear();
    releaseCells();
    model_ = m;
    if (!m) return;
    // Cells keep their place in the table; whatever moves places releases them.
    auto all = [this] { releaseCells(); };
    // Reading on keeps the cells: if 200 rows are known and 50 more arrive, first is 200, and no
    // kept cell has a row that high. A column change releases everything, because the row length
    // enters into every child index.
    connections_ = {
        QObject::connect(m, &QAbstractItemModel::modelReset, all),
        QObject::connect(m, &QAbstractItemModel::layoutChanged, all),
        QObject::connect(m, &QAbstractItemModel::columnsInserted, all),
        QObject::connect(m, &QAbstractItemModel::columnsRemoved, all),
        QObject::connect(m, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int) { releaseRowsFrom(first); }),
        QObject::connect(m, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int) { releaseRowsFrom(first); }),
    };
}

// The table is emptied before the first interface is deleted, so a lookup during the deletions
// cannot find an id that is about to go.
void AccessibleResultGrid::releaseCells() {
    const QHash<QPair<int, int>, QAccessible::Id> cells = std::exchange(cells_, {});
    for (QAccessible::Id id : cells) QAccessible::deleteAccessibleInterface(id);
}

void AccessibleResultGrid::releaseRowsFrom(int first) {
    for (auto it = cells_.begin(); it != cells_.end();) {
        // Row headers and cells at or below the first row that moved; column headers stay.
        if (it.key().first >= first) {
            QAccessible::deleteAccessibleInterface(it.value());
            // erase() invalidates the iterator it is given, so the walk goes on from the one it
            // returns. With first = 5, rows 5 and up are released while rows -1 to 4 stay.
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
}

// QAccessible calls this while it delivers a table model change, so the ModelReset from
// resultShown() ends in the default branch. A change the model's own signals have already handled
// finds no cells left to release.
void AccessibleResultGrid::modelChange(QAccessibleTableModelChangeEvent* event) {
    switch (event->modelChangeType()) {
        case QAccessibleTableModelChangeEvent::RowsInserted:
        case QAccessibleTableModelChangeEvent::RowsRemoved:
            releaseRowsFrom(event->firstRow());
            break;
        case QAccessibleTableModelChangeEvent::DataChanged:
            break;  // cells read their text when asked
        default:
            releaseCells();
            break;
    }
}

// Counts the rows the model has announced so far, without the header row, so the number can grow
// while the user scrolls.
int AccessibleResultGrid::rowCount() const {
    const ResultGrid* g = grid();
    return g && g->model() ? g->model()->rowCount(g->rootIndex()) : 0;
}

int AccessibleResultGrid::columnCount() const {
    const ResultGrid* g = grid();
    return g && g->model() ? g->model()->columnCount(g->rootIndex()) : 0;
}

// Numbers the table row by row, with one extra row and column for the headers. With 3 columns a
// row takes 4 numbers, so row 1, column 2 is 2 * 4 + 3 = 11. Appended rows leave earlier numbers
// alone. The product is formed in 64 bits; a place whose number exceeds INT_MAX gets -1, and
// cell() then makes nothing for it.
int AccessibleResultGrid::childIndex(int row, int column) const {
    const int rows = rowCount(), columns = columnCount();
    if (row < -1 || column < -1 || row >= rows || column >= columns) return -1;
    const qint64 index = qint64(row + 1) * (columns + 1) + (column + 1);
    return index <= INT_MAX ? int(index) : -1;
}

QAccessibleInterface* AccessibleResultGrid::cell(int row, int column) const {
    if (childIndex(row, column) < 0) return nullptr;
    const QPair<int, int> key(row, column);
    // An id whose interface no longer exists gives null here; a new cell is then made and its id
    // replaces the old entry.
    if (const auto it = cells_.constFind(key); it != cells_.cend())
        if (QAccessibleInterface* kept = QAccessible::accessibleInterface(*it)) return kept;
    auto* made = new AccessibleResultCell(grid(), row, column);
    // Registering hands the object over to QAccessible, so it must be ended with
    // deleteAccessibleInterface(), not with a plain delete.
    cells_.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

// The inverse of childIndex(): with 3 columns, 11 gives row 11 / 4 - 1 = 1 and column 11 % 4 - 1 =
// 2, and 4 gives row 0, column -1, its row header. The added header column keeps the divisor above
// zero.
QAccessibleInterface* AccessibleResultGrid::child(int index) const {
    const int columns = columnCount() + 1;
    if (index < 0 || index >= childCount()) return nullptr;
    return cell(index / columns - 1, index % columns - 1);
}

// Without columns there are no headers either. With 2 columns and no rows the corner and both
// titles remain, 1 * 3 = 3 children. Larger tables are capped at INT_MAX.
int AccessibleResultGrid::childCount() const {
    if (columnCount() == 0) return 0;
    const qint64 count = qint64(rowCount() + 1) * (columnCount() + 1);
    return int(std::min<qint64>(count, INT_MAX));
}

// A cell of another grid may have coordinates that also exist here, so the owner is compared
// before the place.
int AccessibleResultGrid::indexOfChild(const QAccessibleInterface* child) const {
    const auto* c = dynamic_cast<const AccessibleResultCell*>(child);
    if (!c || c->grid() != grid()) return -1;
    return childIndex(c->row(), c->column());
}

// Table coordinates start at the first data cell. Negative ones mean headers to cell(), so they
// are refused here.
QAccessibleInterface* AccessibleResultGrid::cellAt(int row, int column) const {
    return row >= 0 && column >= 0 ? cell(row, column) : nullptr;
}

// Names the current cell whether or not the grid itself has the keyboard focus; state() tells the
// latter.
QAccessibleInterface* AccessibleResultGrid::focusChild() const {
    const ResultGrid* g = grid();
    if (!g) return nullptr;
    const QModelIndex current = g->currentIndex();
    return current.isValid() ? cellAt(current.row(), current.column()) : nullptr;
}

QAccessibleInterface* AccessibleResultGrid::childAt(int x, int y) const {
    const ResultGrid* g = grid();
    if (!g) return nullptr;
    const QPoint at = g->viewport()->mapFromGlobal(QPoint(x, y));
    // The screen point is tested against the viewport first, so a point over the header is not
    // looked up as a cell.
    const QModelIndex index = g->viewport()->rect().contains(at) ? g->indexAt(at) : QModelIndex();
    if (index.isValid()) return cellAt(index.row(), index.column());
    const QHeaderView* columns = g->horizontalHeader();
    const QPoint inHeader = columns->mapFromGlobal(QPoint(x, y));
    if (columns->rect().contains(inHeader)) {
        // logicalIndexAt() allows for the header's scroll position and gives -1 beyond the last
        // column, which must not reach cell(), where -1 means the corner.
        const int column = columns->logicalIndexAt(inHeader.x());
        return column >= 0 ? cell(-1, column) : nullptr;
    }
    return nullptr;
}

QWindow* AccessibleResultGrid::window() const {
    const ResultGrid* g = grid();
    return g && g->window() ? g->window()->windowHandle() : nullptr;
}

// A grid without a parent widget is a window of its own and has the application as its parent. The
// cast gives both branches one type.
QAccessibleInterface* AccessibleResultGrid::parent() const {
    const ResultGrid* g = grid();
    if (!g) return nullptr;
    return QAccessible::queryAccessibleInterface(g->parentWidget() ? static_cast<QObject*>(g->parentWidget()) : qApp);
}

QString AccessibleResultGrid::text(QAccessible::Text t) const {
    const ResultGrid* g = grid();
    if (!g) return QString();
    switch (t) {
        case QAccessible::Name: return g->accessibleName();
        case QAccessible::Description: return g->accessibleDescription();
        default: return QString();
    }
}

QAccessible::State AccessibleResultGrid::state() const {
    QAccessible::State s;
    const ResultGrid* g = grid();
    if (!g) {
        s.invalid = true;
        return s;
    }
    s.focusable = true;
    s.focused = g->hasFocus();
    s.readOnly = true;
    // The other selection modes set neither of these two flags.
    s.multiSelectable = g->selectionMode() == QAbstractItemView::MultiSelection;
    s.extSelectable = g->selectionMode() == QAbstractItemView::ExtendedSelection;
    if (!g->isVisible()) s.invisible = true;
    if (!g->isEnabled()) s.disabled = true;
    return s;
}

QRect AccessibleResultGrid::rect() const {
    const ResultGrid* g = grid();
    return g ? QRect(g->mapToGlobal(QPoint(0, 0)), g->size()) : QRect();
}

// Each cast moves the pointer to the right base before it becomes void*. A bare this would hand
// the caller the wrong address, as the class has several bases.
void* AccessibleResultGrid::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList AccessibleResultGrid::actionNames() const {
    const ResultGrid* g = grid();
    return g && g->isEnabled() && g->focusPolicy() != Qt::NoFocus ? QStringList{setFocusAction()} : QStringList{};
}

// The names are asked for again because the grid may have been disabled or destroyed since the
// client read them. A match also proves that grid() is not null.
void AccessibleResultGrid::doAction(const QString& actionName) {
    if (actionName == setFocusAction() && actionNames().contains(actionName)) grid()->setFocus(Qt::OtherFocusReason);
}

QString AccessibleResultGrid::columnDescription(int column) const {
    const ResultGrid* g = grid();
    return g && g->model() ? g->model()->headerData(column, Qt::Horizontal).toString() : QString();
}

QString AccessibleResultGrid::rowDescription(int row) const {
    const ResultGrid* g = grid();
    return g && g->model() ? g->model()->headerData(row, Qt::Vertical).toString() : QString();
}

// Adds up the areas of the ranges without visiting cells, so a selection of millions costs little.
// For example, 2,000,000 rows by 1,100 columns is 2.2 billion, above INT_MAX, hence the 64-bit sum
// and the cap.
int AccessibleResultGrid::selectedCellCount() const {
    const ResultGrid* g = grid();
    if (!g || !g->selectionModel()) return 0;
    qint64 count = 0;
    for (const QItemSelectionRange& r : g->selectionModel()->selection()) count += qint64(r.width()) * r.height();
    return int(std::min<qint64>(count, INT_MAX));
}

QList<QAccessibleInterface*> AccessibleResultGrid::selectedCells() const {
    QList<QAccessibleInterface*> out;
    const ResultGrid* g = grid();
    if (!g || !g->selectionModel()) return out;
    for (const QItemSelectionRange& r : g->selectionModel()->selection())
        for (int row = r.top(); row <= r.bottom(); ++row)
            for (int column = r.left(); column <= r.right(); ++column) {
                // Each cell listed is made and kept, so the limit bounds memory as well as time.
                // The list can therefore be shorter than selectedCellCount() says.
                if (out.size() >= kSelectedCellsAtMost) return out;
                if (QAccessibleInterface* c = cellAt(row, column)) out << c;
            }
    return out;
}

// A column counts only when it is selected in all its rows. The selection gives no promised order,
// so the result is sorted.
QList<int> AccessibleResultGrid::selectedColumns() const {
    const ResultGrid* g = grid();
    QList<int> out;
    if (!g || !g->selectionModel()) return out;
    for (const QModelIndex& i : g->selectionModel()->selectedColumns()) out << i.column();
    std::sort(out.begin(), out.end());
    return out;
}

QList<int> AccessibleResultGrid::selectedRows() const {
    const ResultGrid* g = grid();
    QList<int> out;
    if (!g || !g->selectionModel()) return out;
    for (const QModelIndex& i : g->selectionModel()->selectedRows()) out << i.row();
    std::sort(out.begin(), out.end());
    return out;
}

int AccessibleResultGrid::selectedColumnCount() const { return int(selectedColumns().size()); }

int AccessibleResultGrid::selectedRowCount() const { return int(selectedRows().size()); }

bool AccessibleResultGrid::isColumnSelected(int column) const {
    const ResultGrid* g = grid();
    return g && g->selectionModel() && g->selectionModel()->isColumnSelected(column, g->rootIndex());
}

bool AccessibleResultGrid::isRowSelected(int row) const {
    const ResultGrid* g = grid();
    return g && g->selectionModel() && g->selectionModel()->isRowSelected(row, g->rootIndex());
}

bool AccessibleResultGrid::selectSpan(bool rows, int section, bool select) {
    ResultGrid* g = grid();
    if (!g || !g->selectionModel() || g->selectionMode() == QAbstractItemView::NoSelection) return false;
    const int count = rows ? rowCount() : columnCount();
    const int other = rows ? columnCount() : rowCount();
    // With nothing in the other direction, the span's last index would lie at -1, so no range
    // could be formed.
    if (section < 0 || section >= count || other == 0) return false;
    const QModelIndex root = g->rootIndex();
    QAbstractItemModel* m = g->model();
    const QItemSelection span(rows ? m->index(section, 0, root) : m->index(0, section, root),
                              rows ? m->index(section, other - 1, root) : m->index(other - 1, section, root));
    // No clearing flag is passed, so the rest of the selection stays, and the current cell does
    // not move. A column span covers the rows known now.
    g->selectionModel()->select(span, select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
    return true;
}

bool AccessibleResultGrid::selectRow(int row) { return selectSpan(true, row, true); }
bool AccessibleResultGrid::selectColumn(int column) { return selectSpan(false, column, true); }
bool AccessibleResultGrid::unselectRow(int row) { return selectSpan(true, row, false); }
bool AccessibleResultGrid::unselectColumn(int column) { return selectSpan(false, column, false); }

namespace resultgridaccess {

// The model is followed first, so that a client asking back during the events meets cells of the
// new result. Without a valid current cell the focus event keeps its default child and means the
// table itself.
void resultShown(ResultGrid* grid) {
    if (!QAccessible::isActive() || !grid) return;
    if (AccessibleResultGrid* iface = gridInterface(grid)) iface->watchModel();
    QAccessibleTableModelChangeEvent reset(grid, QAccessibleTableModelChangeEvent::ModelReset);
    send(reset);
    QAccessibleEvent reorder(grid, QAccessible::ObjectReorder);
    send(reorder);
    // The focus only where the keys go: a result run from the editor leaves the reader there.
    if (!grid->hasFocus()) return;
    QAccessibleEvent focus(grid, QAccessible::Focus);
    const QModelIndex current = grid->currentIndex();
    if (AccessibleResultGrid* iface = gridInterface(grid); iface && current.isValid())
        focus.setChild(iface->childIndex(current.row(), current.column()));
    send(focus);
}

void currentChanged(ResultGrid* grid, const QModelIndex& current) {
    if (!QAccessible::isActive() || !grid || !current.isValid() || !grid->hasFocus()) return;
    AccessibleResultGrid* iface = gridInterface(grid);
    const int child = iface ? iface->childIndex(current.row(), current.column()) : -1;
    // No event goes out for a cell without a number, since a child of -1 would put the focus on
    // the whole table.
    if (child < 0) return;
    QAccessibleEvent focus(grid, QAccessible::Focus);
    focus.setChild(child);
    send(focus);
}

void selectionChanged(ResultGrid* grid, const QItemSelection& selected, const QItemSelection& deselected) {
    if (!QAccessible::isActive() || !grid) return;
    AccessibleResultGrid* iface = gridInterface(grid);
    if (!iface) return;
    auto cells = [](const QItemSelection& s) {
        qint64 n = 0;
        for (const QItemSelectionRange& r : s) n += qint64(r.width()) * r.height();
        return n;
    };
    // Both sides share one limit. Moving a row selection in a table of 20 columns changes 20 + 20
    // = 40 cells and names each; with 40 columns it is 80, and a single event is sent.
    if (cells(selected) + cells(deselected) > kCellEventsAtMost) {
        QAccessibleEvent within(grid, QAccessible::SelectionWithin);
        send(within);
        return;
    }
    auto tell = [&](const QItemSelection& s, QAccessible::Event type) {
        for (const QItemSelectionRange& r : s)
            for (int row = r.top(); row <= r.bottom(); ++row)
                for (int column = r.left(); column <= r.right(); ++column) {
                    const int child = iface->childIndex(row, column);
                    if (child < 0) continue;
                    QAccessibleEvent event(grid, type);
                    event.setChild(child);
                    send(event);
                }
    };
    tell(selected, QAccessible::SelectionAdd);
    tell(deselected, QAccessible::SelectionRemove);
}

}  // namespace resultgridaccess
