// The imports of colours, grids, glass and infills and reinforcements on copies of the demo
// databases: the catalogue they build on a new BKD against the one the demo carries, their
// statements, the rows they skip or translate, and how they stop.
#include "db/Databases.h"
#include "imports/Importy.h"
#include "imports/SourcePieces.h"
#include "store/Store.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/NewDatabaseFlow.h"
#include "tests/support/CatalogueDump.h"
#include "tests/support/ImportBed.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/SqlFile.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kNova = demo::kNewBkdName;
const QString kDemo = demo::kDemoBkdName;
const QString kPrevody = demo::kPrevodyName;

// The table follows from the leading digits of the identifier: 200000004 / 100000000 is 2, padded
// to two digits, so the node is looked up in PARAM_02.
QString paramTable(qint64 id) { return QStringLiteral("PARAM_%1").arg(id / 100000000, 2, 10, QLatin1Char('0')); }

// The items under a node, in order, each with its label, order number and children (type and
// values; colour references by the colour's name). Identifiers are left out so that catalogues
// written in another order of operations compare equal.
QStringList catalogue(const QString& path, int object) {
    const SqlFile f(path);
    // An object row holds in PARAM the node that owns its items. The range of that node also
    // decides which PARAM table the items and their children are read from.
    const qint64 owner = f.scalar(QStringLiteral("SELECT PARAM FROM OBJEKTY WHERE ID_PARAM = %1").arg(object)).toLongLong();
    // Colour nodes are looked up in PARAM_01 alone. A number that has no node there comes back as
    // it stands, so an expected text can hold "Biela RAL 9016,0" or "0,7".
    auto colourName = [&](const QVariant& id) {
        const QVariant name = f.scalar(QStringLiteral("SELECT b.HODN1 FROM PARAM_01 a JOIN HODN_010 b ON b.ID_HODN = "
                                                      "a.ID_HODN WHERE a.ID_PARAM = ") +
                                       id.toString());
        return name.isValid() ? name.toString() : id.toString();
    };
    // A stock card by its card number, so that a reference to a card node and the card number
    // written as it stands compare equal.
    auto card = [&](const QVariant& id) {
        const qint64 n = id.toLongLong();
        // Node identifiers start at 100000000, so a smaller number such as 400101 or 0 is taken as
        // a card number already. Only larger ones are followed through their type 53 child to
        // KARTA.
        if (n < 100000000) return id.toString();
        const QVariant karta = f.scalar(QStringLiteral("SELECT c.KARTA FROM ") + paramTable(n) +
                                        QStringLiteral(" a JOIN HODN_040 c ON c.ID_HODN = a.ID_HODN WHERE a.ID_TYP_PARAM = "
                                                       "53 AND a.ID_PARAM = ") +
                                        id.toString());
        return karta.isValid() ? karta.toString() : id.toString();
    };
    QStringList out;
    const QString table = paramTable(owner);
    // Both item types, 2 and 16, are listed. Sorting by the order number first makes the position
    // in the result meaningful, and the identifier only settles ties between equal order numbers.
    const auto items = f.rows(QStringLiteral("SELECT a.ID_PARAM, b.HODN1, b.HODN2 FROM ") + table +
                              QStringLiteral(" a JOIN HODN_010 b ON b.ID_HODN = a.ID_HODN WHERE a.ID_MAJ_PARAM = %1 "
                                             "AND a.ID_TYP_PARAM IN (2, 16) ORDER BY b.HODN2, a.ID_PARAM")
                                  .arg(owner));
    for (const auto& item : items) {
        QStringList line{item[1].toString(), item[2].toString()};
        // Children are sorted by identifier, so the order in which an import numbers them is part
        // of the comparison. Types 38 and 51 are left out, and a difference in them will not show
        // here.
        const auto children = f.rows(
            QStringLiteral("SELECT a.ID_TYP_PARAM, a.ID_HODN, h.ZDROJ FROM ") + table +
            QStringLiteral(" a JOIN TYP_PARAM t ON t.ID_TYP_PARAM = a.ID_TYP_PARAM JOIN TYP_HODN h ON h.ID_TYP_HODN = "
                           "t.ID_TYP_HODN WHERE a.ID_MAJ_PARAM = ") +
            item[0].toString() + QStringLiteral(" AND a.ID_TYP_PARAM NOT IN (38, 51) ORDER BY a.ID_PARAM"));
        for (const auto& c : children) {
            QString child = c[0].toString() + ':';
            const QString zdroj = c[2].toString().trimmed();
            // ZDROJ tells where the value is kept. If it names a HODN table, ID_HODN is a key into
            // that table; otherwise ID_HODN is itself the value, as in "35:4", and only type 131
            // is translated to a card number.
            if (!zdroj.startsWith(QStringLiteral("HODN_"))) {
                child += c[0].toInt() == 131 ? card(c[1]) : c[1].toString();
            } else {
                const auto values = f.rows(QStringLiteral("SELECT * FROM ") + zdroj +
                                           QStringLiteral(" WHERE ID_HODN = ") + c[1].toString());
                QStringList v;
                // Column 0 is the ID_HODN key and is skipped, since it differs between catalogues.
                // With no value row the limit is 0 and the child stays as the bare "type:". In
                // type 56 each value is a colour, while in type 139 just the first is a card, as
                // in "139:400101,0,1.25,0".
                for (size_t i = 1; i < (values.empty() ? 0 : values[0].size()); ++i)
                    v << (c[0].toInt() == 56                ? colourName(values[0][i])
                          : c[0].toInt() == 139 && i == 1 ? card(values[0][i])
                                                          : values[0][i].toString());
                child += v.join(',');
            }
            line << child;
        }
        out << line.join('|');
    }
    return out;
}

// The members are references into the bed, and db, store and importy refer to the bed's pointers
// themselves. Whatever the bed puts into those pointers, for instance on a restart, is what the
// tests then use, so do not turn them into copies.
struct MaterialImport : ::testing::Test {
    ImportBed bed;
    ModuleSettings& settings = bed.settings;
    ScriptedInteraction& ui = bed.ui;
    Databases*& db = bed.db;
    Store*& store = bed.store;
    std::unique_ptr<Importy>& importy = bed.importy;

    // A session of its own: PREVODY, once opened, stays open for the whole session.
    void restart() { bed.restart(); }
    void TearDown() override { db->CloseBDS_BKD_IMP(); }

    QString file(const QString& name) const { return bed.file(name); }
    void copy(const QString& name, const DemoFolder& from = DemoFolder::shared()) { bed.copy(name, from.path()); }
    // The identifier passed along has to match the database: kNova gets the new one and any other
    // name the demo one. ASSERT_TRUE leaves only this helper, so after a failure here the calling
    // test still goes on to its next line.
    void open(const QString& name) {
        ASSERT_TRUE(db->Open_BKD(name, name == kNova ? demo::kNewBkdId : demo::kDemoBkdId, true));
        record();
    }
    // A new BKD with its basic data objects, as the imports expect it.
    void openNewWithSkeleton() {
        // The database must be open before Kostra_BKD writes to it. Recording starts again and the
        // interaction is replaced afterwards, so that a test sees only the statements, questions
        // and messages of its own imports.
        open(kNova);
        ASSERT_TRUE(importy->Kostra_BKD());
        record();
        ui = ScriptedInteraction();
    }
    // The nodes of step 2 of a new BKD.
    bool enterByHand(newdb::HandEntered* entered = nullptr) { return newdb::enterByHand(*db, *store, entered); }
    void record() { bed.record(); }
    QStringList bkdWrites() const { return bed.bkdWrites(); }
    void change(const QString& name, const QStringList& statements) {
        // tryRun hands back the error text, and an empty one means success. Failing here matters
        // because a set-up statement that silently did nothing would leave the test checking the
        // wrong data.
        const QString error = bed.sql(name).tryRun(statements);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    QStringList column(const QString& name, const QString& sql) const { return bed.column(name, sql); }
    // Without a row this gives 0, the same as a stored 0. Node identifiers such as 200000010 fit
    // into an int.
    int scalar(const QString& name, const QString& sql) const { return column(name, sql).value(0).toInt(); }
    // The items of an owner with their children, as "label|order|type:values|...".
    QStringList items(const QString& name, int object) const { return catalogue(file(name), object); }
};

// The shared beginning of the statement that opens an import. Each case below adds the tables
// whose highest ID_HODN its import needs, numbering them on from 3.
const QString kTypes =
    QStringLiteral("select MAX(ID_TYP_HODN) as MAX, 1 AS ID from TYP_HODN union select MAX(ID_TYP_PARAM) as MAX, 2 AS "
                   "ID from TYP_PARAM");

}  // namespace

TEST_F(MaterialImport, OnANewBkdTheyBuildTheDemosCatalogue) {
    // PREVODY before any import, with the nodes of step 2 and the stock: the colours and
    // articles are converted through what the colour and stock imports wrote back (a card
    // reference compares by its card number).
    copy(kPrevody, DemoFolder::freshPrevody());
    // The order of the steps matters: the skeleton gives the owners, the hand-entered nodes and
    // the stock give what glass refers to, and the colours must be in SYS_FARB before grids and
    // glass convert through it.
    openNewWithSkeleton();
    ASSERT_TRUE(enterByHand());
    // One answer goes to the stock, none to the colours, one to the grids, two to the glass and
    // one to the reinforcements, which makes five. The check for an empty list below fails if an
    // import asks fewer questions.
    ui.answers = {true, true, true, true, true};
    ASSERT_TRUE(importy->Import_Skladu());
    // Taken after the stock and before the colours, because both number their nodes in PARAM_01
    // and the check of identifiers below counts on from here.
    const qint64 last = column(kNova, "SELECT MAX(ID_PARAM) FROM PARAM_01").value(0).toLongLong();
    ASSERT_TRUE(importy->Import_Farieb());
    ASSERT_TRUE(importy->Import_Mriezok());
    ASSERT_TRUE(importy->Import_Vyplni());
    ASSERT_TRUE(importy->Import_Vystuzi());
    EXPECT_TRUE(ui.answers.isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());

    // The object number in OBJEKTY and the items expected under its owner. The colours come to 9
    // because Biela is there before the import and eight rows of SYS_FARB are added.
    const struct {
        const char* what;
        int object, items;
    } owners[] = {{"Farby", 76, 9}, {"Mriežky", 32, 3}, {"Sklá", 30, 3}, {"Výplne", 31, 3}, {"Výstuže", 44, 4}};
    for (const auto& o : owners) {
        SCOPED_TRACE(o.what);
        const QStringList mine = items(kNova, o.object);
        // The count is checked apart from the comparison with the demo, since two empty catalogues
        // would compare equal.
        EXPECT_EQ(mine.size(), o.items);
        EXPECT_EQ(mine.join('\n').toStdString(), items(kDemo, o.object).join('\n').toStdString());
        // BKD_DEMO is made by these same imports: its checked-in catalogue is the oracle.
        const QSet<int> leftOut = kDemoBrowserTypes;
        EXPECT_EQ(CatalogueDump(file(kNova)).object(o.object, leftOut).join('\n').toStdString(),
                  demoCatalogue().object(o.object, leftOut).join('\n').toStdString());
    }
    // Every item and its subtree follow the stock cards in one run of identifiers.
    const QString first = QString::number(last + 1);
    // A node and its children take consecutive identifiers. The first colour uses last + 1, its
    // RGB (45) last + 2 and its RAL (154) last + 3, so the second colour has to be last + 4.
    EXPECT_EQ(column(kNova, QStringLiteral("SELECT ID_MAJ_PARAM || ':' || ID_TYP_PARAM FROM PARAM_01 WHERE ID_PARAM "
                                           "BETWEEN %1 AND %2 ORDER BY ID_PARAM")
                                .arg(last + 1)
                                .arg(last + 4)),
              QStringList({"100000002:16", first + ":45", first + ":154", "100000002:16"}))
        << "Biela RAL 9016 with RGB and RAL, then Zlatý dub";
    // Every imported colour and reinforcement is written back; the other imports read them.
    EXPECT_EQ(column(kPrevody, "SELECT ID_PARAM FROM SYS_FARB ORDER BY C_FARBY"),
              column(kNova, "SELECT a.ID_PARAM FROM PARAM_01 a JOIN HODN_010 b ON b.ID_HODN = a.ID_HODN WHERE "
                            "a.ID_MAJ_PARAM = 100000002 AND a.ID_TYP_PARAM = 16 ORDER BY b.HODN2"));
    // Reinforcements live in PARAM_03 under node 300000016. Comparing both columns in order shows
    // that each source row got the identifier of its own node, not merely that the column was
    // filled in.
    EXPECT_EQ(column(kPrevody, "SELECT ID_PARAM FROM VYSTUZE ORDER BY C_VYSTUZ"),
              column(kNova, "SELECT ID_PARAM FROM PARAM_03 WHERE ID_MAJ_PARAM = 300000016 ORDER BY ID_PARAM"));
    EXPECT_TRUE(ui.log.contains("progress: Importy | Prebieha import farieb"));
    EXPECT_FALSE(ui.progressVisible);
}

TEST_F(MaterialImport, StatementsAreTheSystemsOwn) {
    // Articles and overheads must name stock cards and overheads of this BKD, which has neither:
    // the rows name none, which does for the statements.
    change(kPrevody, {"UPDATE SKL_VYPL SET ARTIKEL = 0, ID_REZIA = 0", "UPDATE VYSTUZE SET ARTIKEL = 0"});
    openNewWithSkeleton();
    // An empty opening or counters means that the statement is not compared in that case, while
    // source and questions are compared each time. The default for prevody lets a case leave out
    // its last member.
    struct Case {
        const char* what;
        Outcome (Importy::*import)();
        QList<bool> answers;
        QString opening, counters, source;
        QStringList questions, writeBacks;
        QStringList prevody = {};  // changes to PREVODY before the run
    };
    const QString farbyCounters = QStringLiteral(
        "select MAX(ID_PARAM) AS MAX, 1 AS ID from PARAM_01 union select MAX(b.HODN2) as MAX, 2 AS ID from HODN_010 b, "
        "PARAM_01 a WHERE (a.ID_MAJ_PARAM = 100000002) and ((a.ID_TYP_PARAM = 2) or (a.ID_TYP_PARAM = 16)) and "
        "(a.ID_HODN = b.ID_HODN)  ORDER BY ID");
    const QString farieb = QStringLiteral("question: Mám konvertovať čísla farieb pomocou tabuľky SYS_FARB ?");
    // The cases share one session and build on each other, so their order cannot be changed
    // freely. The colours come first because converted grids join SYS_FARB on the identifiers
    // written back. The plain grids come after the converted ones because their change puts a node
    // identifier into C_FARBY1, which would no longer match a C_FARBY. The write-backs 100000091
    // and 100000094 are three apart: the colour, its RGB and its RAL.
    const Case cases[] = {
        {"colours", &Importy::Import_Farieb, {},
         kTypes + " union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_010 union select MAX(ID_HODN) as MAX, 4 AS ID "
                  "from HODN_030 union select (PARAM) as MAX, 5 AS ID from OBJEKTY WHERE (ID_PARAM=76) ORDER BY ID",
         farbyCounters, "select * from SYS_FARB ORDER BY C_FARBY", {},
         {"UPDATE SYS_FARB SET ID_PARAM=100000091 WHERE C_FARBY=1", "UPDATE SYS_FARB SET ID_PARAM=100000094 WHERE C_FARBY=2"}},
        {"grids, converted", &Importy::Import_Mriezok, {true}, {}, {},
         "select a.NAZOV, a.SIRKA,a.HRUBKA,a.MIN_MEDZ,a.MAX_MEDZ,a.CENA_BM,a.CENA_KRS,a.CENA_KRA,b.ID_PARAM as "
         "C_FARBY1,c.ID_PARAM as C_FARBY2 from MRIEZKY a, SYS_FARB b, SYS_FARB c WHERE (a.C_FARBY1 = b.C_FARBY) and "
         "(a.C_FARBY2 = c.C_FARBY) ORDER BY a.C_MRIEZKY",
         {farieb}, {}},
        {"grids, plain", &Importy::Import_Mriezok, {false},
         kTypes + " union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_004 union select MAX(ID_HODN) as MAX, 4 AS ID "
                  "from HODN_010 union select MAX(ID_HODN) as MAX, 5 AS ID from HODN_011 union select MAX(ID_HODN) as "
                  "MAX, 6 AS ID from HODN_012 union select MAX(ID_HODN) as MAX, 7 AS ID from HODN_031 union select "
                  "(PARAM) as MAX, 8 AS ID from OBJEKTY WHERE (ID_PARAM=32) ORDER BY ID",
         "select MAX(ID_PARAM) AS MAX, 1 AS ID from PARAM_02 union select MAX(b.HODN2) as MAX, 2 AS ID from HODN_010 "
         "b, PARAM_02 a WHERE (a.ID_MAJ_PARAM = 200000004) and (a.ID_TYP_PARAM = 16) and (a.ID_HODN = b.ID_HODN)  "
         "ORDER BY ID",
         "select * from MRIEZKY ORDER BY C_MRIEZKY", {farieb}, {},
         {"UPDATE MRIEZKY SET C_FARBY1 = (SELECT ID_PARAM FROM SYS_FARB WHERE C_FARBY = 1), C_FARBY2 = 0"}},
        {"glass, plain", &Importy::Import_Vyplni, {false, false},
         kTypes + " union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_002 union select MAX(ID_HODN) as MAX, 4 AS ID "
                  "from HODN_004 union select MAX(ID_HODN) as MAX, 5 AS ID from HODN_010 union select MAX(ID_HODN) as "
                  "MAX, 6 AS ID from HODN_011 union select MAX(ID_HODN) as MAX, 7 AS ID from HODN_031 ORDER BY ID",
         {},
         "select C_SKUPINY,NAZOV,HRUBKA,MEDZERA,CENA,MINIM_CENA,MAX_PLOCHA,MIN_SIRKA,MAX_SIRKA,MIN_VYSKA,MAX_VYSKA,"
         "C_SRAFU,ID_REZIA,PORADIE,  C_FARBY1,C_FARBY2,ARTIKEL from SKL_VYPL ORDER BY C_SKUPINY,PORADIE",
         {farieb, "question: Mám konvertovať číslo artikla pomocou tabuľky SKLAD ?"}, {}},
        {"glass, converted", &Importy::Import_Vyplni, {true, true}, {}, {},
         "select C_SKUPINY,NAZOV,HRUBKA,MEDZERA,CENA,MINIM_CENA,MAX_PLOCHA,MIN_SIRKA,MAX_SIRKA,MIN_VYSKA,MAX_VYSKA,"
         "C_SRAFU,ID_REZIA,PORADIE, (CASE C_FARBY1 WHEN 0 THEN 0 ELSE (SELECT MIN(ID_PARAM) FROM SYS_FARB WHERE C_FARBY = "
         "C_FARBY1) END) AS C_FARBY1, (CASE C_FARBY2 WHEN 0 THEN 0 ELSE (SELECT MIN(ID_PARAM) FROM SYS_FARB WHERE "
         "C_FARBY = C_FARBY2) END) AS C_FARBY2, (CASE ARTIKEL WHEN 0 THEN 0 ELSE (SELECT MIN(ID_ARTIKEL) FROM SKLAD "
         "WHERE KARTA = SKL_VYPL.ARTIKEL) END) AS ARTIKEL from SKL_VYPL ORDER BY C_SKUPINY,PORADIE",
         {farieb, "question: Mám konvertovať číslo artikla pomocou tabuľky SKLAD ?"}, {}},
        {"reinforcements, plain", &Importy::Import_Vystuzi, {false},
         kTypes + " union select MAX(ID_HODN) as MAX, 3 AS ID from HODN_010 union select MAX(ID_HODN) as MAX, 4 AS ID "
                  "from HODN_032 union select (PARAM) as MAX, 5 AS ID from OBJEKTY WHERE (ID_PARAM=44) ORDER BY ID",
         "select MAX(ID_PARAM) AS MAX from PARAM_03", "select C_VYSTUZ, NAZOV, IX,  ARTIKEL  from VYSTUZE",
         {"question: Mám konvertovať artiklové čísla pomocou tabuľky SKLAD ?"},
         {"UPDATE VYSTUZE SET ID_PARAM=300000017 WHERE C_VYSTUZ=1"}},
        {"reinforcements, converted", &Importy::Import_Vystuzi, {true}, {}, {},
         "select C_VYSTUZ, NAZOV, IX, (CASE ARTIKEL WHEN 0 THEN 0 ELSE (SELECT MIN(ID_ARTIKEL) FROM SKLAD WHERE KARTA = "
         "VYSTUZE.ARTIKEL) END) AS ARTIKEL  from VYSTUZE",
         {"question: Mám konvertovať artiklové čísla pomocou tabuľky SKLAD ?"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        change(kPrevody, c.prevody);
        // Recording has to start after the previous case and right before the import; otherwise
        // bkd[0] and bkd[1] would not be this import's opening and counter statements.
        record();
        ui = ScriptedInteraction();
        ui.answers = c.answers;
        // unique_ptr has no operator ->*, so the plain pointer is needed to call the import
        // through a pointer to member.
        ASSERT_TRUE((importy.get()->*c.import)()) << importy->outcome().message.toStdString();
        const QStringList bkd = bed.bkdSent();
        // Guards the two indexes below: bkd[0] is the opening statement and bkd[1] the counters.
        ASSERT_GE(bkd.size(), 2);
        if (!c.opening.isEmpty()) {
            EXPECT_EQ(bkd[0], c.opening);
        }
        if (!c.counters.isEmpty()) {
            EXPECT_EQ(bkd[1], c.counters);
        }
        QStringList prevody = bed.prevodySent();
        // The identifier checks read PREVODY before the source query.
        prevody.removeIf([](const QString& t) { return t.contains(QStringLiteral(" AS V, ")) || t.startsWith("select count(*)"); });
        ASSERT_FALSE(prevody.isEmpty());
        EXPECT_EQ(prevody[0], c.source);
        // The write-backs are expected straight after the source query, hence i + 1. value() gives
        // an empty string past the end, so a missing write-back is a failed comparison and not a
        // crash. Further write-backs beyond those listed are not looked at.
        for (qsizetype i = 0; i < c.writeBacks.size(); ++i) EXPECT_EQ(prevody.value(i + 1), c.writeBacks[i]);
        QStringList questions;
        for (const QString& l : ui.log)
            if (l.startsWith(QStringLiteral("question: "))) questions << l;
        // The whole list is compared, so an extra question or a changed order fails too. For the
        // colours the empty list means that nothing was asked.
        EXPECT_EQ(questions, c.questions);
    }
}

// Needs no database, as the pieces are plain text for a given dialect. The colour piece ends in a
// comma and a blank so that two can be joined, and the card piece ends without a comma because it
// closes the column list. MIN keeps the subquery to one value when a number occurs twice, and 0
// stays 0 without a lookup.
TEST(SourcePieces, OnTheServerTheyAreTheSystemsOwnText) {
    const Dialect server(Engine::SqlServer);
    EXPECT_EQ(sourcepieces::colour(server, "C_FARBY1") + sourcepieces::colour(server, "C_FARBY2"),
              "(CASE C_FARBY1 WHEN 0 THEN 0 ELSE (SELECT MIN(ID_PARAM) FROM SYS_FARB WHERE C_FARBY = C_FARBY1) END) AS "
              "C_FARBY1, (CASE C_FARBY2 WHEN 0 THEN 0 ELSE (SELECT MIN(ID_PARAM) FROM SYS_FARB WHERE C_FARBY = "
              "C_FARBY2) END) AS C_FARBY2, ");
    EXPECT_EQ(sourcepieces::card(server, "SKL_VYPL"),
              "(CASE ARTIKEL WHEN 0 THEN 0 ELSE (SELECT MIN(ID_ARTIKEL) FROM SKLAD WHERE KARTA = SKL_VYPL.ARTIKEL) END) "
              "AS ARTIKEL ");
}

TEST_F(MaterialImport, ColoursStoreBytesCodesAndRalNumbers) {
    // The rows cover the edges of the conversion: a name with blanks around it, components outside
    // 0 to 255, missing values, and a RAL that is zero, NULL or negative.
    change(kPrevody, {"DELETE FROM SYS_FARB",
                      "INSERT INTO SYS_FARB (C_FARBY, NAZOV, RED, GREEN, BLUE, RAL) VALUES "
                      "(10, '  Červená  ', 300, 0, 5, 9010), (11, 'Bez RAL', 1, 2, 3, 0), (12, 'Prázdna', NULL, NULL, "
                      "NULL, NULL), (13, 'Záporná', -1, 256, 511, -5)"});
    openNewWithSkeleton();
    ASSERT_TRUE(importy->Import_Farieb());
    // Components are reduced to a byte: 300 becomes 44, -1 becomes 255, 256 becomes 0 and 511
    // becomes 255. The fourth value packs them in decimal, so 44, 0, 5 gives 44 * 1000000 + 0 *
    // 1000 + 5 = 44000005. NULL counts as 0, and child 154 appears only for a positive RAL.
    EXPECT_EQ(items(kNova, 76).join('\n').toStdString(), QStringList({"Biela|1", "Červená|2|45:44,0,5,44000005|154:9010", "Bez RAL|3|45:1,2,3,1002003",
                                            "Prázdna|4|45:0,0,0,0", "Záporná|5|45:255,0,255,255000255"}).join('\n').toStdString());
    // The gaps show the number of children: 91 to 94 is a colour with RGB and RAL, while 94 to 96
    // and 96 to 98 are colours with RGB alone.
    EXPECT_EQ(column(kPrevody, "SELECT C_FARBY || '=' || ID_PARAM FROM SYS_FARB ORDER BY C_FARBY"),
              QStringList({"10=100000091", "11=100000094", "12=100000096", "13=100000098"}));
}

TEST_F(MaterialImport, GridsWithoutAColourRowAreSkippedOnlyWhenConverted) {
    // No colour has the number 99, so the inner join of the converting query drops this grid
    // without an error.
    change(kPrevody, {"UPDATE MRIEZKY SET C_FARBY2 = 99 WHERE C_MRIEZKY = 2"});
    openNewWithSkeleton();
    // A single answer is enough for both imports, since the colours ask nothing.
    ui.answers = {true};
    ASSERT_TRUE(importy->Import_Farieb());
    ASSERT_TRUE(importy->Import_Mriezok());
    // The two remaining grids are numbered 1 and 2: the order is counted over the rows written, so
    // a skipped row leaves no gap.
    EXPECT_EQ(items(kNova, 32).join('\n').toStdString(), QStringList({"Mriežka 18 mm biela|1|37:4.5|56:Biela RAL 9016,Biela RAL 9016|44:1.2,0.8|"
                                             "57:18,8,14,16",
                                             "Mriežka 45 mm dvojfarebná|2|37:9.8|56:Zlatý dub,Biela RAL 9016|44:2.4,1.9|"
                                             "57:45,12,16,20"}).join('\n').toStdString());
    // Unconverted, the numbers are written as they stand: they must be colours of this BKD.
    ui.answers = {false};
    EXPECT_FALSE(importy->Import_Mriezok());
    // Still the two grids of the first run, so the refused import has added nothing.
    EXPECT_EQ(items(kNova, 32).size(), 2);
    // Now the first colour is a real node of this BKD and the second is 0, which stands for no
    // colour and is accepted without a node.
    change(kPrevody, {"UPDATE MRIEZKY SET C_FARBY1 = (SELECT ID_PARAM FROM SYS_FARB WHERE C_FARBY = 1), C_FARBY2 = 0"});
    ui.answers = {false};
    ASSERT_TRUE(importy->Import_Mriezok());
    const QStringList all = items(kNova, 32);
    // Two grids from the converted run and three from this one. The grid skipped before is back,
    // because the plain query reads MRIEZKY without joining the colours.
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all[2].toStdString(), "Mriežka 18 mm biela|3|37:4.5|56:Biela RAL 9016,0|44:1.2,0.8|57:18,8,14,16")
        << "the colour nodes as they stand, order after the grids already there";
}

TEST_F(MaterialImport, GlassWritesOnlyTheChildrenItsRowFillsIn) {
    const QString skla = QString::number(demo::node::kSkla);
    // Three rows from bare to full: one with a price only, one where a single colour and a single
    // limit are set, and one with each optional column filled in. 77 and 100101 are placeholders
    // that are replaced below once the real nodes exist.
    change(kPrevody,
           {"DELETE FROM SKL_VYPL",
            "INSERT INTO SKL_VYPL (C_SKUPINY, NAZOV, HRUBKA, MEDZERA, CENA, MINIM_CENA, MAX_PLOCHA, MIN_SIRKA, MAX_SIRKA, "
            "MIN_VYSKA, MAX_VYSKA, C_SRAFU, ID_REZIA, PORADIE, C_FARBY1, C_FARBY2, ARTIKEL) VALUES "
            "(" + skla + ", 'Holé', 0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0), "
            "(" + skla + ", 'Vysoké', 4, 0, 12, 0, 0, 0, 0, 0, 2000, 0, 0, 2, 0, 7, 0), "
            "(" + skla + ", 'Plné', 24, 16, 28.5, 15, 4.5, 150, 2500, 150, 3000, 1, 77, 3, 3, 0, 100101)"});
    openNewWithSkeleton();
    // The overhead and the article as they stand: a node of step 2 and a stock card.
    newdb::HandEntered hand;
    ASSERT_TRUE(enterByHand(&hand));
    ui.answers = {true};
    ASSERT_TRUE(importy->Import_Skladu()) << importy->outcome().message.toStdString();
    // Possible only after the stock import, which fills ID_ARTIKEL in SKLAD. Without conversion
    // the import takes ID_REZIA and ARTIKEL as identifiers, so they have to be nodes of this BKD
    // by now.
    change(kPrevody, {"UPDATE SKL_VYPL SET ID_REZIA = " + QString::number(hand.rezSklo) + " WHERE ID_REZIA = 77",
                      "UPDATE SKL_VYPL SET ARTIKEL = (SELECT MIN(ID_ARTIKEL) FROM SKLAD WHERE KARTA = 100101) WHERE "
                      "ARTIKEL = 100101"});
    ui.answers = {false, false};
    ASSERT_TRUE(importy->Import_Vyplni());
    const QString card = QStringLiteral("100101");
    // A zero column gives no child, but a group of values is written whole as soon as one of them
    // is set: "56:0,7" for one colour and "49:0,0,0,2000" for one limit. Child 131 holds the stock
    // node and reads 100101 because catalogue() translates it back to the card number.
    EXPECT_EQ(items(kNova, 30).join('\n').toStdString(), QStringList({"Holé|1|37:10", "Vysoké|2|37:12|56:0,7|49:0,0,0,2000|35:4",
                                            "Plné|3|37:28.5|56:3,0|49:150,2500,150,3000|35:24|36:16|46:4.5|40:1|131:" +
                                                card + "|116:" + QString::number(hand.rezSklo) + "|136:15"}).join('\n').toStdString())
        << "an article written as it stands";
    // Each item is followed by its children: Holé takes 200000010 and one more, so Vysoké starts
    // at 200000012, and with its four children it reaches 200000016, so Plné starts at 200000017.
    EXPECT_EQ(column(kNova, "SELECT ID_PARAM FROM PARAM_02 WHERE ID_MAJ_PARAM = " + skla + " ORDER BY ID_PARAM"),
              QStringList({"200000010", "200000012", "200000017"}));
}

TEST_F(MaterialImport, EachGlassGroupContinuesItsTableAndItsOwnOrders) {
    // On the demo the groups already hold three items each; a new group without items starts at 1.
    open(kDemo);
    const int highest = scalar(kDemo, "SELECT max(ID_PARAM) FROM PARAM_02");
    const QString skla = QString::number(demo::node::kSkla), vyplne = QString::number(demo::node::kVyplne);
    const int next = highest + 1;  // the new group is the table's highest node
    const QString empty = QString::number(next);
    // The new group is added after the highest node on purpose: the import has to number its items
    // after the group itself, not after the last item of the demo.
    change(kDemo, {"INSERT INTO HODN_001 VALUES (999999, 'Prázdna skupina')",
                   "INSERT INTO PARAM_02 VALUES (" + empty + ", 200000001, 4, 999999)"});
    // V2 is inserted before V1 although its PORADIE is higher, so the result depends on the
    // sorting of the query and not on the order of insertion.
    change(kPrevody,
           {"DELETE FROM SKL_VYPL",
            "INSERT INTO SKL_VYPL (C_SKUPINY, NAZOV, CENA, PORADIE) VALUES (" + vyplne + ", 'V2', 2, 2), (" + vyplne +
                ", 'V1', 1, 1), (" + skla + ", 'S1', 3, 1), (" + empty + ", 'E1', 4, 1)"});
    ui.answers = {false, false};
    ASSERT_TRUE(importy->Import_Vyplni());
    // Gives "identifier|group|order" for an item found by its label, or an empty string if it was
    // not written. The labels used here must therefore be unique in the table.
    auto placed = [&](const QString& name) {
        return column(kDemo, "SELECT a.ID_PARAM || '|' || a.ID_MAJ_PARAM || '|' || b.HODN2 FROM PARAM_02 a JOIN HODN_010 "
                             "b ON b.ID_HODN = a.ID_HODN WHERE b.HODN1 = '" + name + "'")
            .value(0);
    };
    // Each row has only a price, so an item takes two identifiers and the starts are 1, 3, 5 and 7
    // after the group node. The groups follow in the order of their identifiers, which puts the
    // new one last. S1 and V1 get order 4 because three items are there already, whatever their
    // PORADIE says.
    EXPECT_EQ(placed("S1"), QString::number(next + 1) + '|' + skla + "|4");
    EXPECT_EQ(placed("V1"), QString::number(next + 3) + '|' + vyplne + "|4") << "PORADIE orders the rows";
    EXPECT_EQ(placed("V2"), QString::number(next + 5) + '|' + vyplne + "|5");
    EXPECT_EQ(placed("E1"), QString::number(next + 7) + '|' + empty + "|1")
        << "after the highest identifier of the table, first in its group";
    // The opening statement begins with MAX(ID_TYP_HODN) and is not counted. There are four rows
    // but three groups, so the two rows of one group must share a lookup.
    int lookups = 0;
    for (const QString& s : bed.bkdSent())
        if (s.startsWith(QStringLiteral("select MAX(ID_PARAM)"), Qt::CaseInsensitive)) ++lookups;
    EXPECT_EQ(lookups, 3) << "one per group";
}

TEST_F(MaterialImport, ReinforcementsContinueAfterTheItemsAlreadyThere) {
    change(kPrevody, {"UPDATE VYSTUZE SET ARTIKEL = 0 WHERE C_VYSTUZ = 4"});
    openNewWithSkeleton();
    // The articles converted through the stock of this BKD (the cards in use).
    ui.answers = {true};
    ASSERT_TRUE(importy->Import_Skladu());
    ui.answers = {true};
    ASSERT_TRUE(importy->Import_Vystuzi());
    // The same rows are imported a second time: the import does not look for items that exist
    // already but adds four more.
    ui.answers = {true};
    ASSERT_TRUE(importy->Import_Vystuzi());
    const QStringList all = items(kNova, 44);
    ASSERT_EQ(all.size(), 8);
    // The items are in order of their numbers, so index 0 is the first run and index 4 is the same
    // source row again with order 5. Both refer to card 400101.
    EXPECT_EQ(all[0].toStdString(), "Výstuž U 30x20x1,5|1|139:400101,0,1.25,0");
    EXPECT_EQ(all[3].toStdString(), "Výstuž štulpová 40x20x2|4|139:0,0,3.1,0");
    EXPECT_EQ(all[4].toStdString(), "Výstuž U 30x20x1,5|5|139:400101,0,1.25,0");
    // The first run starts at 300000017 and each reinforcement takes a node and one child, so four
    // of them use eight identifiers and the second run starts at 300000025. Its write-back
    // replaces that of the first.
    EXPECT_EQ(column(kPrevody, "SELECT ID_PARAM FROM VYSTUZE WHERE C_VYSTUZ = 1"), QStringList{"300000025"})
        << "the second run's node";
    // Converted to a stock-card node of BKD_DEMO, which BKD_NOVA does not have.
    change(kPrevody, {"UPDATE SKLAD SET ID_ARTIKEL = 100009999 WHERE KARTA = 400101"});
    ui.answers = {true};
    EXPECT_FALSE(importy->Import_Vystuzi());
    // The message names the card number 400101 from the source row, not the converted identifier
    // 100009999, so the user can find the row in VYSTUZE.
    EXPECT_EQ(importy->outcome().message.toStdString(),
              "Tabuľka VYSTUZE, riadok 1: ARTIKEL = 400101 nemá v databáze BKD_NOVA zodpovedajúci parameter. Nič "
              "nebolo importované.");
    // The refusal comes before the first write: the item count and the identifier written back by
    // the second run are both unchanged.
    EXPECT_EQ(items(kNova, 44).size(), 8);
    EXPECT_EQ(column(kPrevody, "SELECT ID_PARAM FROM VYSTUZE WHERE C_VYSTUZ = 1"), QStringList{"300000025"});
}

TEST_F(MaterialImport, RefusalsAndFailuresStopTheRun) {
    // Only whether bkd is empty matters: the new BKD is opened in each case, and an empty text
    // merely skips the skeleton. An empty prevodyState means that PREVODY is not checked
    // afterwards.
    struct Case {
        const char* what;
        Outcome (Importy::*import)();
        QString bkd;  // the skeleton is written on the new BKD first
        QStringList bkdChange, prevodyChange;
        bool ok;
        int bkdWrites;        // statements that change the BKD, -1: some
        QString prevodyState;  // a query on PREVODY afterwards and its result
        QString expected;
    };
    // Where ID_PARAM is first set to NULL, a later value could come only from the import. An empty
    // source counts as success with nothing written. In the last case the trigger stops the RGB
    // row after other statements have been sent to the BKD, so their number is left open, but the
    // eight dashes show that no colour was written back.
    const Case cases[] = {
        {"colours, object row missing", &Importy::Import_Farieb, kNova, {"DELETE FROM OBJEKTY WHERE ID_PARAM = 76"},
         {"UPDATE SYS_FARB SET ID_PARAM = NULL"},
         false, 0, "SELECT count(ID_PARAM) FROM SYS_FARB", "0"},
        {"grids, object row missing", &Importy::Import_Mriezok, kNova, {"DELETE FROM OBJEKTY WHERE ID_PARAM = 32"}, {},
         false, 0, {}, {}},
        {"reinforcements, object never created", &Importy::Import_Vystuzi, QString(), {}, {}, false, 0, {}, {}},
        {"colours, source table missing", &Importy::Import_Farieb, kNova, {}, {"DROP TABLE SYS_FARB"}, false, 0, {}, {}},
        {"glass, source column missing", &Importy::Import_Vyplni, kNova, {}, {"ALTER TABLE SKL_VYPL DROP COLUMN PORADIE"},
         false, 0, {}, {}},
        {"reinforcements, empty source", &Importy::Import_Vystuzi, kNova, {}, {"DELETE FROM VYSTUZE"}, true, 0, {}, {}},
        {"glass, row without a group", &Importy::Import_Vyplni, kNova, {}, {"UPDATE SKL_VYPL SET C_SKUPINY = 0"}, false,
         0, {}, {}},
        {"glass, group of no table", &Importy::Import_Vyplni, kNova, {},
         {"UPDATE SKL_VYPL SET C_SKUPINY = 900000001"}, false, 0, {}, {}},
        {"colours, RGB child fails", &Importy::Import_Farieb, kNova,
         {"CREATE TRIGGER no_rgb BEFORE INSERT ON HODN_030 BEGIN SELECT RAISE(ABORT, 'no'); END"},
         {"UPDATE SYS_FARB SET ID_PARAM = NULL"}, false, -1,
         "SELECT group_concat(coalesce(ID_PARAM, '-')) FROM SYS_FARB", "-,-,-,-,-,-,-,-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new session and new copies for each case, because the changes drop tables, columns and
        // rows that the next case needs, and PREVODY would otherwise still be open from the case
        // before.
        restart();
        for (const QString& name : {kNova, kPrevody}) copy(name);
        // The changes are made before the skeleton is written, so Kostra_BKD must succeed in spite
        // of them and must not put the deleted object rows back.
        change(kNova, c.bkdChange);
        change(kPrevody, c.prevodyChange);
        open(kNova);
        if (!c.bkd.isEmpty()) {
            ASSERT_TRUE(importy->Kostra_BKD());
        }
        // Recording restarts after the skeleton; otherwise its own writes would be counted and the
        // cases that expect 0 would fail.
        record();
        ui = ScriptedInteraction();
        EXPECT_EQ(bool((importy.get()->*c.import)()), c.ok);
        if (c.bkdWrites >= 0) {
            EXPECT_EQ(bkdWrites().size(), c.bkdWrites) << bkdWrites().join('\n').toStdString();
        }
        if (!c.prevodyState.isEmpty()) {
            EXPECT_EQ(column(kPrevody, c.prevodyState).value(0).toStdString(), c.expected.toStdString());
        }
        // However the run ends, the progress display has to be closed. The failure is reported
        // through the returned outcome, so no message may reach the user from the import itself.
        EXPECT_FALSE(ui.progressVisible);
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}
