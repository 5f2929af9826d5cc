#pragma once
// One cell of the result grid as assistive technology reads it: a data cell, a column header
// (row -1: the column's title), a row header (column -1: the row's number) or the corner (both).
// It holds only its place; its text, state and rectangle are read from the grid when asked.
#include <QAccessibleInterface>
#include <QPointer>

class ResultGrid;

class AccessibleResultCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    AccessibleResultCell(ResultGrid* grid, int row, int column);

    int row() const { return row_; }
    int column() const { return column_; }
    ResultGrid* grid() const { return grid_; }

    // QAccessibleInterface
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTableCellInterface
    bool isSelected() const override;
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    bool isDataCell() const { return row_ >= 0 && column_ >= 0; }
    QAccessibleInterface* tableCell(int row, int column) const;

    QPointer<ResultGrid> grid_;
    int row_;
    int column_;
};
