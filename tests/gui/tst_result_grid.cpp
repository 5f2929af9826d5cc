// The SQL browser's result grid against a table view set up as the grid was before: the same
// keys, clicks on cells, row numbers, column titles and the corner give the same current cell,
// selection and scroll position, and the same pixels.
#include "sqlbrowser/ResultGrid.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

using Keys = QList<QPair<int, int>>;  // key, modifiers

// Column 0 holds numbers (row 3 gives 21) and the others hold text, so the views have to align and
// draw both kinds. The caller owns the model and the views just point to it.
std::unique_ptr<QStandardItemModel> makeModel(int rows, int columns) {
    auto m = std::make_unique<QStandardItemModel>(rows, columns);
    for (int c = 0; c < columns; ++c) m->setHeaderData(c, Qt::Horizontal, QStringLiteral("STĹPEC_%1").arg(c));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) m->setData(m->index(r, c), c == 0 ? QVariant(r * 7) : QVariant(QStringLiteral("bunka %1/%2").arg(r).arg(c)));
    return m;
}

// The table view as the browser's grid was configured.
void configure(QTableView& t) {
    t.setEditTriggers(QAbstractItemView::NoEditTriggers);
    t.setSelectionMode(QAbstractItemView::ExtendedSelection);
    t.setSelectionBehavior(QAbstractItemView::SelectItems);
    t.setShowGrid(true);
    t.setWordWrap(false);
    t.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    t.horizontalHeader()->setHighlightSections(true);
    t.horizontalHeader()->setResizeContentsPrecision(256);
    t.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Taken from the view's own font, so call this before comparing anything: the row height
    // decides how many rows a page step covers and where each row is painted.
    t.verticalHeader()->setDefaultSectionSize(t.fontMetrics().height() + 6);
    t.verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Reduces the state of a view to one line of text, so that a failed comparison shows both states
// in full. A selection of rows 1 to 3 in columns 1 and 2 reads "1,1-3,2". The same cells split
// into other ranges give another text, so the way the selection is built up counts too.
QString describe(QAbstractItemView& v) {
    QStringList ranges;
    for (const QItemSelectionRange& r : v.selectionModel()->selection())
        ranges << QStringLiteral("%1,%2-%3,%4").arg(r.top()).arg(r.left()).arg(r.bottom()).arg(r.right());
    // The order of the ranges depends on the order in which they were selected, which is not part
    // of the comparison.
    ranges.sort();
    return QStringLiteral("current %1,%2 top %3 left %4 selection %5")
        .arg(v.currentIndex().row())
        .arg(v.currentIndex().column())
        .arg(v.verticalScrollBar()->value())
        .arg(v.horizontalScrollBar()->value())
        .arg(ranges.join(' '));
}

}  // namespace

class TstResultGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<QStandardItemModel> model;
    std::unique_ptr<QTableView> table;
    std::unique_ptr<ResultGrid> grid;

    // Both views get the same size, because page steps and scroll ranges follow from it. A failing
    // QVERIFY here leaves this helper and not the test that called it.
    void show(QAbstractItemView& v, int x) {
        v.setModel(model.get());
        v.resize(520, 300);
        v.move(x, 0);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
    }
    // Both views side by side, columns sized from their contents, the first cell current.
    void make(int rows, int columns) {
        model = makeModel(rows, columns);
        table = std::make_unique<QTableView>();
        configure(*table);
        grid = std::make_unique<ResultGrid>();
        show(*table, 0);
        show(*grid, 600);
        // Needs the model set in show(). The column widths decide the horizontal scroll position
        // that describe() reports.
        table->resizeColumnsToContents();
        grid->resizeColumnsToContents();
        for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(table.get()), static_cast<QAbstractItemView*>(grid.get())}) {
            v->setCurrentIndex(model->index(0, 0));
            v->setFocus();
        }
        // Lets postponed layout and scroll bar updates happen before the first key or click.
        QCoreApplication::processEvents();
    }
    // One window at a time can be active, so each view is activated before its keys are sent. The
    // key and modifier numbers are cast back to Qt's types here.
    void keys(QAbstractItemView& v, const Keys& k) {
        v.activateWindow();
        v.setFocus();
        for (const auto& [key, modifiers] : k) QTest::keyClick(&v, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }

private slots:
    // Runs after each data row, also after a failed one. The views go before the model they show.
    void cleanup() {
        grid.reset();
        table.reset();
        model.reset();
    }

    void keysMoveAndSelectAsATableView_data() {
        QTest::addColumn<Keys>("keys");
        const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
        QTest::newRow("down, right") << Keys{{Qt::Key_Down, 0}, {Qt::Key_Down, 0}, {Qt::Key_Right, 0}};
        QTest::newRow("page down twice, page up") << Keys{{Qt::Key_PageDown, 0}, {Qt::Key_PageDown, 0}, {Qt::Key_PageUp, 0}};
        // With 500 rows and 6 columns, Ctrl+End goes to 499,5, Up to 498,5 and Ctrl+Home back to
        // 0,0.
        QTest::newRow("ctrl end, ctrl home") << Keys{{Qt::Key_End, ctrl}, {Qt::Key_Up, 0}, {Qt::Key_Home, ctrl}};
        QTest::newRow("end, home") << Keys{{Qt::Key_Down, 0}, {Qt::Key_End, 0}, {Qt::Key_Left, 0}, {Qt::Key_Home, 0}};
        QTest::newRow("shift extends") << Keys{{Qt::Key_Down, 0}, {Qt::Key_Down, shift}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}};
        QTest::newRow("shift page down") << Keys{{Qt::Key_PageDown, shift}, {Qt::Key_Down, shift}};
        QTest::newRow("shift ctrl end") << Keys{{Qt::Key_Down, 0}, {Qt::Key_End, shift | ctrl}};
        // Five tabs lead from 0,0 to the last column, 0,5, and the sixth goes on to 1,0.
        QTest::newRow("tab wraps") << Keys{{Qt::Key_Tab, 0}, {Qt::Key_Tab, 0}, {Qt::Key_Tab, 0}, {Qt::Key_Tab, 0}, {Qt::Key_Tab, 0}, {Qt::Key_Tab, 0}};
        // Down gives 1,0, the first backtab steps back over the row's start to 0,5 and the second
        // to 0,4.
        QTest::newRow("backtab wraps") << Keys{{Qt::Key_Down, 0}, {Qt::Key_Backtab, shift}, {Qt::Key_Backtab, shift}};
        QTest::newRow("select all") << Keys{{Qt::Key_Down, 0}, {Qt::Key_A, ctrl}};
        QTest::newRow("up at the top, left at the edge") << Keys{{Qt::Key_Up, 0}, {Qt::Key_Left, 0}};
    }
    void keysMoveAndSelectAsATableView() {
        QFETCH(Keys, keys);
        make(500, 6);
        // The fetched variable hides the method of the same name, hence this->.
        this->keys(*table, keys);
        this->keys(*grid, keys);
        // The table view supplies the expected state, so no positions are written down here.
        QCOMPARE(describe(*grid), describe(*table));
    }

    void clicksOnCellsRowNumbersTitlesAndTheCorner() {
        make(300, 5);
        // visualRect() gives viewport coordinates, so the click goes to the viewport, and the cell
        // has to be scrolled into view.
        auto cellClick = [&](QAbstractItemView& v, int row, int column, Qt::KeyboardModifiers m) {
            QTest::mouseClick(v.viewport(), Qt::LeftButton, m, v.visualRect(model->index(row, column)).center());
        };
        // Clicks the same row number in both views, so the comparison follows the call. A failing
        // QVERIFY inside leaves just the lambda.
        auto rowClick = [&](int row, Qt::KeyboardModifiers m) {
            QWidget* numbers = grid->findChild<QWidget*>(QStringLiteral("RowNumbers"));
            QVERIFY(numbers);
            // The height is measured in the grid's viewport but used in the row number widget,
            // which works as long as both start at the same height.
            const int y = grid->visualRect(model->index(row, 0)).center().y();
            QTest::mouseClick(numbers, Qt::LeftButton, m, QPoint(numbers->width() / 2, y));
            QHeaderView* h = table->verticalHeader();
            QTest::mouseClick(h->viewport(), Qt::LeftButton, m, QPoint(h->width() / 2, h->sectionViewportPosition(row) + h->sectionSize(row) / 2));
        };
        // Clicks the title in both headers, five pixels in from the left edge of the section.
        auto titleClick = [&](int column, Qt::KeyboardModifiers m) {
            for (QHeaderView* h : {table->horizontalHeader(), grid->horizontalHeader()})
                QTest::mouseClick(h->viewport(), Qt::LeftButton, m, QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
        };
        auto both = [&](auto f) {
            f(static_cast<QAbstractItemView&>(*table));
            f(static_cast<QAbstractItemView&>(*grid));
            QCOMPARE(describe(*grid), describe(*table));
        };
        // The steps build on each other, with no reset between them: this click sets 3,2 as the
        // start, the Shift click extends it to 3,2-5,3 and the Ctrl click adds the single cell
        // 1,0.
        both([&](QAbstractItemView& v) { cellClick(v, 3, 2, {}); });
        both([&](QAbstractItemView& v) { cellClick(v, 5, 3, Qt::ShiftModifier); });
        both([&](QAbstractItemView& v) { cellClick(v, 1, 0, Qt::ControlModifier); });
        rowClick(4, {});
        QCOMPARE(describe(*grid), describe(*table));
        rowClick(7, Qt::ShiftModifier);
        QCOMPARE(describe(*grid), describe(*table));
        rowClick(2, Qt::ControlModifier);
        QCOMPARE(describe(*grid), describe(*table));
        titleClick(1, {});
        QCOMPARE(describe(*grid), describe(*table));
        titleClick(3, Qt::ShiftModifier);
        QCOMPARE(describe(*grid), describe(*table));
        // The corner selects everything.
        for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(table.get()), static_cast<QAbstractItemView*>(grid.get())}) {
            QAbstractButton* corner = nullptr;
            // findChildren() also descends into the headers and scroll bars. The check of the
            // parent keeps just a button placed directly on the view.
            for (QAbstractButton* b : v->findChildren<QAbstractButton*>())
                if (b->parentWidget() == v) corner = b;
            QVERIFY(corner);
            corner->click();
        }
        QCOMPARE(describe(*grid), describe(*table));
        // A drag over cells selects their rectangle.
        both([&](QAbstractItemView& v) {
            // Both points are taken before the press. The expected rectangle runs from row 2,
            // column 1 to row 6, column 3.
            const QPoint from = v.visualRect(model->index(2, 1)).center(), to = v.visualRect(model->index(6, 3)).center();
            QTest::mousePress(v.viewport(), Qt::LeftButton, {}, from);
            // Built by hand to state the buttons exactly: a move has no button of its own, but the
            // left one must be reported as held, or the view does not treat the move as a drag.
            QMouseEvent move(QEvent::MouseMove, QPointF(to), v.viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(v.viewport(), &move);
            QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, to);
        });
    }

    // The same picture: titles, row numbers (the current row's in bold), grid lines, selection.
    void looksAsATableView_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("scroll");
        QTest::newRow("a few rows") << 5 << 0;
        // The scroll value is used as a row number: the current cell is 9992,1 and the added
        // selection covers rows 9993 and 9994.
        QTest::newRow("scrolled into many rows") << 20000 << 9990;
    }
    void looksAsATableView() {
        QFETCH(int, rows);
        QFETCH(int, scroll);
        make(rows, 4);
        for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(table.get()), static_cast<QAbstractItemView*>(grid.get())}) {
            v->verticalScrollBar()->setValue(scroll);
            // Comes before the added selection, since making a cell current replaces what was
            // selected. With five rows the cells are 2,1 and then 3,0-4,2, so the last row is just
            // reached.
            v->setCurrentIndex(model->index(scroll + 2, 1));
            v->selectionModel()->select(QItemSelection(model->index(scroll + 3, 0), model->index(scroll + 4, 2)),
                                        QItemSelectionModel::Select);
        }
        QCoreApplication::processEvents();
        // Equal states first: if the pictures then differ, the cause is in the painting.
        QCOMPARE(describe(*grid), describe(*table));
        // Each in its active window, with the focus (the current cell shows it).
        auto picture = [](QAbstractItemView& v) {
            // An inactive window paints its selection and focus differently, so each view is made
            // active just before its picture is taken. If that fails, the result is a null image.
            v.activateWindow();
            v.setFocus();
            if (!QTest::qWaitForWindowActive(&v)) return QImage();
            return v.grab().toImage();
        };
        const QImage expected = picture(*table);
        // Two null images would compare as equal, so without this check the test could pass with
        // nothing painted.
        QVERIFY(!expected.isNull());
        QCOMPARE(picture(*grid), expected);
    }
};

QTEST_MAIN(TstResultGrid)
#include "tst_result_grid.moc"
