// Branch copies, deletions, data adjustments and the emptying of a database end whole: each one,
// made to fail at the first, a middle and the last row it writes, leaves the database exactly as
// it was and says so; run without a fault it does all its work.
#include "db/Databases.h"
#include "db/OperationScope.h"
#include "store/KopirovanieVetiev.h"
#include "store/Store.h"
#include "store/Upravy.h"
#include "tools/demo/DemoData.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/SqliteFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

namespace n = demo::node;

// One copy of the demo installation with the module's objects open on it, the demo database
// made current as the tree does it.
struct Installation : DemoInstallation {
    std::unique_ptr<Upravy> upravy;
    std::unique_ptr<KopirovanieVetiev> kopirovanie;

    // Copies the databases of `pristine`; `prepare` runs on the demo file before it is opened.
    Installation(const QString& pristine, const std::function<void(const QString&)>& prepare)
        : DemoInstallation(Options().copyOf(pristine).withoutSession()) {
        prepare(file());
        restart();
        upravy = std::make_unique<Upravy>(*store);
        BranchTreeHooks h;
        h.setReady = [](bool) {};
        h.refreshFocused = [] {};
        h.jump = [](int32_t) {};
        h.focusedParentId = [] { return 0; };
        kopirovanie = std::make_unique<KopirovanieVetiev>(*store, *db, ui, h);
        EXPECT_TRUE(db->OpenBDS(demo::kBdsName, 2));
        EXPECT_TRUE(store->params.Kontrola_BKD(demo::kDemoBkdId, 0));
    }
    ~Installation() override {
        kopirovanie.reset();
        upravy.reset();
    }
    QString file() const { return DemoInstallation::file(demo::kDemoBkdName); }
};

struct Operation {
    const char* name;
    // Runs the operation and gives what the user was told (or "true"/"false" where nothing is said).
    std::function<QString(Installation&)> run;
    QString succeeded, failed;
};

QString said(Installation& i) { return i.ui.messages.value(0); }

const QString kUnchanged = QStringLiteral(" Databáza zostala bez zmeny.");

// The reason the database gives for the failed write, on the line after the message.
const QString kWriteFault = QStringLiteral("\nzlyhanie zapisu");

const Operation kOperations[] = {
    {"kópia vetvy s parametrom",
     [](Installation& i) {
         i.ui.values = {demo::kDemoBkdName, QString::number(n::kZasklievaciaTabulka)};
         i.kopirovanie->Kopirovanie_Vetvy(2, {n::kTypRezu, n::kVseobecneData});
         return said(i);
     },
     "Kopírovanie prebehlo v poriadku", "Pri kopírovaní sa vyskytla chyba." + kUnchanged + kWriteFault},
    {"kópia parametra vedľa seba",
     [](Installation& i) {
         i.kopirovanie->Kopirovanie_Vetvy(3, {n::kPolohaKovania, n::kVseobecneData});
         return said(i);
     },
     "Kopírovanie prebehlo v poriadku", "Pri kopírovaní sa vyskytla chyba." + kUnchanged + kWriteFault},
    {"mazanie vetvy",
     [](Installation& i) {
         const Outcome o = i.store->branches.Zmaz_Vetvu(n::kZasklievaciaTabulka, true);
         return QString(o ? "true" : "false: " + o.reason);
     },
     "true", "false: zlyhanie zapisu"},
    {"úprava 3 (kópie v úprave)",
     [](Installation& i) {
         i.upravy->UPRAVAClick(3);
         return said(i);
     },
     "Dáta boli upravené.", "Nastala chyba pri úprave dát." + kUnchanged + kWriteFault},
    {"úprava 6 (mazanie v úprave)",
     [](Installation& i) {
         i.upravy->UPRAVAClick(6);
         return said(i);
     },
     "Dáta boli upravené.", "Nastala chyba pri úprave dát." + kUnchanged + kWriteFault},
    {"premazanie databázy",
     [](Installation& i) {
         i.ui.answers = {true, true};
         i.upravy->TRUNCClick();
         return said(i);
     },
     "Databázy premazané.", "Nastala chyba pri premazávaní databáz." + kUnchanged + kWriteFault},
};

struct WholeOperations : ::testing::Test {
    static inline std::unique_ptr<DemoInstallation> pristine;

    static void SetUpTestSuite() {
        pristine = std::make_unique<DemoInstallation>(DemoInstallation::Options().withoutSession());
        // Two descriptions of one group with the same name, for adjustment 6 to merge and delete.
        pristine->sql().run({"UPDATE HODN_010 SET HODN1 = 'A' WHERE ID_HODN IN (72, 74)"});
    }
    static void TearDownTestSuite() { pristine.reset(); }
};

TEST_F(WholeOperations, AFaultAtTheFirstMiddleOrLastWriteLeavesTheDatabaseAsItWas) {
    for (const Operation& op : kOperations) {
        SCOPED_TRACE(op.name);
        int writes = 0;
        {
            Installation done(pristine->path(), [](const QString& f) { fixture::failAtWrite(f, 0); });
            const QStringList before = fixture::content(done.file());
            EXPECT_EQ(op.run(done), op.succeeded);
            EXPECT_NE(fixture::content(done.file()), before);
            writes = fixture::writesCounted(done.file());
        }
        ASSERT_GE(writes, 3);
        for (int k : {1, (writes + 1) / 2, writes}) {
            SCOPED_TRACE(k);
            Installation failing(pristine->path(), [k](const QString& f) { fixture::failAtWrite(f, k); });
            const QStringList before = fixture::content(failing.file());
            const QString told = op.run(failing);
            EXPECT_EQ(told, op.failed) << told.toStdString();
            EXPECT_FALSE(OperationScope::active());
            EXPECT_EQ(fixture::content(failing.file()), before);
        }
    }
}

}  // namespace
