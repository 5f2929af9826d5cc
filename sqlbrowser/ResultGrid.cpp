#include "sqlbrowser/ResultGrid.h"

#include "sqlbrowser/ResultModel.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSet>
#include <algorithm>

namespace {

// A cell as spreadsheets read it back: quoted when it holds a tab, a line break or a quote.
QString tsvCell(const QVariant& value) {
    if (value.isNull()) return QString();
    QString text = ResultModel::displayText(value);
    if (text.contains('\t') || text.contains('\n') || text.contains('\r') || text.contains('"'))
        text = '"' + text.replace('"', QStringLiteral("\"\"")) + '"';
    return text;
}

}  // namespace

ResultGrid::ResultGrid(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(true);
    setWordWrap(false);
    setAlternatingRowColors(false);
    horizontalHeader()->setVisible(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(true);
    // Widths from the first block at most: never a reason to read further into the result.
    horizontalHeader()->setResizeContentsPrecision(256);
    verticalHeader()->setVisible(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString ResultGrid::selectionText() const {
    const auto* m = qobject_cast<const ResultModel*>(model());
    if (!m || !selectionModel()) return QString();
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty()) return QString();
    int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
    for (const QItemSelectionRange& r : selection) {
        top = std::min(top, r.top());
        bottom = std::max(bottom, r.bottom());
        left = std::min(left, r.left());
        right = std::max(right, r.right());
    }
    QString out;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (column > left) out += '\t';
            if (selection.contains(m->index(row, column))) out += tsvCell(m->value(row, column));
        }
        out += '\n';
    }
    return out;
}

void ResultGrid::copySelection() const {
    const QString text = selectionText();
    if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void ResultGrid::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
