// A reference an import writes must name a node of its kind: a value naming a node of another
// kind refuses the run with what that node is and who fills the column; both databases stay as
// they were. 0 names nothing and passes; rows the import skips are not checked.
#include "db/Databases.h"
#include "imports/Importy.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/NewDatabaseFlow.h"
#include "tests/support/DemoFolder.h"
#include "tests/support/ImportBed.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace {

const QString kNova = demo::kNewBkdName;
const QString kPrevody = demo::kPrevodyName;
const QString kStep2 = QStringLiteral("(stĺpec plní krok 2 nového BKD");
const QString kBySklad = QStringLiteral("(stĺpec plní import „Importuj sklad“)");

struct Installation : ImportBed {
    Installation() : ImportBed(DemoFolder::freshPrevody()) {}
};

}  // namespace

TEST(ImportReferenceKinds, AValueNamingANodeOfAnotherKindRefusesTheRunNamingWhatItIsAndWhoFillsTheColumn) {
    // The nodes of step 2 that the fresh PREVODY names: the first profile system and the first
    // hardware system (entered in this order right after the basic data objects).
    const QString sysP70 = QStringLiteral("100000091"), hwStandard = QStringLiteral("100000093");
    const QString lastArticle = QStringLiteral("rowid = (SELECT max(rowid) FROM SYS_PRO3)");
    const QString skeletonRaster = QStringLiteral("C_KRIDLO = ") + QString::number(demo::node::kBezSklaKovanie);
    const QStringList descriptions = {"sklad", "farby", "vystuze", "zasklievacie-tabulky", "popis-profilov"};
    struct Case {
        const char* what;
        bool step2;           // the nodes of step 2 entered
        QStringList before;   // imports run first, every question answered Yes
        Outcome (Importy::*import)();
        QStringList prevody;  // changes to PREVODY after them; %CARD% a stock card node
        QList<bool> answers;
        bool ok;
        QString refusal;  // what the refusal contains
    };
    const Case cases[] = {
        {"step 2 skipped: the profile system names a stock card", false, {"sklad"}, &Importy::Import_Popisu_Profilov,
         {}, {true, false, false}, false, "C_SYSTEMU = " + sysP70 + " je skladová karta, nie profilový systém " + kStep2},
        {"profile system of an article naming a hardware system", true, descriptions, &Importy::Import_Zoznamu_Profilov,
         {"UPDATE SYS_PRO3 SET SYST2 = " + hwStandard + " WHERE " + lastArticle}, {true, true, true}, false,
         "SYST2 = " + hwStandard + " je kovací systém, nie profilový systém " + kStep2},
        {"profile systems 0 are none", true, descriptions, &Importy::Import_Zoznamu_Profilov,
         {"UPDATE SYS_PRO3 SET SYST1 = 0, SYST2 = 0"}, {true, true, true}, true, {}},
        {"article converted to a profile system", true, {"sklad"}, &Importy::Import_Vystuzi,
         {"UPDATE SKLAD SET ID_ARTIKEL = " + sysP70 + " WHERE KARTA = (SELECT ARTIKEL FROM VYSTUZE WHERE C_VYSTUZ = 1)"},
         {true}, false, "je profilový systém, nie skladová karta " + kBySklad},
        {"article as the source holds it naming a hardware system", true, descriptions,
         &Importy::Import_Doplnkov_k_Profilom,
         {"UPDATE PROFILY_DOPLNKY SET ARTIKEL1 = 0, ARTIKEL2 = 0",
          "UPDATE PROFILY_DOPLNKY SET ARTIKEL2 = " + hwStandard + " WHERE rowid = (SELECT max(rowid) FROM PROFILY_DOPLNKY)"},
         {true, false}, false, "ARTIKEL2 = " + hwStandard + " je kovací systém, nie skladová karta " + kBySklad},
        {"articles 0 are none", true, {}, &Importy::Import_Kusove_Doplnky,
         {"UPDATE DOP_MENU SET ARTIKEL1 = 0, ARTIKEL2 = 0, ARTIKEL3 = 0, ARTIKEL4 = 0, ARTIKEL5 = 0"}, {false}, true, {}},
        {"reinforcement converted to a stock card", true, {"sklad"}, &Importy::Import_Popisu_Profilov,
         {"UPDATE VYSTUZE SET ID_PARAM = %CARD%"}, {true, false, true}, false,
         "je skladová karta, nie výstuž (stĺpec plní import „Importuj výstuže“)"},
        {"overhead naming a profile system", true, {"sklad"}, &Importy::Import_Vyplni,
         {"UPDATE SKL_VYPL SET ID_REZIA = " + sysP70 + " WHERE rowid = (SELECT min(rowid) FROM SKL_VYPL)"},
         {false, true}, false, "Tabuľka SKL_VYPL, riadok 1: ID_REZIA = " + sysP70 + " je profilový systém, nie réžia " + kStep2},
        {"hardware system naming a profile system", true, {}, &Importy::Import_Rastrov_Kridel,
         {"UPDATE SYS_KOV1 SET C_SYSTEMU = " + sysP70 + " WHERE " + skeletonRaster}, {}, false,
         "Tabuľka SYS_KOV1, riadok 1: C_SYSTEMU = " + sysP70 + " je profilový systém, nie kovací systém " + kStep2},
        // Only the skeleton's raster row names a hardware node: the others are skipped, unchecked.
        {"rows skipped for their sash are not checked", true, {}, &Importy::Import_Rastrov_Kridel,
         {"UPDATE SYS_KOV1 SET C_SYSTEMU = 7 WHERE NOT " + skeletonRaster}, {}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installation in;
        ASSERT_TRUE(in.open(kNova));
        ASSERT_TRUE(in.importy->Kostra_BKD());
        if (c.step2) {
            ASSERT_TRUE(newdb::enterByHand(*in.db, *in.store));
        }
        for (const QString& kind : c.before) {
            ASSERT_TRUE(in.run(kind.toLatin1().constData(), {true, true, true})) << kind.toStdString();
        }
        const QString card = in.value(kPrevody, "SELECT min(ID_ARTIKEL) FROM SKLAD");
        QStringList prevody;
        for (const QString& s : c.prevody) prevody << QString(s).replace("%CARD%", card);
        in.change(kPrevody, prevody);
        const QStringList before = in.both();
        in.ui = ScriptedInteraction();
        in.ui.answers = c.answers;
        EXPECT_EQ(bool((in.importy.get()->*c.import)()), c.ok) << in.importy->outcome().message.toStdString();
        if (c.ok) continue;
        EXPECT_EQ(in.both(), before);
        const QString refusal = in.importy->outcome().message;
        EXPECT_TRUE(refusal.startsWith("Tabuľka ")) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(c.refusal)) << refusal.toStdString();
        EXPECT_TRUE(refusal.endsWith("Nič nebolo importované.")) << refusal.toStdString();
    }
}
