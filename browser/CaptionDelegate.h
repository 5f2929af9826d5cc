#pragma once
// The one column of a caption list (the parameter tree, the chooser's list). Its width follows
// the widest caption painted so far and is never less than the panel, so the tree scrolls
// sideways to a long caption instead of cutting it; a caption that does not show whole gives its
// full text as a tooltip. Only the rows that are painted are measured, once their paint is done: a
// caption of a row that is not shown is never asked for, and the row height stays the view's own.
#include <QFontMetrics>
#include <QStyledItemDelegate>
#include <vector>

class QTreeView;

class CaptionDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Becomes the view's item delegate and takes over the width of its column.
    explicit CaptionDelegate(QTreeView* view);

    // The right edge, in the column's own coordinates, of the widest caption painted so far (the
    // rows of the last paint count once the event loop has run).
    int widestPainted() const { return widest_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The column as wide as the widest caption, at least as wide as the viewport.
    void fit();
    // Measures the captions painted since the last call and widens the column when needed.
    void measurePainted();

    struct Painted {
        int left;  // the row's left edge in the column's coordinates
        QFontMetrics metrics;
        QString caption;
    };

    QTreeView* view_;
    QObject* viewport_;
    int widest_ = 0;
    mutable std::vector<Painted> painted_;
    mutable bool measureQueued_ = false;
};
