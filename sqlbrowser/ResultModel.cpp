/*
 * Feeds the grid from a block cursor. The model stores only the row and column counts it has
 * announced and asks the cursor for values when they are needed. setEnabled(), clear() and
 * reload() change the counts inside a model reset, so the view drops what it knew of the previous
 * result. fetchMore() reads first and announces the rows afterwards. A DbError while reading leads
 * to fail(), and no further read is tried until a reset lifts the flag.
 */
#include "sqlbrowser/ResultModel.h"

#include "db/BlockCursor.h"
#include "db/DbError.h"
#include "db/IntegerTypes.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <algorithm>

namespace {
constexpr int kMaxFetchStep = 65536;  // rows
}

ResultModel::ResultModel(BlockCursor& cursor, QObject* parent) : QAbstractTableModel(parent), cursor_(cursor) {}

void ResultModel::setEnabled(bool enabled) {
    // An unchanged state does nothing, so a new result under an enabled model needs reload().
    if (enabled == enabled_) return;
    beginResetModel();
    enabled_ = enabled;
    rows_ = enabled ? cursor_.knownRows() : 0;
    columns_ = enabled ? cursor_.columnCount() : 0;
    readFailed_ = false;
    endResetModel();
}

// enabled_ keeps its value, so a later reload() can show rows again. With both counts at zero,
// value() returns before it touches the cursor.
void ResultModel::clear() {
    beginResetModel();
    rows_ = 0;
    columns_ = 0;
    readFailed_ = false;
    endResetModel();
}

void ResultModel::reload() {
    beginResetModel();
    rows_ = enabled_ ? cursor_.knownRows() : 0;
    columns_ = enabled_ ? cursor_.columnCount() : 0;
    readFailed_ = false;
    endResetModel();
}

QString ResultModel::displayText(const QVariant& value) {
    if (value.isNull()) return nullText();
    if (value.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        // 100 bytes show as 0x, 128 hex digits and the ellipsis; exactly 64 bytes show whole.
        constexpr int shown = 64;
        return QStringLiteral("0x") + QString::fromLatin1(bytes.left(shown).toHex().toUpper()) +
               (bytes.size() > shown ? QStringLiteral("…") : QString());
    }
    return value.toString();
}

// The table is flat: a valid parent is a cell, and cells have no children.
int ResultModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int ResultModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

// Errors are caught here because the caller is often Qt's view code, through which exceptions must
// not pass.
QVariant ResultModel::value(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_ || readFailed_) return QVariant();
    try {
        return cursor_.value(row, column);
    } catch (const DbError&) {
        // The result could not be read again (the table went away, the server is gone): keep
        // showing what is there and stop asking.
        fail();
        return QVariant();
    }
}

void ResultModel::fail() const {
    if (readFailed_) return;
    // Set before the signal, so a listener that makes the view ask for values again does not set
    // off a second one.
    readFailed_ = true;
    // The view asks for rows while it lays itself out; whoever listens reports it afterwards.
    emit const_cast<ResultModel*>(this)->readFailed();
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return QVariant();
    switch (role) {
        case Qt::DisplayRole:
            return displayText(value(index.row(), index.column()));
        case Qt::ForegroundRole:
            if (value(index.row(), index.column()).isNull()) return QBrush(QColor(Qt::gray));
            return QVariant();
        case Qt::FontRole:
            if (value(index.row(), index.column()).isNull()) {
                QFont font;
                font.setItalic(true);
                return font;
            }
            return QVariant();
        case Qt::TextAlignmentRole: {
            const QVariant v = value(index.row(), index.column());
            const auto type = v.typeId();
            // Alignment follows the type of each value, not of its column.
            const bool number = integertypes::isInteger(type) || type == QMetaType::Double;
            return QVariant::fromValue(Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        }
        default:
            return QVariant();
    }
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) return section < columns_ ? cursor_.columnName(section) : QVariant();
    return section + 1;
}

Qt::ItemFlags ResultModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

bool ResultModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && enabled_ && !readFailed_ && cursor_.active() && !cursor_.atEnd();
}

// At 400 rows a step asks for 100; at 300,000 a quarter would be 75,000 and is cut to 65,536.
void ResultModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    int added = 0;
    try {
        // Steps grow with the result (a quarter of it, up to a bound that keeps one step short),
        // so the end of a long result is a few dozen steps away, not thousands.
        added = cursor_.fetchMore(std::clamp(rows_ / 4, 0, kMaxFetchStep));
    } catch (const DbError&) {
        fail();
        return;
    }
    if (added <= 0) return;
    // The last row is inclusive: 200 rows and 50 added announce 200 to 249. rows_ may change only
    // between the two calls, as the view relies on the old count before and the new one after.
    beginInsertRows(QModelIndex(), rows_, rows_ + added - 1);
    rows_ += added;
    endInsertRows();
}
