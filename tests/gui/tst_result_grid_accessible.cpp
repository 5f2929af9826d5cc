// The SQL browser's result grid as a screen reader reads it through Qt's accessibility interfaces,
// on real SQLite results: a table with column titles and row numbers as headers, cell texts, the
// current cell and the selection; cells kept only while their place holds and only those asked
// for.
#include "SqlBrowserBed.h"
#include "app/Accessibility.h"
#include "sqlbrowser/ResultGrid.h"
#include "sqlbrowser/ResultGridAccessible.h"
#include "tests/support/SqliteFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

QString name(QAccessibleInterface* i) { return i ? i->text(QAccessible::Name) : QStringLiteral("<none>"); }

}  // namespace

class TstResultGridAccessible : public QObject, SqlBrowserBed {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

    ResultGrid* grid() const { return part<ResultGrid>("DBGrid1"); }
    AccessibleResultGrid* table() const {
        return dynamic_cast<AccessibleResultGrid*>(QAccessible::queryAccessibleInterface(grid()));
    }

private slots:
    void initTestCase() { installAccessibility(); }

    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        settings = ModuleSettings();
        settings.SQLK = fixture::embeddedPrefix(dir->path());
        fixture::makeDatabase(dir->path(), "BKD1", 2,
                              {"CREATE TABLE T (ID INTEGER PRIMARY KEY, NAZOV TEXT, POZN TEXT)",
                               "INSERT INTO T VALUES (1, 'prvá', ''), (2, NULL, 'x'), (3, 'c', NULL)"});
        startSession();
        showPanel([] { return AppModeT(11); });
        QVERIFY(db->Open_BKD("BKD1", 1, false));
    }
    void cleanup() {
        closeSession();
        dir.reset();
    }

    // Rows, columns, cells and both kinds of header, and the way back from a cell to its table.
    void aResultIsATable() {
        run("SELECT ID, NAZOV, POZN FROM T ORDER BY ID");
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid());
        QVERIFY(iface && iface->tableInterface());
        QCOMPARE(iface->role(), QAccessible::Table);
        QCOMPARE(name(iface), QStringLiteral("Výsledok príkazu"));
        QAccessibleTableInterface* t = iface->tableInterface();
        QCOMPARE(t->rowCount(), 3);
        QCOMPARE(t->columnCount(), 3);
        QCOMPARE(iface->childCount(), 4 * 4);  // with the corner, the titles and the row numbers

        // Cell texts as the grid shows them, NULL included.
        QCOMPARE(name(t->cellAt(0, 1)), QStringLiteral("prvá"));
        QCOMPARE(name(t->cellAt(1, 1)), QStringLiteral("(NULL)"));
        QCOMPARE(name(t->cellAt(2, 0)), QStringLiteral("3"));
        QCOMPARE(t->cellAt(0, 1)->role(), QAccessible::Cell);
        QVERIFY(!t->cellAt(3, 0) && !t->cellAt(0, 3) && !t->cellAt(-1, 0));

        QAccessibleTableCellInterface* c = t->cellAt(1, 2)->tableCellInterface();
        QVERIFY(c);
        QCOMPARE(c->rowIndex(), 1);
        QCOMPARE(c->columnIndex(), 2);
        QCOMPARE(c->columnHeaderCells().size(), 1);
        QCOMPARE(name(c->columnHeaderCells().first()), QStringLiteral("POZN"));
        QCOMPARE(c->columnHeaderCells().first()->role(), QAccessible::ColumnHeader);
        QCOMPARE(name(c->rowHeaderCells().first()), QStringLiteral("2"));
        QCOMPARE(c->rowHeaderCells().first()->role(), QAccessible::RowHeader);
        QCOMPARE(c->table(), iface);
        QCOMPARE(t->columnDescription(0), QStringLiteral("ID"));

        // One interface per place, the same by cell and by child index, found back from itself.
        QAccessibleInterface* cell = t->cellAt(1, 2);
        QCOMPARE(t->cellAt(1, 2), cell);
        const int index = iface->indexOfChild(cell);
        QCOMPARE(index, (1 + 1) * 4 + 2 + 1);
        QCOMPARE(iface->child(index), cell);
        QCOMPARE(cell->parent(), iface);
        QCOMPARE(iface->child(0)->role(), QAccessible::Pane);  // the corner
        QCOMPARE(name(iface->child(2)), QStringLiteral("NAZOV"));
        QCOMPARE(name(iface->child(8)), QStringLiteral("2"));
        QVERIFY(!iface->child(16));
    }

    // The current cell is the focus child; a row selected through the table is the grid's.
    void currentCellAndSelection() {
        run("SELECT ID, NAZOV, POZN FROM T ORDER BY ID");
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(grid());
        QAccessibleTableInterface* t = iface->tableInterface();
        QVERIFY(!iface->focusChild());
        grid()->setCurrentIndex(model().index(2, 1));
        QCOMPARE(iface->focusChild(), t->cellAt(2, 1));

        grid()->clearSelection();
        QVERIFY(t->selectRow(1));
        QVERIFY(grid()->selectionModel()->isRowSelected(1, {}));
        QVERIFY(t->isRowSelected(1));
        QCOMPARE(t->selectedRows(), QList<int>{1});
        QCOMPARE(t->selectedCellCount(), 3);
        QVERIFY(t->cellAt(1, 0)->state().selected);
        QVERIFY(t->cellAt(1, 0)->tableCellInterface()->isSelected());
        QVERIFY(!t->cellAt(0, 0)->state().selected);
        QVERIFY(t->unselectRow(1));
        QCOMPARE(t->selectedCellCount(), 0);
        QVERIFY(!t->selectRow(3));

        // Selected in the grid itself: the table reads it.
        grid()->selectColumn(2, true);
        QCOMPARE(t->selectedColumns(), QList<int>{2});
        QVERIFY(t->isColumnSelected(2));
    }

    // What is kept is what was asked for: reading a long result to its end keeps no more cells;
    // a new result releases them all, so an old cell's id leads nowhere.
    void cellsAreKeptOnlyWhileTheirPlaceHolds() {
        run("SELECT * FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "SELECT i, 'riadok ' || i FROM n)");
        AccessibleResultGrid* t = table();
        QVERIFY(t);
        QAccessibleInterface* first = t->cellAt(0, 1);
        QCOMPARE(name(first), QStringLiteral("riadok 1"));
        const QAccessible::Id firstId = QAccessible::uniqueId(first);
        QCOMPARE(name(t->cellAt(0, 1)->tableCellInterface()->rowHeaderCells().first()), QStringLiteral("1"));
        const int kept = t->keptCells();
        QCOMPARE(kept, 2);  // the cell and its row header

        scrollThroughTheResult();
        QCOMPARE(model().rowCount(), 20000);
        QCOMPARE(t->rowCount(), 20000);
        QCOMPARE(t->keptCells(), kept);
        QCOMPARE(name(t->cellAt(19999, 1)), QStringLiteral("riadok 20000"));

        run("SELECT NAZOV FROM T ORDER BY ID");
        QCOMPARE(t->keptCells(), 0);
        QVERIFY(!QAccessible::accessibleInterface(firstId));
        QCOMPARE(t->columnCount(), 1);
        QCOMPARE(name(t->cellAt(0, 0)), QStringLiteral("prvá"));
    }

    // Rows removed from a model release the cells from the first of them on; those above stay.
    void removedRowsReleaseTheirCells() {
        QStandardItemModel items(4, 2);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 2; ++c) items.setItem(r, c, new QStandardItem(QStringLiteral("%1/%2").arg(r).arg(c)));
        ResultGrid view;
        view.setModel(&items);
        auto* t = dynamic_cast<AccessibleResultGrid*>(QAccessible::queryAccessibleInterface(&view));
        QVERIFY(t);
        QAccessibleInterface* above = t->cellAt(0, 1);
        const QAccessible::Id aboveId = QAccessible::uniqueId(above);
        const QAccessible::Id belowId = QAccessible::uniqueId(t->cellAt(3, 0));
        QCOMPARE(t->keptCells(), 2);
        items.removeRows(1, 1);
        QCOMPARE(t->keptCells(), 1);
        QCOMPARE(QAccessible::accessibleInterface(aboveId), above);
        QVERIFY(!QAccessible::accessibleInterface(belowId));
        QCOMPARE(name(t->cellAt(2, 0)), QStringLiteral("3/0"));
    }

    // The keys move the current cell, and the table reports it as its focused child. (The events
    // a client hears need the platform's bridge: the accessibility smoke test listens to them.)
    void keysMoveTheFocusedCell() {
        run("SELECT ID, NAZOV FROM T ORDER BY ID");
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        QApplication::setActiveWindow(panel.get());
        grid()->setFocus();
        QTRY_VERIFY(grid()->hasFocus());
        grid()->setCurrentIndex(model().index(0, 0));
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Right);
        AccessibleResultGrid* t = table();
        QCOMPARE(t->focusChild(), t->cellAt(1, 1));
        QVERIFY(t->cellAt(1, 1)->state().focused);
        QVERIFY(!t->cellAt(0, 0)->state().focused);
        QVERIFY(t->state().focused);
    }
};

QTEST_MAIN(TstResultGridAccessible)
#include "tst_result_grid_accessible.moc"
