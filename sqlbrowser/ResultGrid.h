#pragma once
// The browser's result grid: read-only, column titles, row numbers, resizable columns, grid
// lines. Ctrl+C copies the selected cells as tab-separated text (NULL as an empty cell).
//
// It looks and answers keys and the mouse as a table view does, but keeps nothing per row: all
// rows have one height, so a row's place is arithmetic, and the row numbers are painted for the
// rows on screen only. (A table view's row header keeps a size per row: a scroll through two
// million rows would hold 16 MB there that the block cache never holds.)
#include <QAbstractItemView>

class QHeaderView;
class ResultModel;
class ResultRowNumbers;
class ResultCorner;

class ResultGrid : public QAbstractItemView {
    Q_OBJECT
public:
    explicit ResultGrid(QWidget* parent = nullptr);
    ~ResultGrid() override;

    void setModel(QAbstractItemModel* model) override;
    void setSelectionModel(QItemSelectionModel* selectionModel) override;

    // The column titles (interactive widths); the row numbers have no header object.
    QHeaderView* horizontalHeader() const { return columns_; }
    int rowHeight() const { return rowHeight_; }
    // The rows from the top of the view (per row scrolling), and how many fit.
    int topRow() const;
    int rowsInViewport() const;
    // The row at a viewport height (outside the rows too); -1 without rows.
    int rowAtY(int y) const;

    // Column widths from the rows read so far, as a table view does it (its header's precision).
    void resizeColumnsToContents();
    void resizeColumnToContents(int column);
    int sizeHintForColumn(int column) const override;
    // The width the cells of the rows [firstRow, lastRow] of the column need, the grid line included.
    int contentWidth(int column, int firstRow, int lastRow) const;

    // The selected cells of the model as lines of tab-separated values, the bounding rectangle of
    // the selection; cells inside it that are not selected stay empty.
    QString selectionText() const;
    void copySelection() const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

    // Selecting whole rows and columns from their headers; with anchor false the selection
    // extends from the row or column pressed first.
    void selectRow(int row, bool anchor);
    void selectColumn(int column, bool anchor);

public slots:
    void reset() override;
    void updateGeometries() override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void initViewItemOption(QStyleOptionViewItem* option) const override;

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class ResultRowNumbers;
    int rowCount() const;
    int columnCount() const;
    int rowNumbersWidth() const;
    void columnResized(int column, int oldSize, int newSize);
    void selectSections(bool rows, int section, bool anchor);

    QHeaderView* columns_;
    ResultRowNumbers* rowNumbers_;
    ResultCorner* corner_;
    int rowHeight_;
    int rowAnchor_ = 0, columnAnchor_ = 0;
    QItemSelectionModel::SelectionFlag ctrlDragFlag_ = QItemSelectionModel::Select;
    QPersistentModelIndex hover_;
    QList<QMetaObject::Connection> modelConnections_;
    mutable int numbersWidthRows_ = -1;  // the row count the cached width is for
    mutable int numbersWidth_ = 0;
};
