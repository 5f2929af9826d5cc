/*
 * Builds the Tab order of a container from its layouts. collectLayout and collectWidget call each
 * other down the nesting and append to one shared list, which setFocusOrderFromLayout then chains
 * pair by pair.
 */
#include "dialogs/FocusOrder.h"

#include <QGridLayout>
#include <QLayout>
#include <QWidget>
#include <algorithm>
#include <tuple>

namespace {

void collectLayout(QLayout* layout, QList<QWidget*>& out);

void collectWidget(QWidget* w, QList<QWidget*>& out) {
    if (!w || w->isWindow()) return;
    // A widget that takes Tab focus counts as one stop; its children are not searched.
    if (w->focusPolicy() & Qt::TabFocus) {
        out.append(w);
        return;
    }
    if (w->layout()) {
        collectLayout(w->layout(), out);
        return;
    }
    for (QObject* o : w->children()) collectWidget(qobject_cast<QWidget*>(o), out);
}

void collectLayout(QLayout* layout, QList<QWidget*>& out) {
    QList<QLayoutItem*> items;
    for (int i = 0; i < layout->count(); ++i) items.append(layout->itemAt(i));
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        auto place = [grid](QLayoutItem* item) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(item), &row, &column, &rows, &columns);
            return std::make_tuple(row, column);
        };
        // Grid items come in the order they were added, so they are sorted by row, then column:
        // (0,1) goes before (1,0).
        std::stable_sort(items.begin(), items.end(),
                         [&](QLayoutItem* a, QLayoutItem* b) { return place(a) < place(b); });
    }
    for (QLayoutItem* item : items) {
        if (QWidget* w = item->widget()) collectWidget(w, out);
        else if (QLayout* inner = item->layout()) collectLayout(inner, out);
    }
}

}  // namespace

QList<QWidget*> focusOrderFromLayout(QWidget* container) {
    QList<QWidget*> out;
    if (container && container->layout()) collectLayout(container->layout(), out);
    return out;
}

void setFocusOrderFromLayout(QWidget* container) {
    const QList<QWidget*> order = focusOrderFromLayout(container);
    // Starts at 1, so a list of none or one widget changes nothing.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
