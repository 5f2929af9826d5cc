#pragma once
// The property list P_Zoznam: a caption/value grid titled "Parameter" and "Hodnota", no in-place
// editing, every data cell painted by P_ZoznamDrawCell. A fill appends the new rows below the old
// ones and removes the old ones afterwards, so the list is never seen empty. Enter on a row does
// what a double click does; the keyboard's menu request (the context-menu key, Shift+F10) opens
// the menu at the current row.
#include "browser/core/PropertyFiller.h"

#include <QTableWidget>
#include <functional>

class QPainter;

class PropertyList : public QTableWidget, public PropertySink {
    Q_OBJECT

public:
    explicit PropertyList(QWidget* parent = nullptr);

    // Whether data row r (from 1) is drawn red: set by the basic view.
    std::function<bool(int row)> isRedRow;

    void beginFill();
    void appendRow(const QString& caption, const QString& value) override;
    void endFill();

    // Data rows are numbered from 1 (row 0 is the title row).
    int dataRows() const { return rowCount(); }
    QString caption(int row) const;
    QString value(int row) const;

    void P_ZoznamDrawCell(QPainter* painter, int column, int row, const QRect& rect);
    static void Tab_TextOut(QPainter* painter, const QString& text, bool bold, const QColor& background,
                            const QColor& fontColour, const QRect& rect);
    static QFont cellFont(bool bold);
    // The colours of the cells: black on white with the editable values red on a light palette;
    // on a dark one its own background and text, the editable values a lighter red.
    struct CellColours {
        QColor background, text, editable;
    };
    static CellColours cellColours(const QPalette& palette);

signals:
    void doubleClickedRow(int row);
    void mouseUp(Qt::MouseButton button, const QPoint& globalPos, int row);
    void menuKey(const QPoint& globalPos, int row);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int oldRows_ = 0;
};
