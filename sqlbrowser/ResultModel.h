#pragma once
// The data source between the browser's query and its grid: a read-only table over a result read
// in blocks. The view grows the row count block by block as it scrolls (canFetchMore/fetchMore);
// values come from the cursor's bounded cache, so memory stays bounded however long the result.
// Disabled, it shows nothing. A read that fails while the view scrolls is reported by a signal.
#include <QAbstractTableModel>

class BlockCursor;

class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultModel(BlockCursor& cursor, QObject* parent = nullptr);

    // Shows the cursor's current result (enabled) or nothing (disabled).
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Forgets the result before the cursor is closed.
    void clear();
    // Shows the result the cursor has just opened.
    void reload();

    // Text shown for NULL, and its colour; an empty text shows as an empty cell.
    static QString nullText() { return QStringLiteral("(NULL)"); }
    // The text of a value as the grid shows it (NULL gives nullText()).
    static QString displayText(const QVariant& value);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The raw value of a cell (for copying); NULL is a null QVariant.
    QVariant value(int row, int column) const;

signals:
    // The rest of the result could not be read (the connection was lost, the table went away);
    // once per result. The rows read so far stay shown.
    void readFailed();

private:
    BlockCursor& cursor_;
    bool enabled_ = false;
    int rows_ = 0;     // rows the view has been told about
    int columns_ = 0;
    void fail() const;

    mutable bool readFailed_ = false;  // a read failed: show what is cached, stop reading
};
