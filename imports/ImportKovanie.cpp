// Hardware lists: the fittings of each raster cell (SYS_KOV2) in a list node (85) under the
// cell, and the fittings of a sash type per hardware system (SYS_KOV3) in a list node under the
// system node (84) of its hardware node. Rows that name no cell or hardware node are skipped.
#include "imports/HardwareLookup.h"
#include "imports/ImportRun.h"
#include "imports/Importy.h"
#include "imports/SourcePieces.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "store/Store.h"

namespace {

const QString kArticleQuestion = QStringLiteral("Mám konvertovať artiklové čísla pomocou tabuľky SKLAD ?");
// An article that converts to nothing reads 0: its row writes nothing and is counted as
// skipped. Only an article that converts to a node that does not exist refuses the run.
const idcheck::Rule kArticleRule{QString(), QString(), 0, true, nullptr, true};

// Answers two questions in one query, told apart by ID: ID 1 rows are the list nodes (85) with
// ID_HODN 0 under the node, the ID 2 row is the node itself if it is a raster cell (49). For node
// 500 with list 730 it gives (730, 1) and (500, 2); if 500 is of another type the ID 2 row is
// missing and the caller skips the source row.
QString cellLookup(const QString& t, int32_t zozn) {
    const QString z = QString::number(zozn);
    return QStringLiteral("select ID_PARAM, 1 as ID from ") + t + QStringLiteral(" WHERE (ID_MAJ_PARAM = ") + z +
           QStringLiteral(") and (ID_TYP_PARAM =85) and (ID_HODN=0)") + QStringLiteral(" union select ID_PARAM, 2 as ID from ") +
           t + QStringLiteral(" WHERE (ID_PARAM = ") + z + QStringLiteral(") and (ID_TYP_PARAM =49) ORDER BY ID");
}

}  // namespace

bool Importy::kovanieRastrov() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import zoznamu kovania rastrov krídel"), &outcome_);
    if (!run.openImp()) return false;
    OpeningQuery opening(run.tables());
    opening.valueTable(QStringLiteral("HODN_011"));
    if (!run.open(opening)) return false;

    const QString title = QStringLiteral("Import zoznamu kovania rastrov krídel");
    const bool rastre = run.ask(QStringLiteral("Mám konvertovať čísla rastrov pomocou tabuľky SYS_KOV1 ?"), title);
    const bool artikle = run.ask(kArticleQuestion, title);
    const Dialect& dialect = db_.ADOConnection6.dialect();
    const QString table = QStringLiteral("SYS_KOV2");
    if (artikle && !run.checkConversion(table, QStringLiteral("ARTIKEL"),
                                        sourcepieces::cardCheck(dialect, table, QStringLiteral("ARTIKEL"), QString(),
                                                                QStringLiteral("C_ZOZN, ARTIKEL, C_SYSTEMU")),
                                        kArticleRule))
        return false;
    const QString sql =
        QStringLiteral("select MNOZSTVO, ZARADENIE, C_FARBY, C_POLOHA, C_SYSTEMU,") +
        (rastre ? QStringLiteral("(") +
                      sourcepieces::lookup(QStringLiteral("b.ID_PARAMETER"),
                                         QStringLiteral("FROM SYS_KOV1 b WHERE a.C_ZOZN = b.C_ZOZN")) +
                      QStringLiteral(") AS C_ZOZN, ")
                : QStringLiteral(" C_ZOZN, ")) +
        (artikle ? QStringLiteral("(") +
                       sourcepieces::lookup(QStringLiteral("c.ID_ARTIKEL"), QStringLiteral("FROM SKLAD c WHERE c.KARTA = a.ARTIKEL")) +
                       QStringLiteral(") AS ARTIKEL ")
                 : QStringLiteral("ARTIKEL ")) +
        QStringLiteral(" from SYS_KOV2 a ORDER BY C_ZOZN, ARTIKEL, C_SYSTEMU ");
    if (!run.openSource(sql)) return false;
    // The rows that write an item (a raster cell, an article): their profile system, and the
    // article as the source holds it, must be nodes of their kinds.
    const auto hasArticle = [&] { return run.integer(QStringLiteral("ARTIKEL")) > 0; };
    QSet<int32_t> cells;
    if (!hardware::nodesOfType(run, QStringLiteral("C_ZOZN"), 49, false, cells, hasArticle)) return false;
    QStringList references{QStringLiteral("C_SYSTEMU")};
    if (!artikle) references << QStringLiteral("ARTIKEL");
    if (!run.checkReferences(table, QString(), references,
                             [&] { return hasArticle() && cells.contains(run.integer(QStringLiteral("C_ZOZN"))); }))
        return false;

    try {
        DbQuery& q = run.source();
        hardware::Items items;
        int32_t cell = 0, list = 0;  // the current raster cell and its list node
        for (q.first(); !q.eof(); q.next()) {
            const int32_t zozn = run.integer(QStringLiteral("C_ZOZN"));
            if (zozn <= 0) {
                run.skip();
                continue;
            }
            if (cell == 0 || zozn != cell) {
                items.startList();
                cell = list = 0;
                bool ok = true;
                hardware::Found found;
                if (hardware::useTableOf(run, zozn, ok) && !hardware::lookup(run, cellLookup(run.table(), zozn), found))
                    return false;
                if (!ok) return false;
                // Only a raster cell gets a list: a node of another type with a list node under it is none.
                if (hardware::first(found, 2) == 0) {
                    run.skip();
                    continue;
                }
                list = hardware::first(found, 1);
                if (list == 0 && !run.node(zozn, 85, 0, 0, &list)) return false;
                cell = zozn;
            }
            if (list < ImportRun::kTableStep) return false;
            if (!items.write(run, list, run.integer(QStringLiteral("C_SYSTEMU")))) return false;
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}

bool Importy::kovanieKridiel() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import zoznamu kovania krídel"), &outcome_);
    if (!run.openImp()) return false;
    OpeningQuery opening(run.tables());
    opening.valueTable(QStringLiteral("HODN_011"));
    if (!run.open(opening)) return false;

    const bool artikle = run.ask(kArticleQuestion, QStringLiteral("Import zoznamu kovania krídel"));
    const Dialect& dialect = db_.ADOConnection6.dialect();
    const QString table = QStringLiteral("SYS_KOV3");
    if (artikle && !run.checkConversion(table, QStringLiteral("ARTIKEL"),
                                        sourcepieces::cardCheck(dialect, table, QStringLiteral("ARTIKEL"), QString(),
                                                                QStringLiteral("C_KRIDLO, C_SYSTEMU, ARTIKEL")),
                                        kArticleRule))
        return false;
    const QString sql =
        QStringLiteral("select C_SYSTEMU, C_KRIDLO, MNOZSTVO, ZARADENIE, C_FARBY, C_POLOHA, C_SYS_PR,") +
        (artikle ? QStringLiteral("(") +
                       sourcepieces::lookup(QStringLiteral("b.ID_ARTIKEL"), QStringLiteral("FROM SKLAD b WHERE b.KARTA = a.ARTIKEL")) +
                       QStringLiteral(") AS ARTIKEL ")
                 : QStringLiteral("ARTIKEL ")) +
        QStringLiteral(" from SYS_KOV3 a ORDER BY C_KRIDLO, C_SYSTEMU, ARTIKEL");
    if (!run.openSource(sql)) return false;
    // The rows whose sash names a hardware node write its system node: a hardware system; those
    // that also write an item, its profile system and the article as the source holds it.
    QSet<int32_t> hardwareNodes;
    if (!hardware::nodesOfType(run, QStringLiteral("C_KRIDLO"), 34, true, hardwareNodes)) return false;
    const auto sashWritten = [&] { return hardwareNodes.contains(run.integer(QStringLiteral("C_KRIDLO"))); };
    QStringList references{QStringLiteral("C_SYS_PR")};
    if (!artikle) references << QStringLiteral("ARTIKEL");
    if (!run.checkReferences(table, QString(), {QStringLiteral("C_SYSTEMU")}, sashWritten) ||
        !run.checkReferences(table, QString(), references,
                             [&] { return sashWritten() && run.integer(QStringLiteral("ARTIKEL")) > 0; }))
        return false;

    try {
        DbQuery& q = run.source();
        hardware::Items items;
        hardware::SystemWalk walk(85);
        int32_t list = 0;
        for (q.first(); !q.eof(); q.next()) {
            bool started = false;
            const hardware::Child c = walk.row(run, list, &started);
            if (started) items.clearGroup();
            if (c == hardware::Child::Failed) return false;
            if (c == hardware::Child::Skipped) continue;
            if (list < ImportRun::kTableStep) return false;
            if (!items.write(run, list, run.integer(QStringLiteral("C_SYS_PR")))) return false;
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}
