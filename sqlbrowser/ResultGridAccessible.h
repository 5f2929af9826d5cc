#pragma once
// The result grid as assistive technology reads it: a table whose column headers are the model's
// column titles, whose row headers are the row numbers, with the current cell and the selection.
// Qt gives this only to its own table, tree and list views; the grid is an item view of its own.
//
// Cells are made when a client asks for them and kept by (row, column), registered with
// QAccessible so that a client can come back to them; all of them are released when the model is
// reset or changes its columns, those of removed rows when rows go. So what this holds grows with
// the cells a client asked for, never with the rows the grid has read.
//
// Children, as Qt numbers a view with both headers: index 0 the corner, then row by row (the
// column headers first), each row its row header and its cells.
#include <QAccessibleObject>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>

class QAbstractItemModel;
class QItemSelection;
class QModelIndex;
class ResultGrid;

// The grid's interface for the accessibility factory; null for any other object.
QAccessibleInterface* resultGridAccessible(const QString& className, QObject* object);

// What the grid tells assistive technology. Each returns at once while no client listens.
namespace resultgridaccess {
// The model was reset: a new result (or none). Sends the table's model change, a reorder of its
// children and, when the grid has the keyboard focus, the focus on the current cell (Qt's
// AT-SPI bridge ignores the table event; the other two make a client read the table again).
void resultShown(ResultGrid* grid);
// The current cell moved: the focus on it, when the grid has the keyboard focus.
void currentChanged(ResultGrid* grid, const QModelIndex& current);
// Cells were selected or deselected.
void selectionChanged(ResultGrid* grid, const QItemSelection& selected, const QItemSelection& deselected);
}  // namespace resultgridaccess

class AccessibleResultGrid : public QAccessibleObject, public QAccessibleTableInterface, public QAccessibleActionInterface {
public:
    explicit AccessibleResultGrid(ResultGrid* grid);
    ~AccessibleResultGrid() override;

    ResultGrid* grid() const;
    // The interface of a cell: row -1 is a column header, column -1 a row header, both the
    // corner. Made and registered on the first request; null outside the table.
    QAccessibleInterface* cell(int row, int column) const;
    // The child index of a cell (same coordinates as cell()); -1 outside the table.
    int childIndex(int row, int column) const;
    // How many cell interfaces are kept now.
    int keptCells() const { return int(cells_.size()); }

    // QAccessibleInterface
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override;
    QRect rect() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // QAccessibleActionInterface: the focus to the grid, as a reader's "focus this" asks.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Releases every cell; releases the cells of rows from `first` on.
    void releaseCells();
    void releaseRowsFrom(int first);
    // Follows the grid's model (it may be replaced).
    void watchModel();

private:
    bool selectSpan(bool rows, int section, bool select);

    mutable QHash<QPair<int, int>, QAccessible::Id> cells_;
    QPointer<QAbstractItemModel> model_;
    QList<QMetaObject::Connection> connections_;
};
