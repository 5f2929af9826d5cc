/*
 * Connects the tree control to the lazy captions of ParameterTreeModel. Before each paint the
 * uninitialised rows in the exposed area are gathered and handed to the model as one batch, so the
 * base class then paints from stored captions. With a model of another type both overrides fall
 * back to plain QTreeView behaviour.
 */
#include "browser/ParameterTreeView.h"

#include "browser/ParameterTreeModel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <vector>

ParameterTreeView::ParameterTreeView(QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("L_ZOZNAM_V"));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAnimated(false);
}

void ParameterTreeView::keyboardSearch(const QString& search) {
    auto* m = qobject_cast<ParameterTreeModel*>(model());
    if (m) m->setLookupsSuspended(true);
    QTreeView::keyboardSearch(search);
    if (m) m->setLookupsSuspended(false);
}

void ParameterTreeView::paintEvent(QPaintEvent* event) {
    if (auto* m = qobject_cast<ParameterTreeModel*>(model())) {
        const QRect area = event->rect();
        std::vector<TreeNode*> shown;
        // Walks the visible rows from the top of the exposed area; with no row there the index is
        // invalid and the batch is empty.
        for (QModelIndex i = indexAt(QPoint(0, area.top())); i.isValid(); i = indexBelow(i)) {
            if (visualRect(i).top() > area.bottom()) break;
            if (TreeNode* n = m->node(i); n && !n->initialised) shown.push_back(n);
        }
        m->initialiseShown(shown);
    }
    QTreeView::paintEvent(event);
}

void ParameterTreeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void ParameterTreeView::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    const QPoint global = event->globalPosition().toPoint();
    // The base class never saw the right press, so it does not get the release either. The signal
    // comes last, after the base class has finished with the other buttons.
    if (button != Qt::RightButton) QTreeView::mouseReleaseEvent(event);
    emit mouseUp(button, global);
}
