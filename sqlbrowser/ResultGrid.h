#pragma once
// The browser's result grid: read-only, column titles, row numbers, resizable columns, grid
// lines. Ctrl+C copies the selected cells as tab-separated text (NULL as an empty cell).
#include <QTableView>

class ResultModel;

class ResultGrid : public QTableView {
    Q_OBJECT
public:
    explicit ResultGrid(QWidget* parent = nullptr);

    // The selected cells of the model as lines of tab-separated values, the bounding rectangle of
    // the selection; cells inside it that are not selected stay empty.
    QString selectionText() const;
    void copySelection() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
