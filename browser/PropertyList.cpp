/*
 * Shows caption and value pairs in a two-column table that paints its own cells. A fill runs in a
 * fixed order: beginFill notes how many rows there are, appendRow adds new ones below them, and
 * endFill drops the old ones. Rows count from 1 in the signals, in caption() and value() and in
 * the drawing, but from 0 inside Qt, so one is added or taken away at each crossing.
 */
#include "browser/PropertyList.h"

#include "browser/KeyboardMenu.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
// Hands every cell to the list's own drawing.
class CellPainter : public QStyledItemDelegate {
public:
    explicit CellPainter(PropertyList* list) : QStyledItemDelegate(list), list_(list) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The option's selection state is not passed on, so a selected cell gets no highlight; the
        // current cell shows only when its value is red, by bold type.
        list_->P_ZoznamDrawCell(painter, index.column(), index.row() + 1, option.rect);
    }

private:
    PropertyList* list_;
};
}  // namespace

PropertyList::PropertyList(QWidget* parent) : QTableWidget(1, 2, parent) {
    setObjectName(QStringLiteral("P_Zoznam"));
    setAccessibleName(QStringLiteral("Popis parametra"));
    setHorizontalHeaderLabels({QStringLiteral("Parameter"), QStringLiteral("Hodnota")});
    setColumnWidth(0, 225);
    setColumnWidth(1, 255);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The value column starts at its 255 pixels and takes the free width beside it, so a long
    // value is not cut while the list has room.
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    // The table does not take ownership of a delegate; this one is freed as a child of the list.
    setItemDelegate(new CellPainter(this));
    // The single blank row counts as old in the first fill and goes once that fill has added a
    // row.
    setItem(0, 0, new QTableWidgetItem);
    setItem(0, 1, new QTableWidgetItem);
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { emit doubleClickedRow(row + 1); });
}

void PropertyList::beginFill() { oldRows_ = rowCount(); }

void PropertyList::appendRow(const QString& caption, const QString& value) {
    const int row = rowCount();
    insertRow(row);
    auto* c = new QTableWidgetItem(caption);
    auto* v = new QTableWidgetItem(value);
    c->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    v->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setItem(row, 0, c);
    setItem(row, 1, v);
}

void PropertyList::endFill() {
    // With 3 old rows and 5 appended the count is 8: rows 0 to 2 go and 5 remain. If nothing was
    // appended, 3 is not below 3 and the old rows stay.
    if (oldRows_ > 0 && oldRows_ < rowCount()) model()->removeRows(0, oldRows_);
    // Back to zero, so an endFill() without a beginFill() removes nothing.
    oldRows_ = 0;
    viewport()->update();
}

QString PropertyList::caption(int row) const {
    // A row outside the data, 0 included, has no item and gives an empty string.
    const QTableWidgetItem* i = item(row - 1, 0);
    return i ? i->text() : QString();
}

QString PropertyList::value(int row) const {
    const QTableWidgetItem* i = item(row - 1, 1);
    return i ? i->text() : QString();
}

QFont PropertyList::cellFont(bool bold) {
    QFont f(QStringLiteral("Sans Serif"), 8);
    f.setStyleHint(QFont::SansSerif);
    f.setBold(bold);
    return f;
}

void PropertyList::P_ZoznamDrawCell(QPainter* painter, int column, int row, const QRect& rect) {
    const QString text = column == 0 ? caption(row) : value(row);
    const CellColours colours = cellColours(palette());
    // Only the value column can be red, and without isRedRow set no cell is.
    if (column == 1 && isRedRow && isRedRow(row)) {
        const bool current = currentRow() == row - 1 && currentColumn() == column;
        Tab_TextOut(painter, text, current, colours.background, colours.editable, rect);
    } else {
        Tab_TextOut(painter, text, false, colours.background, colours.text, rect);
    }
}

PropertyList::CellColours PropertyList::cellColours(const QPalette& palette) {
    // The active group is read whatever the window's state, so the colours do not change when it
    // loses the focus.
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    // Lightness runs from 0 to 255, so 128 splits it in the middle: a base of (32, 32, 32) has 32
    // and counts as dark. Any lighter base gets plain white, not its own shade.
    if (base.lightness() >= 128) return {Qt::white, Qt::black, QColor(255, 0, 0)};
    // A dark palette: its own background and text, and a red light enough to read on it.
    return {base, palette.color(QPalette::Active, QPalette::Text), QColor(255, 80, 80)};
}

void PropertyList::Tab_TextOut(QPainter* painter, const QString& text, bool bold, const QColor& background,
                               const QColor& fontColour, const QRect& rect) {
    // The painter is shared by the cells of one paint; without save and restore the clip, font and
    // pen would carry over to the next cell.
    painter->save();
    painter->setClipRect(rect);
    painter->fillRect(rect, background);
    painter->setFont(cellFont(bold));
    painter->setPen(fontColour);
    // Only the left and top edges move in: a cell of 225 by 18 leaves 223 by 16 for the text.
    painter->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter->restore();
}

void PropertyList::mouseReleaseEvent(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    const QPoint global = event->globalPosition().toPoint();
    // Below the last row rowAt() gives -1, so the signal carries 0, which is no data row.
    const int row = rowAt(event->position().toPoint().y()) + 1;
    QTableWidget::mouseReleaseEvent(event);
    // Sent after the table has handled the release, so a slot that opens a menu does not hold that
    // up.
    emit mouseUp(button, global, row);
}

void PropertyList::keyPressEvent(QKeyEvent* event) {
    if (keyboardmenu::isMenuKey(event)) {
        keyboardmenu::open(this);
        event->accept();
        return;
    }
    // Return and the keypad's Enter count alike; with no current row the key goes on to the table.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        emit doubleClickedRow(currentRow() + 1);
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void PropertyList::contextMenuEvent(QContextMenuEvent* event) {
    // A right click opens the menu on the mouse button's release.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    const QModelIndex current = currentIndex();
    // Scrolled into view first, so that the anchor is worked out from where the row ends up.
    if (current.isValid()) scrollTo(current);
    // With no current row, currentRow() is -1 and the signal carries 0, as for a click below the
    // rows.
    emit menuKey(keyboardmenu::anchor(this, current), currentRow() + 1);
    event->accept();
}
