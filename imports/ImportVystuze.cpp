// Reinforcements: one ordered item under "Výstuže" per VYSTUZE row, written back into
// VYSTUZE.ID_PARAM, with its article and moment of inertia.
#include "imports/ImportRun.h"
#include "imports/Importy.h"
#include "imports/SourcePieces.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "store/Store.h"

// Creates the reinforcement items in one pass over the source, with the questions and article
// checks done before the first item is created. The answer about conversion decides both the SQL
// and which of two checks runs: one before the source opens, or one after. Each step depends on
// the run state left by those before it, so a false result ends the import at once.
bool Importy::vystuze() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import výstuží"), &outcome_);
    if (!run.openImp()) return false;
    const AktTabulkyT& t = run.tables();
    OpeningQuery opening(t);
    opening.valueTable(t.HODN_010).valueTable(QStringLiteral("HODN_032")).anchor(44);
    if (!run.open(opening)) return false;
    if (!run.continueWithoutOrder()) return false;

    const bool artikle = run.ask(QStringLiteral("Mám konvertovať artiklové čísla pomocou tabuľky SKLAD ?"),
                                 QStringLiteral("Import výstuží"));
    const Dialect& dialect = db_.ADOConnection6.dialect();
    if (artikle && !run.checkConversion(QStringLiteral("VYSTUZE"), QStringLiteral("ARTIKEL"),
                                        sourcepieces::cardCheck(dialect, QStringLiteral("VYSTUZE"), QStringLiteral("ARTIKEL"),
                                                                QStringLiteral("C_VYSTUZ"), QString())))
        return false;
    // No ORDER BY: the items are numbered in the order the server returns the rows.
    const QString sql = QStringLiteral("select C_VYSTUZ, NAZOV, IX, ") +
                        (artikle ? sourcepieces::card(dialect, QStringLiteral("VYSTUZE"))
                                 : QStringLiteral(" ARTIKEL ")) +
                        QStringLiteral(" from VYSTUZE");
    if (!run.openSource(sql)) return false;
    // Unconverted article numbers are used directly as references, so they are checked here;
    // converted ones were checked before the source was opened.
    if (!artikle && !run.checkReferences(QStringLiteral("VYSTUZE"), QStringLiteral("C_VYSTUZ"), {QStringLiteral("ARTIKEL")}))
        return false;

    try {
        DbQuery& q = run.source();
        for (q.first(); !q.eof(); q.next()) {
            int32_t item = 0;
            if (!run.ordered(run.anchor(), 16, run.text(QStringLiteral("NAZOV")), 0, &item)) return false;
            // C_VYSTUZ must identify a single row: for 5 the condition is C_VYSTUZ=5, and the new
            // item's number goes there.
            if (!run.writeBack(QStringLiteral("VYSTUZE"), QStringLiteral("ID_PARAM"), item,
                               QStringLiteral("C_VYSTUZ=") + QString::number(run.integer(QStringLiteral("C_VYSTUZ")))))
                return false;
            // Both forms of the query must deliver the article under the name ARTIKEL, because it
            // is read by that name here.
            if (!run.hodn032(item, 139, run.integer(QStringLiteral("ARTIKEL")), 0, run.real(QStringLiteral("IX")), 0))
                return false;
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    // Reached only when no row failed; an empty VYSTUZE also gets here, with no items created.
    return run.finish();
}
