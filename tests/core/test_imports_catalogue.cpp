// A new database filled the way a user fills one: the basic data objects, what the sources
// refer to entered by hand, then every import from PREVODY in its order with each conversion
// answered Yes. The catalogue it gets is the demo's, node by node.
#include "tests/core/CatalogueBed.h"
#include "tests/support/QStringPrinter.h"

using namespace bed;

namespace {

const QStringList kValueTables = {"HODN_001", "HODN_002", "HODN_004", "HODN_010", "HODN_011", "HODN_012", "HODN_013",
                                  "HODN_020", "HODN_021", "HODN_030", "HODN_031", "HODN_032", "HODN_040"};

// Types the demo adds in the browser after its imports.
const QList<int> kBrowserTypes = {39, 124, 129, 142, 144, 148};

struct NewDatabase : CatalogueBed {
    // What the source rows of PREVODY name besides the basic data objects, entered in the new BKD
    // before any import, as BKD_DEMO holds it: the profile and hardware systems, the overheads and
    // the other hand-entered nodes, with the same identifiers; the anchors of objects 95, 99 and
    // 102 (the surface finishes go under "Farby a moridlá", a node of the basic data objects);
    // and the stock. The stock import is not part of this flow yet, so its cards are taken from
    // BKD_DEMO as well and SKLAD.ID_ARTIKEL is filled by hand with their nodes.
    void enterByHand() {
        // In BKD_DEMO these nodes follow the basic data objects, up to its first colour.
        const QString demoPrevody = DemoFolder::shared().database(kPrevody);
        const qint64 end = fixture::column(demoPrevody, "SELECT min(ID_PARAM) FROM SYS_FARB").value(0).toLongLong();
        ASSERT_GT(end, 100000090);
        const QString range = QStringLiteral("a.ID_PARAM > 100000090 AND a.ID_PARAM < %1").arg(end);
        QStringList statements{"ATTACH DATABASE '" + file(kDemo) + "' AS d",
                               "INSERT INTO PARAM_01 SELECT a.* FROM d.PARAM_01 a WHERE " + range};
        for (const QString& t : kValueTables)
            statements << "INSERT INTO " + t + " SELECT * FROM d." + t +
                              " WHERE ID_HODN IN (SELECT a.ID_HODN FROM d.PARAM_01 a JOIN d.TYP_PARAM p ON "
                              "p.ID_TYP_PARAM = a.ID_TYP_PARAM JOIN d.TYP_HODN h ON h.ID_TYP_HODN = p.ID_TYP_HODN "
                              "WHERE trim(h.ZDROJ) = '" +
                              t + "' AND " + range + ")";
        statements << "UPDATE OBJEKTY SET PARAM = (SELECT o.PARAM FROM d.OBJEKTY o WHERE o.ID_PARAM = "
                      "OBJEKTY.ID_PARAM) WHERE ID_PARAM IN (95, 99, 102)";
        change(kNova, statements);
        change(kPrevody, {"ATTACH DATABASE '" + demoPrevody + "' AS d",
                          "UPDATE SKLAD SET ID_ARTIKEL = (SELECT s.ID_ARTIKEL FROM d.SKLAD s WHERE s.KARTA = "
                          "SKLAD.KARTA AND s.ARTIKEL = SKLAD.ARTIKEL)"});
        ASSERT_EQ(anchor(kNova, 102), demo::node::kFarbyAMoridla);
    }
};

}  // namespace

TEST_F(NewDatabase, TheImportsInTheirOrderGiveTheDemosCatalogue) {
    openNewWithSkeleton();
    enterByHand();
    struct Step {
        const char* what;
        bool (Importy::*import)();
        int questions;
    };
    const Step steps[] = {
        {"colours", &Importy::Import_Farieb, 0},
        {"grids", &Importy::Import_Mriezok, 1},
        {"glass and infills", &Importy::Import_Vyplni, 2},
        {"reinforcements", &Importy::Import_Vystuzi, 1},
        {"glazing tables", &Importy::Import_Zaskliev_Tabuliek, 1},
        {"profile descriptions", &Importy::Import_Popisu_Profilov, 3},
        {"profile lists", &Importy::Import_Zoznamu_Profilov, 3},
        {"profile accessories", &Importy::Import_Doplnkov_k_Profilom, 2},
        {"piece accessories", &Importy::Import_Kusove_Doplnky, 1},
        {"surface finishes", &Importy::Import_Povrchove_Upravy, 2},
        {"area accessories", &Importy::Import_Plosne_Doplnky, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ui = ScriptedInteraction();
        for (int i = 0; i < s.questions; ++i) ui.answers << true;
        ASSERT_TRUE((importy.get()->*s.import)()) << importy->outcome().refusal.toStdString();
        EXPECT_TRUE(ui.answers.isEmpty());
        EXPECT_EQ(questions().size(), s.questions);
        EXPECT_TRUE(ui.messages.isEmpty());
    }

    const struct {
        const char* what;
        int object;
        int items;
    } owners[] = {
        {"Zasklievacia tabuľka", 25, 2},
        {"Rámový profil", 34, 2},
        {"Krídlový profil", 35, 1},
        {"Priečkový profil", 36, 1},
        {"Štulpový profil", 37, 1},
        {"Nalepovacia lišta", 38, 1},
        {"Zasklievacia lišta", 39, 2},
        {"Rozširovací profil", 40, 1},
        {"Spojovací profil", 41, 1},
        {"Prahový profil", 42, 1},
        {"Doplnkový profil", 43, 1},
        {"Osadzovacie profily", 45, 1},
        {"Vonkajšie parapetné dosky", 46, 1},
        {"Vnútorné parapetné dosky", 47, 1},
        {"Vnútorný osadzovací profil", 88, 1},
        {"Kusové doplnky a sady", 48, 2},
        {"Zasklievacie tmely (silikóny)", 54, 1},
        {"Farby a moridlá", 102, 3},
        {"Rolety (na rozmer rámu)", 49, 1},
        {"Sieťky pevné (na svetlosť otvoru rámu)", 50, 1},
        {"Sieťky otváravé (na svetlosť otvoru rámu)", 51, 1},
        {"Žalúzie (na svetlosť pevného zasklenia)", 52, 1},
    };
    Tree mine(file(kNova)), demo(file(kDemo));
    for (const auto& o : owners) {
        SCOPED_TRACE(o.what);
        // The prices of the area accessories' rasters come from an import of their own.
        const QList<int> skip = kBrowserTypes + (o.object >= 49 && o.object <= 52 ? QList<int>{49} : QList<int>{});
        const QStringList nodes = mine.children(anchor(kNova, o.object), skip);
        EXPECT_EQ(nodes.size(), o.items);
        EXPECT_EQ(nodes.join('\n').toStdString(),
                  demo.children(anchor(kDemo, o.object), skip).join('\n').toStdString());
    }
    // The write-backs name the same nodes.
    const struct {
        const char *table, *key, *column;
    } writeBacks[] = {
        {"ZASK_TES", "C_TABULKY", "ID_PARAMETER"},
        {"SYS_PRO2", "C_POPISU", "ID_PARAMETER"},
        {"DOP_PLOS_TYPY", "C_PODTYP", "ID_RASTER"},
    };
    const QString demoPrevody = DemoFolder::shared().database(kPrevody);
    for (const auto& w : writeBacks) {
        SCOPED_TRACE(w.table);
        const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3, rowid").arg(w.column, w.table, w.key);
        QStringList named, expected;
        for (const QString& id : column(kPrevody, sql)) named << mine.name(id.toLongLong());
        for (const QString& id : fixture::column(demoPrevody, sql)) expected << demo.name(id.toLongLong());
        EXPECT_EQ(named, expected);
        EXPECT_FALSE(named.isEmpty());
    }
}

TEST_F(NewDatabase, AWriteThatFailsHalfWayLeavesBothDatabasesAsTheyWere) {
    struct Case {
        const char* what;
        bool (Importy::*import)();
        QList<bool> answers;
        int failingType;  // the second node of this type fails
    };
    const Case cases[] = {
        {"descriptions, after the first write-back", &Importy::Import_Popisu_Profilov, {true, true, true}, 77},
        {"profile accessories, at the second group inserted directly",
         &Importy::Import_Doplnkov_k_Profilom,
         {true, true},
         119},
        {"area accessories, after the first write-back", &Importy::Import_Plosne_Doplnky, {}, 89},
    };
    openNewWithSkeleton();
    enterByHand();
    ui.answers = {true, true, true, true, true, true, true};
    for (auto import : {&Importy::Import_Farieb, &Importy::Import_Vystuzi, &Importy::Import_Zaskliev_Tabuliek,
                        &Importy::Import_Popisu_Profilov})
        ASSERT_TRUE((importy.get()->*import)()) << importy->outcome().refusal.toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString table = c.failingType == 89 ? "PARAM_02" : "PARAM_03";
        const qint64 existing =
            scalar(kNova, QString("SELECT count(*) FROM %1 WHERE ID_TYP_PARAM = %2").arg(table).arg(c.failingType));
        change(kNova,
               {QString("CREATE TRIGGER stop_%1 BEFORE INSERT ON %2 WHEN NEW.ID_TYP_PARAM = %1 AND (SELECT "
                        "count(*) FROM %2 WHERE ID_TYP_PARAM = %1) > %3 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                    .arg(c.failingType)
                    .arg(table)
                    .arg(existing)});
        const QStringList before = dump(file(kNova)) + dump(file(kPrevody));
        ui = ScriptedInteraction();
        ui.answers = c.answers;
        EXPECT_FALSE((importy.get()->*c.import)());
        EXPECT_EQ(importy->outcome().refusal, QString());
        EXPECT_TRUE((dump(file(kNova)) + dump(file(kPrevody))) == before);
        change(kNova, {QString("DROP TRIGGER stop_%1").arg(c.failingType)});
    }
}
