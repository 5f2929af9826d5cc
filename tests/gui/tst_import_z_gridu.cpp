// The grid import panel: its controls as the main window shows them, the bounds entered and
// completed through its buttons, and one import from the grid into a raster of the demo BKD.
#include "db/Databases.h"
#include "gridimport/Import_z_Gridu.h"
#include "store/Store.h"
#include "tools/demo/DemoData.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/WidgetByName.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>
#include <memory>

// Drives one import panel through button clicks and checks its table cells, the scripted messages
// and the rows that reach the database. A single panel, built in initTestCase, serves all the
// slots. Qt Test runs them in the order of declaration, so each slot starts from the grid the one
// before it left. Answers to dialogs are queued in ui.values before the click, and what the panel
// said is read back from ui.messages and ui.prompts. The last slot opens a BKD, imports and
// verifies the result by SQL.
class TstImportZGridu : public QObject {
    Q_OBJECT

    DemoInstallation installation{DemoInstallation::Options()
                                      .only({demo::kDemoBkdName, demo::kPrevodyName})
                                      .withoutLogin()
                                      .withPrevody()
                                      .withoutSession()};
    ScriptedInteraction& ui = installation.ui;
    // A reference to the pointer itself, as for store, so a value assigned later, for instance
    // during restart(), is the one the tests read.
    Databases*& db = installation.db;
    Store*& store = installation.store;
    std::unique_ptr<Import_z_Gridu> panel;

    // The panel's widgets by their object names.
    template <class T>
    T* part(const char* name) const {
        return widgetByName<T>(panel.get(), name);
    }
    // The cell must hold an item, since QTableWidget::item gives null for a cell without one.
    QString text(int row, int column) const { return part<QTableWidget>("TAB_IMP_RASTRA")->item(row, column)->text(); }

private slots:
    void initTestCase() {
        installation.restart();
        // Dereferences db and store, so the installation has to be started first.
        panel = std::make_unique<Import_z_Gridu>(*db, *store);
        panel->show();
    }
    void cleanupTestCase() {
        // The panel was built over *db, so it goes before anything is closed there.
        panel.reset();
        db->CloseBDS_BKD_IMP();
    }

    void controlsStartAsTheUserExpects() {
        for (const char* name : {"TAB_IMP_RASTRA", "Poc_Stlpcov", "Poc_Riadkov", "NASTAV_TAB", "Dop_Pocet",
                                 "DOP_STLPCE", "DOP_RIADKY", "HODN_MIN_CENA", "HODN_JEDN_CENA", "IGNORUJ_PRAZDNE",
                                 "IMPORT_Z_TAB", "PREMAZ_TAB", "PREMAZ_TAB_HODN", "NAPLN_SKUS_TAB",
                                 "SKONTROLUJ_HODNOTY", "NAPLN_SCHR_TAB"})
            QVERIFY2(panel->findChild<QWidget*>(name), name);
        QCOMPARE(part<QTableWidget>("TAB_IMP_RASTRA")->columnCount(), 5);
        QCOMPARE(part<QTableWidget>("TAB_IMP_RASTRA")->rowCount(), 5);
        QVERIFY(part<QRadioButton>("HODN_MIN_CENA")->isChecked());
        QVERIFY(part<QCheckBox>("IGNORUJ_PRAZDNE")->isChecked());
        QCOMPARE(part<QCheckBox>("IGNORUJ_PRAZDNE")->text(), QString("Neimoprtuj prázdne bunky"));
        // Bounds are not typed in place; prices are.
        QVERIFY(!(part<QTableWidget>("TAB_IMP_RASTRA")->item(0, 1)->flags() & Qt::ItemIsEditable));
        QVERIFY(!(part<QTableWidget>("TAB_IMP_RASTRA")->item(1, 0)->flags() & Qt::ItemIsEditable));
        QVERIFY(part<QTableWidget>("TAB_IMP_RASTRA")->item(1, 1)->flags() & Qt::ItemIsEditable);

        // ui is not reset here, so the comparison also shows that no other message preceded this
        // one.
        QTest::mouseClick(part<QPushButton>("NAPLN_SCHR_TAB"), Qt::LeftButton);
        QCOMPARE(ui.messages, QStringList{gridimport::kBadInput});
    }

    void boundsAreEnteredCompletedAndResized() {
        ui = ScriptedInteraction();
        QTest::mouseClick(part<QPushButton>("NAPLN_SKUS_TAB"), Qt::LeftButton);
        // The blanks around 650 must not reach the cell. The second answer waits for the two
        // double clicks that may not ask: if one did, prompts would count 2 instead of 1.
        ui.values = {QString(" 650 "), QString("1")};
        part<QTableWidget>("TAB_IMP_RASTRA")->cellDoubleClicked(0, 3);
        QCOMPARE(text(0, 3), QString("650"));
        part<QTableWidget>("TAB_IMP_RASTRA")->cellDoubleClicked(2, 2);  // a price: no dialog
        part<QTableWidget>("TAB_IMP_RASTRA")->cellDoubleClicked(0, 0);  // the corner: no dialog
        QCOMPARE(ui.prompts.size(), 1);
        QCOMPARE(ui.prompts[0].lines, (QStringList{QString(), "Zadaj hodnotu"}));

        part<QSpinBox>("Dop_Pocet")->setValue(2);
        QTest::mouseClick(part<QPushButton>("DOP_STLPCE"), Qt::LeftButton);  // 700 then 650: falling
        QCOMPARE(text(0, 4), QString());
        QTest::mouseClick(part<QPushButton>("DOP_RIADKY"), Qt::LeftButton);
        // The row bounds still rise, so they are completed, while the falling column bounds left
        // cell (0, 4) empty.
        QCOMPARE(text(3, 0), QString("300"));
        QCOMPARE(text(4, 0), QString("400"));

        part<QSpinBox>("Poc_Stlpcov")->setValue(3);
        part<QSpinBox>("Poc_Riadkov")->setValue(3);
        QTest::mouseClick(part<QPushButton>("NASTAV_TAB"), Qt::LeftButton);
        QCOMPARE(part<QTableWidget>("TAB_IMP_RASTRA")->columnCount(), 3);
        QCOMPARE(part<QTableWidget>("TAB_IMP_RASTRA")->rowCount(), 3);
        // Shrinking from 5 by 5 to 3 by 3 keeps the contents of the cells that remain.
        QCOMPARE(text(2, 2), QString("22"));
        QTest::mouseClick(part<QPushButton>("PREMAZ_TAB_HODN"), Qt::LeftButton);
        QCOMPARE(text(2, 2), QString());
        QCOMPARE(text(0, 2), QString("700"));
    }

    void importButtonStoresTheGridUnderTheRaster() {
        ui = ScriptedInteraction();
        // Has to come before Open_BKD, because the refusal depends on no BKD being open.
        QTest::mouseClick(part<QPushButton>("IMPORT_Z_TAB"), Qt::LeftButton);
        QCOMPARE(ui.messages, QStringList{gridimport::kNoBkd});

        QVERIFY(db->Open_BKD(demo::kDemoBkdName, 1, true));
        ui = ScriptedInteraction();
        // The preceding slot left bounds without prices, so the grid is wiped and filled anew.
        QTest::mouseClick(part<QPushButton>("PREMAZ_TAB"), Qt::LeftButton);
        QTest::mouseClick(part<QPushButton>("NAPLN_SKUS_TAB"), Qt::LeftButton);
        part<QRadioButton>("HODN_JEDN_CENA")->setChecked(true);
        ui.values = {QString::number(demo::node::kBezSklaRastre)};
        QTest::mouseClick(part<QPushButton>("IMPORT_Z_TAB"), Qt::LeftButton);
        QCOMPARE(ui.messages, QStringList{gridimport::kImported});
        QVERIFY(!ui.progressVisible);
        // Joins the four bounds with the type and value of the parameter below them. Price 22
        // stands in cell (2, 2), under column bound 700 and beside row bound 200, and is stored
        // for the ranges 600-700 and 100-200. The one-element list also fails on a duplicate row.
        QCOMPARE(installation.sql().column(QString("SELECT b.HODN1 || '-' || b.HODN2 || '/' || b.HODN3 || '-' || b.HODN4 || ':' || "
                                         "c.ID_TYP_PARAM || '=' || d.HODN FROM PARAM_04 a JOIN HODN_031 b ON "
                                         "b.ID_HODN = a.ID_HODN JOIN PARAM_04 c ON c.ID_MAJ_PARAM = a.ID_PARAM JOIN "
                                         "HODN_004 d ON d.ID_HODN = c.ID_HODN WHERE a.ID_MAJ_PARAM = %1 AND "
                                         "b.HODN1 = 600")
                                     .arg(demo::node::kBezSklaRastre)),
                 QStringList{"600-700/100-200:37=22"});
    }
};

QTEST_MAIN(TstImportZGridu)
#include "tst_import_z_gridu.moc"
