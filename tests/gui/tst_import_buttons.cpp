// The button of the basic data objects on the functions panel: where it stands, and that a click
// runs the operation on the open BKD and shows its one message after the progress window closed.
#include "app/Hlavne_frm.h"
#include "db/Databases.h"
#include "db/Zalohy.h"
#include "imports/Importy.h"
#include "store/Store.h"
#include "store/schema/DemoData.h"
#include "tests/support/DemoFolder.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

class TstImportButtons : public QObject {
    Q_OBJECT

    QTemporaryDir tmp;
    ModuleSettings settings;
    ScriptedInteraction ui;
    std::unique_ptr<Databases> db;
    std::unique_ptr<Store> store;
    std::unique_ptr<Importy> importy;
    std::unique_ptr<Zalohy> zalohy;
    std::unique_ptr<THlavne_Okno> w;

private slots:
    void initTestCase() {
        QVERIFY(tmp.isValid());
        const QString target = QDir(tmp.path()).filePath(demo::kNewBkdName + ".sqlite");
        QVERIFY(QFile::copy(DemoFolder::shared().database(demo::kNewBkdName), target));
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        settings.SQLK = fixture::embeddedPrefix(tmp.path());
        db = std::make_unique<Databases>(settings, ui);
        store = std::make_unique<Store>(*db);
        importy = std::make_unique<Importy>(*db, *store);
        zalohy = std::make_unique<Zalohy>(*db, ui);
        w = std::make_unique<THlavne_Okno>(settings, *db, *zalohy, ui);
        w->Importy_BKD = importy.get();
    }
    void cleanupTestCase() {
        w.reset();
        db->CloseBDS_BKD_IMP();
    }

    void standsAboveTheBackupButtons() {
        auto* kostra = w->findChild<QPushButton*>("KOSTRA");
        QVERIFY(kostra);
        QCOMPARE(kostra->text(), QString("Vytvor zákl. dátové objekty"));
        QCOMPARE(kostra->parentWidget(), static_cast<QWidget*>(w->Uprava_Databaz));
        QVERIFY(w->Uprava_Databaz_Layout->indexOf(kostra) < w->Uprava_Databaz_Layout->indexOf(w->Backups));
    }

    void clickRunsTheOperationAndShowsItsMessage() {
        QVERIFY(db->Open_BKD(demo::kNewBkdName, demo::kNewBkdId, true));
        const QString hide = "progress hide";
        const QString shown = "progress: Importy | Prebieha vytvorenie základných dátových objektov";
        QTest::mouseClick(w->KOSTRA, Qt::LeftButton);
        QCOMPARE(ui.log, QStringList({shown, hide, hide, "message: Objekty vytvorené.", hide}));
        ui = ScriptedInteraction();
        QTest::mouseClick(w->KOSTRA, Qt::LeftButton);
        QCOMPARE(ui.log, QStringList({shown, hide, hide, "message: Nastala chyba pri vytváraní objektov.", hide}));
        QCOMPARE(fixture::column(QDir(tmp.path()).filePath(demo::kNewBkdName + ".sqlite"),
                                 "SELECT count(*) FROM PARAM_01"),
                 QStringList{"90"});
    }
};

QTEST_MAIN(TstImportButtons)
#include "tst_import_buttons.moc"
