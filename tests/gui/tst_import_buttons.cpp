// The import buttons of the functions panel: where they stand, and that a click runs the
// operation on the open BKD and shows its one message after the progress window closed.
#include "app/Hlavne_frm.h"
#include "db/Databases.h"
#include "db/OperationScope.h"
#include "imports/Importy.h"
#include "store/Store.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/NewDatabaseFlow.h"
#include "tests/support/DemoInstallation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// One installation, one window and one new BKD serve the whole run, and the tests build on each
// other in the order they are declared. The KOSTRA click writes the basic objects, the next
// imports need them, the sash and price imports bring the stock, and the profile imports convert
// their articles through it. Changes made to PREVODY also stay for the later tests. Moving a test
// or running one alone therefore changes what the others find.
class TstImportButtons : public QObject {
    Q_OBJECT

    DemoInstallation installation{DemoInstallation::Options()
                                      .only({demo::kNewBkdName, demo::kPrevodyName})
                                      .withoutLogin()
                                      .withPrevody()
                                      .withoutSession()};
    // This and the next three are short names for the installation's own members. They have to be
    // declared after it, as they are bound to it.
    ModuleSettings& settings = installation.settings;
    ScriptedInteraction& ui = installation.ui;
    // A reference to the pointer and not a copy of it: it is bound before restart() is called, and
    // still shows whatever the installation's pointer holds afterwards.
    Databases*& db = installation.db;
    Store*& store = installation.store;
    // Declared before the window, so that it is destroyed after the window it is attached to.
    std::unique_ptr<Importy> importy;
    std::unique_ptr<THlavne_Okno> w;

    // Null for an unknown name. Names are looked up in the whole window, whatever group the button
    // stands in.
    QPushButton* button(const char* name) const { return w->findChild<QPushButton*>(name); }
    QGroupBox* group(const char* name) const { return w->findChild<QGroupBox*>(name); }
    // The layout of the functions panel's groups.
    QLayout* functionsLayout() const { return w->findChild<QWidget*>("Panel_Funkcie_uprav")->layout(); }

private slots:
    // restart() comes first, because the next line already dereferences db and store. The imports
    // are attached before any test clicks a button.
    void initTestCase() {
        installation.restart();
        importy = std::make_unique<Importy>(*db, *store);
        w = std::make_unique<THlavne_Okno>(*installation.session, ui);
        w->attachImporty(*importy);
    }
    // The window goes before the connections are closed, in the same order as in a normal end of
    // the run.
    void cleanupTestCase() {
        w.reset();
        db->CloseBDS_BKD_IMP();
    }

    void standsAboveTheBackupButtons() {
        auto* kostra = w->findChild<QPushButton*>("KOSTRA");
        QVERIFY(kostra);
        QCOMPARE(kostra->text(), QString("Vytvor zákl. dátové objekty"));
        // The cast is there because QCOMPARE needs the same type on both sides.
        QCOMPARE(kostra->parentWidget(), static_cast<QWidget*>(group("Uprava_Databaz")));
        // A lower index in the group's layout means a place further up.
        QVERIFY(group("Uprava_Databaz")->layout()->indexOf(kostra) < group("Uprava_Databaz")->layout()->indexOf(button("Backups")));
    }

    void clickRunsTheOperationAndShowsItsMessage() {
        // The BKD stays open after this test, and the import clicks of the following tests work on
        // it.
        QVERIFY(db->Open_BKD(demo::kNewBkdName, demo::kNewBkdId, true));
        const QString hide = "progress hide";
        const QString shown = "progress: Importy | Prebieha vytvorenie základných dátových objektov";
        QTest::mouseClick(button("KOSTRA"), Qt::LeftButton);
        // The whole log is compared, so the order is checked too: the progress window is shown,
        // then hidden, and only then does the message come.
        QCOMPARE(ui.log, QStringList({shown, hide, hide, "message: Objekty vytvorené.", hide}));
        // A fresh value empties the log, so the second click is judged by its own lines alone.
        ui = ScriptedInteraction();
        // The same click on a BKD that already has its objects must be refused.
        QTest::mouseClick(button("KOSTRA"), Qt::LeftButton);
        QCOMPARE(ui.log, QStringList({shown, hide, hide, "message: Nastala chyba pri vytváraní objektov.\nNič nebolo importované.", hide}));
        // Still the 90 rows of the first click: the refused one neither added to them nor removed
        // them. The helper returns values as text, hence the quotes.
        QCOMPARE(installation.sql(demo::kNewBkdName).column("SELECT count(*) FROM PARAM_01"),
                 QStringList{"90"});
    }

    void prevodyImportsStandInTheirGroup() {
        QGroupBox* importyDat = group("Importy_Dat");
        QCOMPARE(importyDat->title(), QString("Importy dát"));
        auto* line = importyDat->findChild<QLabel*>();
        QVERIFY(line);
        QCOMPARE(line->text(), QString("cez databázu PREVODY:"));
        // The index in the panel's layout gives the order of the groups, so this group stands
        // between the other two.
        QVERIFY(functionsLayout()->indexOf(group("Uprava_Databaz")) < functionsLayout()->indexOf(importyDat));
        QVERIFY(functionsLayout()->indexOf(importyDat) < functionsLayout()->indexOf(group("Upravy_Dat")));
        auto* importyDatLayout = importyDat->findChild<QGridLayout*>();
        // The table runs row by row with two buttons in each: counted from 0, entry 7,
        // IMP_DOP_PROF, stands in row 3, column 1. A new button needs its cell here.
        const struct {
            const char *name, *caption;
            int row, column;
        } buttons[] = {{"IMP_FARBY", "Importuj farby", 0, 0},
                       {"IMP_MRIEZKY", "Importuj mriežky", 0, 1},
                       {"IMP_VYPLNE", "Importuj sklá a výplne", 1, 0},
                       {"IMP_VYSTUZE", "Importuj výstuže", 1, 1},
                       {"IMP_ZASKLTAB", "Importuj zaskliev. tabuľky", 2, 0},
                       {"IMP_POPPROFILOV", "Importuj popis profilov", 2, 1},
                       {"IMP_ZOZNPROFILOV", "Importuj zoznam profilov", 3, 0},
                       {"IMP_DOP_PROF", "Importuj doplnky k profilom", 3, 1},
                       {"IMP_DOPLNK_KUS", "Importuj kusové doplnky", 4, 0},
                       {"IMP_POVRCH_UPR", "Importuj povrchové úpravy", 4, 1},
                       {"IMP_DOPLNK_PLOS", "Importuj plošné doplnky", 5, 0},
                       {"IMP_DOPLNK_PLOS_RASTRE", "Importuj ceny plošných doplnkov", 5, 1},
                       {"IMP_PODSK_KRI", "Importuj skupiny krídel", 6, 0},
                       {"IMP_TYPY_KRI", "Importuj typy krídel", 6, 1},
                       {"IMP_RASTRE_KRI", "Importuj rastre krídel", 7, 0},
                       {"IMP_KOV_RASTRE_KRI", "Importuj kovanie rastrov krídel", 7, 1},
                       {"IMP_KOV_KRI", "Importuj kovanie krídel", 8, 0},
                       {"IMP_VYS_KLUC", "Importuj výšky kľučiek", 8, 1},
                       {"IMP_SKLAD", "Importuj sklad", 9, 0},
                       {"IMP_RASTRE_POZ", "Importuj cenové rastre pozícií", 9, 1}};
        for (const auto& b : buttons) {
            // This local name hides the helper button() inside the loop, hence the direct search.
            auto* button = w->findChild<QPushButton*>(b.name);
            QVERIFY2(button, b.name);
            QCOMPARE(button->text(), QString::fromUtf8(b.caption));
            QCOMPARE(button->parentWidget(), static_cast<QWidget*>(importyDat));
            // Asks the grid for the widget in the cell, so two buttons that changed places fail
            // here even though both exist in the group.
            QCOMPARE(importyDatLayout->itemAtPosition(b.row, b.column)->widget(), static_cast<QWidget*>(button));
        }
    }

    // Runs after the skeleton was written by the click above, and the nodes of step 2 entered by
    // hand (the overheads and systems the sources name). No stock is imported yet: the glass and
    // reinforcements name no articles.
    void prevodyImportClicksShowTheirMessages() {
        // The sources refer to these nodes, so the clicks below depend on them being there.
        QVERIFY(newdb::enterByHand(*db, *store));
        // The order matters. Colours come first, because the statement for the grids looks up the
        // ID_PARAM that the colour import wrote back to SYS_FARB. A colour number without a row
        // there becomes 0. The last four entries drop the tables one by one and expect the error
        // that names the missing table, so they have to follow the successful imports.
        const struct {
            QPushButton* button;
            QString progress, message;
            QStringList prevodyChange;
        } clicks[] = {
            {button("IMP_FARBY"), "Prebieha import farieb", "Farby importované.", {}},
            // Unconverted, the grids' colours must be colour nodes of the BKD: those the colours wrote back.
            {button("IMP_MRIEZKY"), "Prebieha import mriežok do skla", "Mriežky importované.",
             {"UPDATE MRIEZKY SET C_FARBY1 = coalesce((SELECT ID_PARAM FROM SYS_FARB WHERE C_FARBY = MRIEZKY.C_FARBY1), 0), "
              "C_FARBY2 = coalesce((SELECT ID_PARAM FROM SYS_FARB WHERE C_FARBY = MRIEZKY.C_FARBY2), 0)"}},
            {button("IMP_VYPLNE"), "Prebieha import skiel a výplní", "Sklá a výplne importované.",
             {"UPDATE SKL_VYPL SET ARTIKEL = 0"}},
            {button("IMP_VYSTUZE"), "Prebieha import výstuží", "Zoznam výstuží importovaný.",
             {"UPDATE VYSTUZE SET ARTIKEL = 0"}},
            {button("IMP_VYSTUZE"), "Prebieha import výstuží", "Nastala chyba pri importovaní výstuží.\nTabuľka VYSTUZE v databáze PREVODY neexistuje. Nič nebolo importované.", {"DROP TABLE VYSTUZE"}},
            {button("IMP_VYPLNE"), "Prebieha import skiel a výplní", "Nastala chyba pri importovaní skiel a výplní.\nTabuľka SKL_VYPL v databáze PREVODY neexistuje. Nič nebolo importované.",
             {"DROP TABLE SKL_VYPL"}},
            {button("IMP_MRIEZKY"), "Prebieha import mriežok do skla", "Nastala chyba pri importovaní mriežok.\nTabuľka MRIEZKY v databáze PREVODY neexistuje. Nič nebolo importované.",
             {"DROP TABLE MRIEZKY"}},
            {button("IMP_FARBY"), "Prebieha import farieb", "Nastala chyba pri importovaní farieb.\nTabuľka SYS_FARB v databáze PREVODY neexistuje. Nič nebolo importované.", {"DROP TABLE SYS_FARB"}},
        };
        for (const auto& c : clicks) {
            // The changes to PREVODY are made before the click they belong to, and they stay in
            // place for the clicks after it.
            for (const QString& statement : c.prevodyChange) {
                // Returns the error text, which is empty when the statement went through. A failed
                // preparation thus stops the test here, and not later with a misleading message.
                const QString error = installation.sql(demo::kPrevodyName).tryRun({statement});
                QVERIFY2(error.isEmpty(), qPrintable(error));
            }
            ui = ScriptedInteraction();
            QTest::mouseClick(c.button, Qt::LeftButton);
            const QString hide = "progress hide";
            QCOMPARE(ui.log.first(), "progress: Importy | " + c.progress);
            // Only the first line and the last four are compared, so what the import logs in
            // between is left open. The end still proves that the progress window was hidden
            // before the message came.
            QCOMPARE(ui.log.mid(ui.log.size() - 4), QStringList({hide, hide, "message: " + c.message, hide}));
        }
    }

    // The sash, hardware, stock and price imports on the new BKD with the demo's PREVODY, whose
    // identifier columns name BKD_DEMO's nodes: those the new BKD has by now go through, the
    // rest are refused with the row that names nothing here.
    void sashAndPriceImportClicksShowTheirMessages() {
        // The answers are used in the order of the questions. The stock import is clicked twice:
        // with No it is refused over a supplier of 70000, above the limit of 65535, and with Yes
        // it goes through. Since the refusal imported nothing, the second click starts from the
        // same state.
        const struct {
            const char* button;
            QList<bool> answers;
            QString progress, message;  // the message, or its beginning for a refusal
        } clicks[] = {
            // The raster of the position prices is a node of step 2, which the new BKD has.
            {"IMP_RASTRE_POZ", {}, "Prebieha import cenových rastrov pozícií", "Cenové rastre pozícií importované."},
            {"IMP_SKLAD", {false}, "Prebieha import skladu",
             "Nastala chyba pri importovaní skladu.\nTabuľka SKLAD, riadok KARTA = 990002, ARTIKEL = 56: DODAVATEL = "
             "70000 je mimo rozsahu 0 až 65535. Nič nebolo importované."},
            {"IMP_SKLAD", {true}, "Prebieha import skladu", "Sklad importovaný."},
            {"IMP_PODSK_KRI", {}, "Prebieha import podskupín krídel", "Zoznam podskupín krídel importovaný."},
            {"IMP_TYPY_KRI", {}, "Prebieha import typov krídel", "Zoznam typov krídel importovaný."},
            {"IMP_RASTRE_KRI", {}, "Prebieha import rastrov krídel", "Zoznam rastrov krídel importovaný."},
            {"IMP_KOV_RASTRE_KRI", {true, true}, "Prebieha import zoznamu kovania rastrov krídel",
             "Zoznamy kovania rastrov krídel importované."},
            {"IMP_KOV_KRI", {true}, "Prebieha import zoznamu kovania krídel", "Zoznamy kovania krídel importované."},
            {"IMP_VYS_KLUC", {true}, "Prebieha import výšok kľučiek", "Výšky kľučiek importované. Preskočené riadky: 1."},
            {"IMP_DOPLNK_PLOS_RASTRE", {}, "Prebieha import cien plošných doplnkov",
             "Nastala chyba pri importovaní cien plošných doplnkov.\nTabuľka DOP_PLOS_RASTER, riadok 1: ID_RASTER = "},
        };
        for (const auto& c : clicks) {
            ui = ScriptedInteraction();
            // Set after the fresh value, which would otherwise wipe the answers out again.
            ui.answers = c.answers;
            QTest::mouseClick(button(c.button), Qt::LeftButton);
            QCOMPARE(ui.log.first(), "progress: Importy | " + c.progress);
            // Exactly one message for each click, whether the import went through or was refused.
            QCOMPARE(ui.messages.size(), 1);
            // Compares the beginning only: the last refusal is listed up to "ID_RASTER = ",
            // without the value that follows. The full text is printed when the check fails.
            QVERIFY2(ui.messages.first().startsWith(c.message), qPrintable(ui.messages.first()));
            QCOMPARE(ui.log.last(), QString("progress hide"));
        }
    }

    // After the sash and price imports: the articles converted through the stock imported there
    // (the reinforcements' table is gone, so the descriptions name none). Not converted, the
    // demo's description numbers name no profile list of the new BKD; object 102 names the node
    // step 2 gave it.
    void profileAndAccessoryImportClicksShowTheirMessages() {
        // The statements set references to 0 where the stock or the reinforcements have nothing to
        // match. The two refusals need no change in PREVODY: their C_POPISU = 1 has no counterpart
        // in the new BKD. The last field has a default, so entries without statements can leave it
        // out.
        const struct {
            const char* button;
            QList<bool> answers;
            QString progress, message;
            QStringList prevodyChange = {};
        } clicks[] = {
            // Only the cards in use were imported: the seals name none.
            {"IMP_ZASKLTAB", {true}, "Prebieha import zasklievacích tabuliek", "Zasklievacie tabuľky importované.",
             {"UPDATE ZASK_TES SET TESN_PROF = 0, TESN_LISTY = 0"}},
            {"IMP_POPPROFILOV", {true, true, false}, "Prebieha import popisov profilov", "Popis profilov importovaný.",
             {"UPDATE SYS_PRO2 SET VYSTUZ1 = 0, VYSTUZ2 = 0"}},
            {"IMP_ZOZNPROFILOV", {}, "Prebieha import zoznamu profilov",
             "Nastala chyba pri importovaní zoznamu profilov.\nTabuľka SYS_PRO3, riadok 1: C_POPISU = 1 nemá v databáze "
             "BKD_NOVA zodpovedajúci parameter. Nič nebolo importované."},
            {"IMP_DOP_PROF", {}, "Prebieha import doplnkov k profilom",
             "Nastala chyba pri importovaní doplnkov k profilom.\nTabuľka PROFILY_DOPLNKY, riadok 1: C_POPISU = 1 nemá v "
             "databáze BKD_NOVA zodpovedajúci parameter. Nič nebolo importované."},
            {"IMP_DOPLNK_KUS", {true}, "Prebieha import kusových doplnkov", "Zoznam kusových doplnkov importovaný."},
            {"IMP_POVRCH_UPR", {true, false}, "Prebieha import povrchových úprav",
             "Zoznam povrchových úprav importovaný."},
            {"IMP_DOPLNK_PLOS", {}, "Prebieha import kusových doplnkov", "Plošné doplnky importované."},
        };
        for (const auto& c : clicks) {
            // For entries without statements the list is empty, and the click works on PREVODY as
            // the earlier entries left it.
            for (const QString& statement : c.prevodyChange) {
                const QString error = installation.sql(demo::kPrevodyName).tryRun({statement});
                QVERIFY2(error.isEmpty(), qPrintable(error));
            }
            ui = ScriptedInteraction();
            ui.answers = c.answers;
            QTest::mouseClick(button(c.button), Qt::LeftButton);
            QCOMPARE(ui.log.first(), "progress: Importy | " + c.progress);
            // Unlike the sash imports, these messages are compared in full, and the list form also
            // demands that there is only one.
            QCOMPARE(ui.messages, QStringList{c.message});
            QCOMPARE(ui.log.last(), QString("progress hide"));
        }
    }

    // While an operation runs, a close request (the window manager's, answered between
    // statements) is ignored without a question; afterwards the close question comes back.
    void closeRequestsWaitForTheOperation() {
        // Opened here again, so the operation below has an open connection to run on.
        QVERIFY(db->Open_BKD(demo::kNewBkdName, demo::kNewBkdId, true));
        w->show();
        ui = ScriptedInteraction();
        {
            // Stands in for a running operation: as long as this scope holds the connection, the
            // window must refuse to close.
            OperationScope busy(db->ADOConnection1);
            QVERIFY(!w->close());
            // An empty log tells a request that was ignored from one that was asked about and
            // answered No, as close() returns false for both.
            QVERIFY(ui.log.isEmpty());
            // Ends the operation without keeping anything, before the question is tried again.
            busy.rollback();
        }
        // The answer is No, so that the window survives for the next test. This time the refusal
        // must come with one question in the log.
        ui.answers = {false};
        QVERIFY(!w->close());
        QCOMPARE(ui.log.size(), 1);
        QVERIFY(ui.log.first().startsWith("question: "));
        // Hidden and not closed, as closing would ask again.
        w->hide();
    }

    // The spreadsheet import reads no file: with or without an open BKD it reports its error
    // and changes nothing.
    void spreadsheetImportAlwaysReportsItsError() {
        QCOMPARE(group("Importy_Xls")->title(), QString("Importy dát zo súboru xls:"));
        // Searched by type alone, which gives the first button found in the group. The object name
        // checked below confirms that it is the right one.
        QPushButton* impProfXls = group("Importy_Xls")->findChild<QPushButton*>();
        QVERIFY(impProfXls);
        QCOMPARE(impProfXls->text(), QString("Imp. profilov (popis+artikel+sklad)"));
        QCOMPARE(impProfXls->objectName(), QString("IMP_PROF_XLS"));
        // Directly below the group of the PREVODY imports, with nothing between them.
        QVERIFY(functionsLayout()->indexOf(group("Importy_Xls")) == functionsLayout()->indexOf(group("Importy_Dat")) + 1);
        // The open BKD comes first, left open by the test before. The second round closes it, so
        // the order cannot be turned round.
        for (const bool bkdOpen : {true, false}) {
            if (!bkdOpen) db->CloseBDS_BKD_IMP();
            // Taken after the closing above, so that statements sent by the closing itself do not
            // count. The sum covers two connections.
            const qint64 sent = db->ADOConnection1.statementCount() + db->ADOConnection6.statementCount();
            ui = ScriptedInteraction();
            QTest::mouseClick(impProfXls, Qt::LeftButton);
            QCOMPARE(ui.messages, QStringList{"Nastala chyba pri importovaní profilov."});
            // The same sum as before the click: the button sent no statement on either connection,
            // with or without a BKD.
            QCOMPARE(db->ADOConnection1.statementCount() + db->ADOConnection6.statementCount(), sent);
        }
    }
};

// Runs the private slots in the order of their declaration, on which the tests of this class
// depend.
QTEST_MAIN(TstImportButtons)
#include "tst_import_buttons.moc"
