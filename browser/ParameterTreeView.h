#pragma once
// The tree control L_ZOZNAM_V: no header, no dragging, uniform row heights (so a level of tens of
// thousands of nodes lays out without asking each row), incremental keyboard search that compares
// only captions already resolved, and a mouse-up signal for the context menu. A right press does
// not move the focus: the menu is for the focused node.
#include <QTreeView>

class ParameterTreeView : public QTreeView {
    Q_OBJECT

public:
    explicit ParameterTreeView(QWidget* parent = nullptr);

    void keyboardSearch(const QString& search) override;

signals:
    void mouseUp(Qt::MouseButton button, const QPoint& globalPos);

protected:
    // The captions of the rows about to be painted are resolved first, all together.
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
