// Copying and moving branches on the user's command, on a fresh copy of the demo installation:
// the prompts and their answers, every copy kind, copying from the second database, moving, and
// the moves that are refused.
#include "db/Databases.h"
#include "store/KopirovanieVetiev.h"
#include "store/Store.h"
#include "tools/demo/DemoData.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/SqliteFixture.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using L = QStringList;
namespace n = demo::node;

struct BranchCommandTest : ::testing::Test {
    DemoInstallation installation;
    ScriptedInteraction& ui = installation.ui;
    Databases*& db = installation.db;
    Store*& store = installation.store;
    std::unique_ptr<KopirovanieVetiev> k;
    int32_t focused = 0;

    void SetUp() override {
        ASSERT_TRUE(db->Open_BKD(demo::kDemoBkdName, demo::kDemoBkdId, true));
        // The tree's side is recorded in the same log as what the user saw.
        BranchTreeHooks h;
        h.setReady = [this](bool r) { ui.log << QStringLiteral("tree: ready %1").arg(int(r)); };
        h.refreshFocused = [this] { ui.log << QStringLiteral("tree: refresh %1").arg(focused); };
        h.jump = [this](int32_t id) {
            focused = id;
            ui.log << QStringLiteral("tree: jump %1").arg(id);
        };
        h.focusedParentId = [this] { return owner(focused); };
        k = std::make_unique<KopirovanieVetiev>(*store, *db, ui, h);
    }

    QString file(const QString& name = demo::kDemoBkdName) const { return installation.file(name); }
    L col(const QString& sql, const QString& name = demo::kDemoBkdName) const { return installation.sql(name).column(sql); }
    static QString table(int32_t id) { return QStringLiteral("PARAM_%1").arg(id / 100000000, 2, 10, QLatin1Char('0')); }
    int32_t owner(int32_t id) const {
        return col(QStringLiteral("SELECT ID_MAJ_PARAM FROM %1 WHERE ID_PARAM = %2").arg(table(id)).arg(id)).value(0).toInt();
    }
    L children(int32_t id, const QString& name = demo::kDemoBkdName) const {
        return col(QStringLiteral("SELECT ID_PARAM FROM %1 WHERE ID_MAJ_PARAM = %2 ORDER BY ID_PARAM").arg(table(id)).arg(id),
                   name);
    }
    // The value texts of a whole branch below a node, depth first, each with its depth.
    L branch(int32_t id, const QString& name = demo::kDemoBkdName) const {
        const QString t = table(id);
        return col(QStringLiteral("WITH RECURSIVE d(id, depth, path) AS (SELECT ID_PARAM, 1, printf('%09d', ID_HODN) FROM %1"
                                  " WHERE ID_MAJ_PARAM = %2 UNION ALL SELECT p.ID_PARAM, d.depth + 1, d.path || '/' ||"
                                  " printf('%09d', p.ID_HODN) FROM %1 p JOIN d ON p.ID_MAJ_PARAM = d.id)"
                                  " SELECT d.depth || ':' || p.ID_TYP_PARAM FROM d JOIN %1 p ON p.ID_PARAM = d.id ORDER BY d.depth, p.ID_TYP_PARAM")
                       .arg(t)
                       .arg(id),
                   name);
    }
    void sql(const QStringList& statements, const QString& name = demo::kDemoBkdName) {
        installation.sql(name).run(statements);
    }
    void answer(const QList<std::optional<QString>>& values) { ui.values = values; }
    bool slot12OnPrimary() const { return db->ADOQuery12.connection() == &db->ADOConnection1; }
    // The slots a copy uses (11 lists, 12 reads, 13 writes) all on the open database.
    bool copySlotsOnPrimary() const {
        return slot12OnPrimary() && db->ADOQuery11.connection() == &db->ADOConnection1 &&
               db->ADOQuery13.connection() == &db->ADOConnection1;
    }
};

const QString kCopyFailed = "Pri kopírovaní sa vyskytla chyba. Databáza zostala bez zmeny.";
const L kCopyRun = {"tree: ready 0", "progress: Kopírovanie | Prebieha kopírovanie dátových položiek", "progress hide",
                    "tree: ready 1"};

TEST_F(BranchCommandTest, AnswersThatEndACopyBeforeItStarts) {
    struct Case { QList<std::optional<QString>> answers; L log; BranchOutcome outcome; };
    const QString db1 = "value:  / Zadaj zdrojovú databázu", par = "value:  / Zadaj zdrojový parameter";
    const QList<Case> cases = {
        {{std::nullopt}, {db1}, BranchOutcome::NotRun},
        {{QString("   ")}, {db1}, BranchOutcome::NotRun},
        {{QString("BKD_DEMO"), std::nullopt}, {db1, par}, BranchOutcome::NotRun},
        {{QString("BKD_DEMO"), QString("100000000")}, {db1, par, "message: Nesprávne číslo parametra: 100000000"},
         BranchOutcome::BadNumber},
        {{QString("BKD_DEMO"), QString("-100000002")}, {db1, par, "message: Nesprávne číslo parametra: -100000002"},
         BranchOutcome::BadNumber},
        {{QString("BKD_DEMO"), QString("99999999999")}, {db1, par, "message: Nesprávne číslo parametra: 99999999999"},
         BranchOutcome::BadNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log.join(" | ").toStdString());
        ui.log.clear();
        answer(c.answers);
        EXPECT_EQ(k->Kopirovanie_Vetvy(2, {n::kVseobecneData, 0}), c.outcome);
        EXPECT_EQ(ui.log, c.log);
    }
    EXPECT_EQ(children(n::kVseobecneData).size(), 21);
    // The database is asked as text of at most 100 characters starting from the open one, the
    // parameter as a whole number starting empty.
    ASSERT_GE(ui.prompts.size(), 4);
    EXPECT_EQ(ui.prompts[0].layout, 2);
    EXPECT_EQ(ui.prompts[0].selector, 100);
    EXPECT_EQ(ui.prompts[0].initial, demo::kDemoBkdName);
    EXPECT_EQ(ui.prompts[3].layout, 1);
    EXPECT_EQ(ui.prompts[3].selector, 0);
    EXPECT_EQ(ui.prompts[3].initial, QString());
}

// Each kind with a source from the open database: what it creates below the target.
TEST_F(BranchCommandTest, CopyKindsFromTheOpenDatabase) {
    // Two children with two children each.
    const int32_t zdroj = n::kZasklievaciaTabulka, leaf = 100000013;
    const L contents = branch(zdroj);
    ASSERT_EQ(contents.size(), 6);
    struct Case { int kind; int32_t source; int newChildren; L copied; bool ok; };
    const QList<Case> cases = {
        {1, zdroj, 2, {}, true},         // its children with theirs
        {2, zdroj, 1, contents, true},   // itself with its contents
        {5, zdroj, 1, {}, true},         // itself alone
        {1, leaf, 0, {}, true},          // a source without children copies nothing
        {5, 100099999, 0, {}, true},     // a source that does not exist: nothing, no fault
        {2, 100099999, 0, {}, false},    // ... but kind 2 needs a copy to fill
    };
    const int32_t target = n::kTypRezu;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const L before = children(target);
        ui.log.clear();
        answer({demo::kDemoBkdName, QString::number(c.source)});
        focused = target;
        EXPECT_EQ(k->Kopirovanie_Vetvy(c.kind, {target, n::kVseobecneData}),
                  c.ok ? BranchOutcome::Succeeded : BranchOutcome::Failed);
        const QString result = "message: " + (c.ok ? QString("Kopírovanie prebehlo v poriadku") : kCopyFailed);
        const L shown = kCopyRun + L{QStringLiteral("tree: refresh %1").arg(target), result};
        EXPECT_EQ(ui.log.mid(2), shown);
        const L after = children(target);
        EXPECT_EQ(after.size() - before.size(), c.newChildren);
        if (c.kind != 1 && c.newChildren) {
            EXPECT_EQ(branch(after.last().toInt()), c.copied);
        }
        // Dropping the copies again keeps the cases apart.
        for (const QString& id : after) {
            if (!before.contains(id)) {
                ASSERT_TRUE(store->branches.Zmaz_Vetvu(id.toInt(), true));
            }
        }
    }
    EXPECT_EQ(branch(zdroj), contents);
    // The open database's name reads the source there: no second connection.
    EXPECT_TRUE(db->DruhaBKD.isEmpty());
    EXPECT_FALSE(db->ADOConnection_1.connected());
    EXPECT_TRUE(slot12OnPrimary());
}

TEST_F(BranchCommandTest, CopyFromTheSecondDatabase) {
    // A small branch in the new database: a group with two labels, one of them with a number.
    sql({"INSERT INTO PARAM_01 VALUES (100000001, 0, 4, 1), (100000002, 100000001, 4, 2),"
         " (100000003, 100000002, 4, 3), (100000004, 100000002, 4, 4), (100000005, 100000004, 60, 1)",
         "INSERT INTO HODN_001 VALUES (1, 'Koreň'), (2, 'Z novej'), (3, 'Prvá'), (4, 'Druhá')",
         "INSERT INTO HODN_002 VALUES (1, 7.25)",
         "INSERT OR REPLACE INTO TYP_PARAM VALUES (60, 'Množstvo', 4, 0)"},
        demo::kNewBkdName);
    const L before = children(n::kTypRezu);
    answer({demo::kNewBkdName, QString("100000002")});
    focused = n::kTypRezu;
    EXPECT_EQ(k->Kopirovanie_Vetvy(2, {n::kTypRezu, n::kVseobecneData}), BranchOutcome::Succeeded);
    EXPECT_EQ(ui.messages, L{"Kopírovanie prebehlo v poriadku"});
    EXPECT_EQ(db->DruhaBKD, demo::kNewBkdName);
    EXPECT_TRUE(slot12OnPrimary());
    const L after = children(n::kTypRezu);
    ASSERT_EQ(after.size(), before.size() + 1);
    const QString copy = after.last();
    EXPECT_EQ(col("SELECT h.HODN FROM PARAM_01 p JOIN HODN_001 h ON h.ID_HODN = p.ID_HODN WHERE p.ID_PARAM = " + copy +
                  " OR p.ID_MAJ_PARAM = " + copy + " ORDER BY p.ID_PARAM"),
              (L{"Z novej", "Prvá", "Druhá"}));
    EXPECT_EQ(col("SELECT h.HODN FROM PARAM_01 p JOIN HODN_002 h ON h.ID_HODN = p.ID_HODN WHERE p.ID_MAJ_PARAM IN"
                  " (SELECT ID_PARAM FROM PARAM_01 WHERE ID_MAJ_PARAM = " + copy + ")"),
              L{"7.25"});
    EXPECT_EQ(children(100000001, demo::kNewBkdName), L{"100000002"});  // the source is untouched

    // A copy that fails midway in the second database leaves every slot on the open one: the
    // value row of the number is gone there, so the branch stops, and what it had copied is
    // taken back. The slots start elsewhere (as a caller may have left them): the copy writes
    // into the open database all the same, and nothing lands in the source.
    sql({"DELETE FROM HODN_002"}, demo::kNewBkdName);
    const L sourceRoots = children(100000001, demo::kNewBkdName);
    db->ADOQuery11.setConnection(&db->ADOConnection_1);
    db->ADOQuery13.setConnection(&db->ADOConnection_1);
    ui.messages.clear();
    answer({demo::kNewBkdName, QString("100000002")});
    EXPECT_EQ(k->Kopirovanie_Vetvy(4, {n::kTypRezu, n::kVseobecneData}), BranchOutcome::Failed);
    EXPECT_EQ(ui.messages, L{kCopyFailed});
    EXPECT_TRUE(copySlotsOnPrimary());
    EXPECT_EQ(children(n::kTypRezu), after);
    EXPECT_EQ(children(100000001, demo::kNewBkdName), sourceRoots);
    db->ADOQuery13.setConnection(&db->ADOConnection_1);
    answer({demo::kNewBkdName, QString("100000002")});
    EXPECT_EQ(k->Kopirovanie_Vetvy(2, {n::kTypRezu, n::kVseobecneData}), BranchOutcome::Failed);
    EXPECT_TRUE(copySlotsOnPrimary());
    EXPECT_EQ(children(n::kTypRezu), after);
    // The tree reads the open database again.
    ASSERT_TRUE(db->Query(12, "SELECT count(*) AS N FROM PARAM_03"));
    EXPECT_GT(db->ADOQuery12.field("N").toInt(), 100);
}

TEST_F(BranchCommandTest, SecondDatabaseThatCannotBeOpened) {
    for (const QString& name : {QString("BKD_ZIADNA"), QString("../BDS")}) {
        SCOPED_TRACE(name.toStdString());
        ui.log.clear();
        answer({name, QString("100000004")});
        focused = n::kTypRezu;
        EXPECT_EQ(k->Kopirovanie_Vetvy(1, {n::kTypRezu, n::kVseobecneData}), BranchOutcome::Failed);
        // Open_2BKD has said why; nothing else is shown.
        EXPECT_EQ(ui.log.mid(2), (L{"tree: ready 0", "progress: Kopírovanie | Prebieha kopírovanie dátových položiek",
                                    "message: Nepodarilo sa otvoriť BKD databázu: " + name, "progress hide",
                                    "tree: ready 1", QStringLiteral("tree: refresh %1").arg(n::kTypRezu)}));
        EXPECT_TRUE(slot12OnPrimary());
        EXPECT_EQ(children(n::kTypRezu).size(), 8);
    }
}

TEST_F(BranchCommandTest, FillingEveryChildOfTheTarget) {
    const L deti = children(n::kPolohaKovania);
    // Without children there is nothing to fill: a fault.
    answer({demo::kDemoBkdName, QString::number(n::kZasklievaciaTabulka)});
    EXPECT_EQ(k->Kopirovanie_Vetvy(4, {100000013, n::kTypRezu}), BranchOutcome::Failed);
    EXPECT_EQ(ui.messages, L{kCopyFailed});

    // Each child gets a copy of the source with its contents.
    ui.messages.clear();
    const L contents = branch(n::kZasklievaciaTabulka);
    answer({demo::kDemoBkdName, QString::number(n::kZasklievaciaTabulka)});
    EXPECT_EQ(k->Kopirovanie_Vetvy(4, {n::kPolohaKovania, n::kVseobecneData}), BranchOutcome::Succeeded);
    EXPECT_EQ(ui.messages, L{"Kopírovanie prebehlo v poriadku"});
    for (const QString& c : deti) {
        SCOPED_TRACE(c.toStdString());
        const L copies = children(c.toInt());
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(branch(copies[0].toInt()), contents);
    }

    // A child whose copy fails fails the whole: the other children get nothing either.
    ui.messages.clear();
    sql({"CREATE TRIGGER nie BEFORE INSERT ON PARAM_01 WHEN NEW.ID_MAJ_PARAM = " + deti[1] +
         " BEGIN SELECT RAISE(ABORT, 'nie'); END"});
    answer({demo::kDemoBkdName, QString("100000196")});
    EXPECT_EQ(k->Kopirovanie_Vetvy(4, {n::kPolohaKovania, n::kVseobecneData}), BranchOutcome::Failed);
    EXPECT_EQ(ui.messages, L{kCopyFailed + "\nnie"}) << "the trigger's text follows the message";
    for (const QString& c : deti) {
        EXPECT_EQ(children(c.toInt()).size(), 1) << c.toStdString();
    }
}

// A copy whose target lies in the source's own branch is refused before anything is written,
// whether the open database is named as it is or by another name of its file; no second
// connection is opened for it.
TEST_F(BranchCommandTest, CopyIntoTheSourcesOwnBranchIsRefused) {
    const int32_t s = n::kZasklievaciaTabulka, child = 100000196, grandchild = 100000200;
    ASSERT_TRUE(QFile::link(file(), file("BKD_DEMO_ODKAZ")));
    const QString refusal = "message: Parameter 100000041 nemožno kopírovať do %1, lebo ten leží v jeho vlastnej vetve.";
    struct Case { int kind; int32_t target; int32_t into; };
    const QList<Case> cases = {
        {1, s, s}, {1, child, child}, {2, s, s}, {2, grandchild, grandchild},
        {4, s, s}, {4, child, child},
        {4, n::kVseobecneData, s},  // s is one of the children that kind 4 fills
    };
    const L before = fixture::content(file());
    for (const QString& name : {demo::kDemoBkdName, QString("BKD_DEMO_ODKAZ")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 kind %2 into %3").arg(name).arg(c.kind).arg(c.target).toStdString());
            ui.log.clear();
            answer({name, QString::number(s)});
            EXPECT_EQ(k->Kopirovanie_Vetvy(c.kind, {c.target, owner(c.target)}), BranchOutcome::Refused);
            EXPECT_EQ(ui.log.mid(2), L{refusal.arg(c.into)});
        }
    }
    EXPECT_EQ(fixture::content(file()), before);
    EXPECT_TRUE(db->DruhaBKD.isEmpty());
    EXPECT_FALSE(db->ADOConnection_1.connected());

    // The node alone takes nothing of its branch along: it may go below itself.
    const L under = children(child);
    answer({QString("BKD_DEMO_ODKAZ"), QString::number(s)});
    EXPECT_EQ(k->Kopirovanie_Vetvy(5, {child, s}), BranchOutcome::Succeeded);
    EXPECT_EQ(children(child).size(), under.size() + 1);
    EXPECT_FALSE(db->ADOConnection_1.connected());
}

TEST_F(BranchCommandTest, DuplicatingTheFocusedParameter) {
    const L poloha = branch(n::kPolohaKovania);
    struct Case { int kind; int32_t node; int32_t parent; L descendants; bool ok; };
    const QList<Case> cases = {
        {3, n::kPolohaKovania, n::kVseobecneData, poloha, true},  // with its three children
        {6, n::kPolohaKovania, n::kVseobecneData, {}, true},      // alone
        {3, 100000001, 0, {}, false},                             // a table root has no parameter above it
        {6, 100000001, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ui.log.clear();
        focused = c.node;
        const L before = children(c.parent ? c.parent : c.node);
        EXPECT_EQ(k->Kopirovanie_Vetvy(c.kind, {c.node, c.parent}), c.ok ? BranchOutcome::Succeeded : BranchOutcome::Failed);
        EXPECT_TRUE(ui.prompts.isEmpty());
        if (!c.ok) {
            EXPECT_EQ(ui.log, kCopyRun + L{"message: " + kCopyFailed});
            continue;
        }
        const L after = children(c.parent);
        ASSERT_EQ(after.size(), before.size() + 1);
        const QString copy = after.last();
        EXPECT_EQ(owner(copy.toInt()), c.parent);
        EXPECT_EQ(branch(copy.toInt()), c.descendants);
        // The parent is refreshed and the copy focused.
        const L shown = {QStringLiteral("tree: jump %1").arg(c.parent), QStringLiteral("tree: refresh %1").arg(c.parent),
                         "tree: jump " + copy, "message: Kopírovanie prebehlo v poriadku"};
        EXPECT_EQ(ui.log, kCopyRun + shown);
    }
}

TEST_F(BranchCommandTest, MovingChildrenOrTheParameterItself) {
    const L poloha = children(n::kPolohaKovania), zaradenie = children(n::kZaradenieKovania);
    DbConnection& c = db->ADOConnection1;
    c.setRecording(true);
    answer({QString::number(n::kPolohaKovania)});
    EXPECT_EQ(k->Presun_Vetvy(1, n::kZaradenieKovania), BranchOutcome::Succeeded);
    EXPECT_TRUE(children(n::kPolohaKovania).isEmpty());
    EXPECT_EQ(children(n::kZaradenieKovania), poloha + zaradenie);  // the same identifiers
    bool sent = false;
    for (const SentStatement& s : c.recorded())
        sent = sent || s.sql == "update PARAM_01 set ID_MAJ_PARAM=100000008 where ID_MAJ_PARAM=100000004";
    EXPECT_TRUE(sent);
    const QString f = QString::number(n::kZaradenieKovania), q = QString::number(n::kVseobecneData);
    EXPECT_EQ(ui.log.mid(1), (L{"tree: ready 0", "tree: jump 100000004",
                                "progress: Presúvanie | Prebieha presúvanie dátových položiek",
                                "message: Presunutie prebehlo v poriadku", "progress hide", "tree: ready 1",
                                "tree: jump " + q, "tree: refresh " + q, "tree: jump " + f, "tree: refresh " + f}));

    // The parameter itself, with what lies below it.
    ui.messages.clear();
    answer({QString::number(n::kZasklievaciaTabulka)});
    const L contents = branch(n::kZasklievaciaTabulka);
    EXPECT_EQ(k->Presun_Vetvy(2, n::kPolohaKovania), BranchOutcome::Succeeded);
    EXPECT_EQ(owner(n::kZasklievaciaTabulka), n::kPolohaKovania);
    EXPECT_EQ(branch(n::kZasklievaciaTabulka), contents);
    EXPECT_EQ(ui.messages, L{"Presunutie prebehlo v poriadku"});
}

// A move under the source's own branch would make a node its own ancestor, one into another
// table would leave it where no listing finds it: both are refused and nothing changes.
TEST_F(BranchCommandTest, MovesThatAreRefused) {
    const int32_t s = n::kZasklievaciaTabulka, child = 100000196, grandchild = 100000200;
    const QString own = " nemožno presunúť pod parameter %1, lebo ten leží v jeho vlastnej vetve.";
    struct Case { int kind; int32_t source; int32_t target; QString message; };
    const QList<Case> cases = {
        {2, s, s, "Parameter 100000041 nemožno presunúť pod seba samého."},
        {2, s, child, "Parameter 100000041" + own.arg(child)},
        {2, s, grandchild, "Parameter 100000041" + own.arg(grandchild)},
        {1, s, child, "Obsah parametra 100000041" + own.arg(child)},
        {1, s, grandchild, "Obsah parametra 100000041" + own.arg(grandchild)},
        {2, n::kProfily, n::kRamovy, "Parameter 300000001" + own.arg(n::kRamovy)},
        {2, s, n::kProfily, "Parameter 100000041 nemožno presunúť pod položku 300000001, lebo neleží v tabuľke"
                            " parametrov PARAM_01."},
        {1, s, 1, "Parameter 100000041 nemožno presunúť pod položku 1, lebo neleží v tabuľke parametrov PARAM_01."},
    };
    const L before = branch(100000001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        ui.log.clear();
        answer({QString::number(c.source)});
        EXPECT_EQ(k->Presun_Vetvy(c.kind, c.target), BranchOutcome::Refused);
        EXPECT_EQ(ui.log, (L{"value:  / Zadaj zdrojový parameter", "message: " + c.message}));
    }
    EXPECT_EQ(branch(100000001), before);
    EXPECT_EQ(owner(s), n::kVseobecneData);

    // Moving the children of a node under the node itself changes nothing and may run.
    answer({QString::number(s)});
    EXPECT_EQ(k->Presun_Vetvy(1, s), BranchOutcome::Succeeded);
    EXPECT_EQ(branch(100000001), before);
}

TEST_F(BranchCommandTest, MoveAnswersAndFaults) {
    struct Case { QString typed; L log; };
    const QString par = "value:  / Zadaj zdrojový parameter";
    const QList<Case> cases = {
        {"100000000", {par, "message: Nesprávne číslo parametra: 100000000"}},
        {"-", {par, "message: Pri presúvaní sa vyskytla chyba"}},
        {"99999999999", {par, "message: Pri presúvaní sa vyskytla chyba"}},
    };
    for (const Case& c : cases) {
        ui.log.clear();
        answer({c.typed});
        k->Presun_Vetvy(2, n::kTypRezu);
        EXPECT_EQ(ui.log, c.log);
    }
    ui.log.clear();
    EXPECT_EQ(k->Presun_Vetvy(2, n::kTypRezu), BranchOutcome::NotRun);  // cancelled
    EXPECT_EQ(ui.log, L{par});

    // A statement the database refuses: the tree is put right, then the fault is reported.
    sql({"CREATE TRIGGER nie BEFORE UPDATE ON PARAM_01 BEGIN SELECT RAISE(ABORT, 'nie'); END"});
    ui.log.clear();
    answer({QString::number(n::kPolohaKovania)});
    EXPECT_EQ(k->Presun_Vetvy(2, n::kTypRezu), BranchOutcome::Failed);
    const QString f = QString::number(n::kTypRezu), q = QString::number(n::kVseobecneData);
    EXPECT_EQ(ui.log.mid(1), (L{"tree: ready 0", "tree: jump 100000004",
                                "progress: Presúvanie | Prebieha presúvanie dátových položiek", "progress hide",
                                "tree: ready 1", "tree: jump " + q, "tree: refresh " + q, "tree: jump " + f,
                                "tree: refresh " + f, "message: Pri presúvaní sa vyskytla chyba"}));
    EXPECT_EQ(owner(n::kPolohaKovania), n::kVseobecneData);
}

}  // namespace
