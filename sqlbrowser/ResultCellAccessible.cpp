/*
 * Answers the questions of assistive technology about one place in the result grid by asking the
 * grid and its model afresh on each call. The signs of row_ and column_ choose between data cell,
 * header and corner in the text, role and rectangle. Since the grid can be destroyed or its result
 * replaced while a cell object lives on, the methods that read the model first pass through
 * isValid(). Neighbouring header cells are fetched through the grid's own accessible object.
 */
#include "sqlbrowser/ResultCellAccessible.h"

#include "sqlbrowser/ResultGrid.h"
#include "sqlbrowser/ResultGridAccessible.h"

#include <QAccessible>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QWidget>
#include <QWindow>

AccessibleResultCell::AccessibleResultCell(ResultGrid* grid, int row, int column)
    : grid_(grid), row_(row), column_(column) {}

// Only the upper bounds are tested, so -1 passes and a column header stays valid in a result
// without rows. A cell at row 20 turns invalid once a new result has five rows; a destroyed grid
// is seen as null through the QPointer.
bool AccessibleResultCell::isValid() const {
    if (!grid_ || !grid_->model()) return false;
    const QAbstractItemModel* m = grid_->model();
    return row_ < m->rowCount(grid_->rootIndex()) && column_ < m->columnCount(grid_->rootIndex());
}

QWindow* AccessibleResultCell::window() const {
    return grid_ && grid_->window() ? grid_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleResultCell::parent() const {
    return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
}

QAccessibleInterface* AccessibleResultCell::table() const { return parent(); }

// Gives null when the grid is gone or its accessible object is not an AccessibleResultGrid, so
// callers must test the result.
QAccessibleInterface* AccessibleResultCell::tableCell(int row, int column) const {
    QAccessibleInterface* t = parent();
    auto* grid = t ? dynamic_cast<AccessibleResultGrid*>(t) : nullptr;
    return grid ? grid->cell(row, column) : nullptr;
}

QString AccessibleResultCell::text(QAccessible::Text t) const {
    if (!isValid()) return QString();
    const QAbstractItemModel* m = grid_->model();
    if (row_ < 0 && column_ < 0) return QString();  // the corner
    if (row_ < 0 || column_ < 0) {
        // Headers have a name only; other kinds of text are empty for them.
        if (t != QAccessible::Name) return QString();
        return row_ < 0 ? m->headerData(column_, Qt::Horizontal).toString()
                        : m->headerData(row_, Qt::Vertical).toString();
    }
    const QModelIndex index = m->index(row_, column_, grid_->rootIndex());
    switch (t) {
        case QAccessible::Name:
        case QAccessible::Value: {
            // The model may give a cell a separate text for reading aloud; the displayed text
            // serves only when that role returns nothing.
            const QVariant accessible = index.data(Qt::AccessibleTextRole);
            return accessible.isValid() ? accessible.toString() : index.data(Qt::DisplayRole).toString();
        }
        case QAccessible::Description:
            return index.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return QString();
    }
}

// The rectangle is in screen coordinates, each part mapped from the widget that draws it: the
// header, the row-number strip or the viewport.
QRect AccessibleResultCell::rect() const {
    if (!isValid()) return QRect();
    QHeaderView* columns = grid_->horizontalHeader();
    // Relative to the first row on screen: with top row 100 and height 20, row 103 starts at 60,
    // and a row above the top gets a negative value.
    const int rowTop = (row_ - grid_->topRow()) * grid_->rowHeight();
    const QWidget* numbers = grid_->findChild<QWidget*>(QStringLiteral("RowNumbers"));
    if (row_ < 0 && column_ < 0) {
        if (!numbers) return QRect();
        // The corner takes its left edge and width from the row numbers and its top and height
        // from the column header.
        return QRect(QPoint(numbers->mapToGlobal(QPoint(0, 0)).x(), columns->mapToGlobal(QPoint(0, 0)).y()),
                     QSize(numbers->width(), columns->height()));
    }
    if (row_ < 0) {
        const QRect section(columns->sectionViewportPosition(column_), 0, columns->sectionSize(column_), columns->height());
        return QRect(columns->mapToGlobal(section.topLeft()), section.size());
    }
    if (column_ < 0) {
        if (!numbers) return QRect();
        return QRect(numbers->mapToGlobal(QPoint(0, rowTop)), QSize(numbers->width(), grid_->rowHeight()));
    }
    const QRect cell = grid_->visualRect(grid_->model()->index(row_, column_, grid_->rootIndex()));
    return QRect(grid_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::Role AccessibleResultCell::role() const {
    if (row_ < 0 && column_ < 0) return QAccessible::Pane;
    if (row_ < 0) return QAccessible::ColumnHeader;
    if (column_ < 0) return QAccessible::RowHeader;
    return QAccessible::Cell;
}

QAccessible::State AccessibleResultCell::state() const {
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    s.readOnly = true;
    if (!grid_->isVisible()) s.invisible = true;
    if (!grid_->isEnabled()) s.disabled = true;
    // Headers stop here; selection, focus and the off-screen test apply to data cells alone.
    if (!isDataCell()) return s;
    const QRect cell = grid_->visualRect(grid_->model()->index(row_, column_, grid_->rootIndex()));
    // A cell partly cut by the edge still intersects the viewport and counts as on screen.
    if (!grid_->viewport()->rect().intersects(cell)) s.offscreen = true;
    s.selectable = true;
    s.focusable = true;
    s.selected = isSelected();
    const QModelIndex current = grid_->currentIndex();
    s.focused = grid_->hasFocus() && current.row() == row_ && current.column() == column_;
    return s;
}

void* AccessibleResultCell::interface_cast(QAccessible::InterfaceType type) {
    // The cast is needed because the class has two bases: the void pointer must hold the address
    // of the table-cell part, not that of the whole object.
    if (type == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
}

bool AccessibleResultCell::isSelected() const {
    if (!isValid() || !isDataCell() || !grid_->selectionModel()) return false;
    return grid_->selectionModel()->isSelected(grid_->model()->index(row_, column_, grid_->rootIndex()));
}

QList<QAccessibleInterface*> AccessibleResultCell::columnHeaderCells() const {
    if (!isValid() || row_ < 0 || column_ < 0) return {};
    QAccessibleInterface* header = tableCell(-1, column_);
    // A missing header gives an empty list, not a list holding a null pointer.
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

QList<QAccessibleInterface*> AccessibleResultCell::rowHeaderCells() const {
    if (!isValid() || row_ < 0 || column_ < 0) return {};
    QAccessibleInterface* header = tableCell(row_, -1);
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}
