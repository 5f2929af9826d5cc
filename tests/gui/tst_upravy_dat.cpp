// The buttons of the functions panel that adjust and empty a database: where they stand, their
// captions, and that a click runs the operation behind them on a demo copy.
#include "app/Hlavne_frm.h"
#include "db/Databases.h"
#include "store/Store.h"
#include "store/Upravy.h"
#include "tools/demo/DemoData.h"
#include "tests/support/DemoInstallation.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// Clicks the buttons of the functions panel with real mouse events and compares what the window
// reports through the scripted interaction with the expected texts. One installation, one Upravy
// and one window are built in initTestCase and shared by the slots, which QtTest runs in the order
// they are declared. That order matters: clicksWithoutADatabase relies on no database being
// current yet, and clicksOnTheDemoDatabase then makes one current with Kontrola_BKD.
class TstUpravyDat : public QObject {
    Q_OBJECT

    DemoInstallation installation{DemoInstallation::Options().withoutSession()};
    // These four references are bound to members of installation, so installation has to stay
    // declared above them. db and store refer to the pointers themselves and so follow whatever
    // restart() puts there.
    ModuleSettings& settings = installation.settings;
    ScriptedInteraction& ui = installation.ui;
    Databases*& db = installation.db;
    Store*& store = installation.store;
    std::unique_ptr<Upravy> upravy;
    std::unique_ptr<THlavne_Okno> w;

    // A failing QVERIFY returns from this helper and not from the slot that called it, so the slot
    // goes on to its comparisons after a missing button.
    void click(const char* name) {
        auto* b = w->findChild<QPushButton*>(name);
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void initTestCase() {
        installation.restart();
        upravy = std::make_unique<Upravy>(*store);
        QVERIFY(db->OpenBDS(demo::kBdsName, 21));
        w = std::make_unique<THlavne_Okno>(*installation.session, ui);
        w->attachUpravy(*upravy);
        w->setMode(21);
        w->Prepni_Mod(21);
        w->show();
    }
    // Takes things down in the reverse of the order they were built: the window was given upravy
    // and the session, and upravy was given the store.
    void cleanupTestCase() {
        w.reset();
        upravy.reset();
        installation.close();
    }

    // "Premaž databázu" heads the group "Úprava databáz:", above the backup buttons; the group
    // "Úpravy dát:" holds "Úprava 1" to "Úprava 7".
    void buttonsAndCaptions() {
        QLayout* upravaDatabaz = w->findChild<QGroupBox*>(QStringLiteral("Uprava_Databaz"))->layout();
        auto* trunc = w->findChild<QPushButton*>(QStringLiteral("TRUNC"));
        QVERIFY(trunc);
        QCOMPARE(upravaDatabaz->itemAt(0)->widget(), trunc);
        QCOMPARE(trunc->objectName(), QStringLiteral("TRUNC"));
        QCOMPARE(trunc->text(), QStringLiteral("Premaž databázu"));
        // indexOf gives -1 for a widget outside the layout, so with TRUNC at 0 this also fails
        // when Backups is not in the group.
        QVERIFY(upravaDatabaz->indexOf(trunc) < upravaDatabaz->indexOf(w->findChild<QPushButton*>(QStringLiteral("Backups"))));

        auto* group = w->findChild<QGroupBox*>(QStringLiteral("Upravy_Dat"));
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("Úpravy dát:"));
        QCOMPARE(group->parentWidget(), w->findChild<QWidget*>(QStringLiteral("Panel_Funkcie_uprav")));
        const auto buttons = group->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 7);
        for (int i = 0; i < 7; ++i) {
            const QString n = QString::number(i + 1);
            auto* b = group->findChild<QPushButton*>(QStringLiteral("UPRAVA") + n);
            QVERIFY(b);
            QCOMPARE(b->text(), QStringLiteral("Úprava ") + n);
            QCOMPARE(group->layout()->indexOf(b), i);
            QVERIFY(b->isVisible());
        }
    }

    // Without a database made current both kinds of buttons report their error.
    void clicksWithoutADatabase() {
        // Overwrites the object the window was built with, so the messages compared below come
        // from these two clicks alone.
        ui = ScriptedInteraction();
        click("TRUNC");
        click("UPRAVA3");
        QCOMPARE(ui.messages, (QStringList{QStringLiteral("Nastala chyba pri premazávaní databáz."),
                                           QStringLiteral("Nastala chyba pri úprave dát.")}));
    }

    void clicksOnTheDemoDatabase() {
        QVERIFY(store->params.Kontrola_BKD(demo::kDemoBkdId, 0));
        ui = ScriptedInteraction();
        click("UPRAVA2");
        // value(0) gives an empty string for an empty log, so a click that logged nothing fails
        // the comparison instead of asserting on the index.
        QCOMPARE(ui.log.value(0), QStringLiteral("progress: Úpravy | Prebieha úprava dát č. 2"));
        QCOMPARE(ui.messages, QStringList{QStringLiteral("Dáta boli upravené.")});
        ui = ScriptedInteraction();
        click("UPRAVA5");
        QCOMPARE(ui.log.value(0),
                 QStringLiteral("question: Mám rozšíriť názov artikla o prvý pridaný profilový systém ?"));
        QCOMPARE(ui.messages, QStringList{QStringLiteral("Dáta boli upravené.")});
        ui = ScriptedInteraction();
        click("TRUNC");  // answered No: nothing runs
        // The whole log is compared, not just its first entry: a progress entry after the question
        // would show that the operation had started.
        QCOMPARE(ui.log, QStringList{QStringLiteral("question: Naozaj si prajete premazať databázu: BKD_DEMO")});
    }
};

QTEST_MAIN(TstUpravyDat)
#include "tst_upravy_dat.moc"
