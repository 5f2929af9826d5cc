#pragma once
// The widths of the result grid's columns. A new result gets them from the rows that fit the
// view, before its first paint (reading further rows only to size columns would cost more than
// showing them). Afterwards they only widen, never narrow: after every block the grid reads and
// when scrolling comes to rest, a column grows to the widest of its cells on screen, up to the
// maximum. A column the user has resized by hand keeps the width given until the next result.
#include <QObject>
#include <vector>

class QTimer;
class ResultGrid;

class ColumnWidths : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 400;  // what the widths of a result grow to at most
    static constexpr int kPadding = 8;     // beside the widest cell
    static constexpr int kIdleMs = 150;    // scrolling at rest

    explicit ColumnWidths(ResultGrid* grid);

    // A new result: every column from the rows on screen and its title.
    void fit();
    // Columns whose cells on screen need more room grow to it.
    void widen();

private:
    int wanted(int column, int firstRow, int lastRow) const;
    void apply(bool widenOnly);
    void watchModel();

    ResultGrid* grid_;
    QTimer* idle_;
    std::vector<bool> byHand_;  // per column: resized by the user
    bool setting_ = false;
    QObject* watched_ = nullptr;
    QMetaObject::Connection rowsInserted_;
};
