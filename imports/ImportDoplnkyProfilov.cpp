// Profile accessories: for each profile description named by a PROFILY_DOPLNKY row, one
// accessory group per run under the description, and in it one ordered item per row with up to
// two articles and their quantities.
#include "imports/ImportRun.h"
#include "imports/Importy.h"
#include "imports/NumberedColumns.h"
#include "imports/SourcePieces.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "db/Konverzie.h"
#include "store/Store.h"
#include "store/StoreSql.h"
#include "store/TableRules.h"

using storesql::num;

namespace {

// Both are indexed from 1 to match the source columns: kArtikel[2] goes with kMnozstvo[2], and an
// index of 0 has no column in the query.
const NumberedColumns kArtikel("ARTIKEL", 2), kMnozstvo("MNOZSTVO", 2);

const QString kTable = QStringLiteral("PROFILY_DOPLNKY");
// The order the rows are read in when nothing is converted: the identifier checks name a row by
// its place in it.
const QString kRawOrder = QStringLiteral("PROFILY_DOPLNKY.C_POPISU, PROFILY_DOPLNKY.PORADIE");

// The accessory group of a profile list's description, written straight into the table in use
// with the next identifier.
bool accessoryGroup(ImportRun& run, int32_t list, int32_t& group) {
    Databases& db = run.db();
    const QString table = run.table();
    // The query reads the table in use at this moment, so the caller runs ownerGroup on the same
    // list first. A list that is not in that table gives no row and stops the import.
    if (!db.Query(13, db.ADOConnection1.dialect().selectTop1(
                          QStringLiteral("ID_MAJ_PARAM"),
                          QStringLiteral("FROM ") + table + QStringLiteral(" WHERE ID_PARAM = ") + num(list))))
        return false;
    DbQuery& q = db.ADOQuery13;
    if (q.recordCount() != 1) return false;
    // The new group becomes a sibling of the list, not its child: it hangs under the list's own
    // owner. The value is copied out here because q is ADOQuery13 itself, which the INSERT below
    // reuses.
    const int32_t description = Hodn_Int(q.field(QStringLiteral("ID_MAJ_PARAM")));
    const int32_t id = run.lastId() + 1;
    // A node's table follows from its identifier, so the next number must still map to the table
    // in use. Otherwise the row would sit where a lookup by identifier does not search.
    if (run.lastId() == INT32_MAX || Tabulka_Parametra(id) != table) return false;
    try {
        db.Exec(db.ADOQuery13, QStringLiteral("INSERT INTO ") + table +
                                   QStringLiteral(" (ID_PARAM,ID_MAJ_PARAM,ID_TYP_PARAM,ID_HODN) VALUES(") + num(id) +
                                   QStringLiteral(",") + num(description) + QStringLiteral(",") +
                                   QStringLiteral("119") + QStringLiteral(",0)"));
    } catch (const DbError& e) {
        return run.failed(e);
    }
    // The INSERT bypassed the run's own write methods, so the run is told the number just used.
    // The items written next take their identifiers from this state.
    run.useTable(table, id);
    group = id;
    return true;
}

}  // namespace

bool Importy::doplnkyProfilov() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import doplnkov k profilom"), &outcome_);
    if (!run.openImp()) return false;
    const AktTabulkyT& t = run.tables();
    OpeningQuery opening(t);
    opening.valueTable(t.HODN_010).valueTable(QStringLiteral("HODN_011"));
    if (!run.open(opening)) return false;

    const QString title = QStringLiteral("Import doplnkov k profilom");
    const Dialect& d = db_.ADOConnection6.dialect();
    const bool popisy =
        run.ask(QStringLiteral("Mám konvertovať číslo popisu profilu pomocou tabuľky SYS_PRO2 ?"), title);
    const bool karty = run.ask(QStringLiteral("Mám konvertovať artiklové čísla pomocou tabuľky SKLAD ?"), title);
    const QString articles[] = {QStringLiteral("ARTIKEL1"), QStringLiteral("ARTIKEL2")};

    // A description that was not imported names no profile list: refused before anything is
    // written, as are articles that convert to nothing.
    if (popisy &&
        !run.checkConversion(kTable, QStringLiteral("C_POPISU"), sourcepieces::descriptionCheck(d, kTable, kRawOrder),
                             {QString(), QString(), 77}))
        return false;
    if (karty)
        for (const QString& a : articles)
            if (!run.checkConversion(kTable, a, sourcepieces::cardCheck(d, kTable, a, QString(), kRawOrder)))
                return false;

    // Converted or not, the columns keep the names C_POPISU, ARTIKEL1 and ARTIKEL2, so the checks
    // and the write loop below serve both cases.
    QString sql = QStringLiteral("select NAZOV, PORADIE, MNOZSTVO1,MNOZSTVO2,");
    sql += popisy ? sourcepieces::description(d) : QStringLiteral("a.C_POPISU, ");
    if (karty) {
        for (const QString& a : articles)
            sql += QStringLiteral("(") +
                   sourcepieces::lookup(QStringLiteral("c.ID_ARTIKEL"), QStringLiteral("FROM SKLAD c WHERE c.KARTA = a.") + a) +
                   QStringLiteral(") AS ") + a + (a == articles[0] ? QStringLiteral(", ") : QStringLiteral(" "));
    } else {
        sql += QStringLiteral("a.ARTIKEL1, a.ARTIKEL2 ");
    }
    // The loop starts a group whenever C_POPISU changes, so rows of one description must be
    // adjacent; PORADIE then sets the order of the items within the group.
    sql += QStringLiteral(" from PROFILY_DOPLNKY a ORDER BY C_POPISU, PORADIE");
    if (!run.openSource(sql)) return false;
    std::vector<idcheck::Rule> rules{{QStringLiteral("C_POPISU"), QString(), 77}};
    // Converted articles have already passed checkConversion. Raw ones are checked here, with 0
    // accepted as an empty article column.
    if (!karty)
        for (const QString& a : articles) rules.push_back({a, QString(), 0, true});
    if (!run.checkSource(kTable, QString(), rules)) return false;

    try {
        DbQuery& q = run.source();
        int32_t list = 0, group = 0;
        for (q.first(); !q.eof(); q.next()) {
            const int32_t owner = run.integer(QStringLiteral("C_POPISU"));
            // Rows with C_POPISU 500, 500, 700 create two groups: the second row reuses the first
            // one's group.
            if (owner != list || list == 0) {
                if (!run.ownerGroup(owner) || !accessoryGroup(run, owner, group)) return false;
                list = owner;
            }
            int32_t item = 0;
            if (!run.ordered(group, 16, run.text(QStringLiteral("NAZOV")), 0, &item)) return false;
            for (int n = 1; n <= 2; ++n) {
                const int32_t artikel = run.integer(kArtikel[n]);
                const int32_t mnozstvo = run.integer(kMnozstvo[n]);
                // An empty first article does not end the row: with ARTIKEL1 = 0 the second is
                // still written.
                if (artikel <= 0) continue;
                int32_t cap = 0;
                if (!run.hodn011(item, 64, artikel, 125, 0, &cap)) return false;
                // The quantity hangs under the article's own node, cap, not under the item. With a
                // quantity of 0 or less the article stays without a quantity node.
                if (mnozstvo > 0 && !run.node(cap, 125, mnozstvo)) return false;
            }
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}
