// Surface finishes: one ordered item per POVRCH_UPR row in PARAM_01 under the node of object 102,
// with its two colours and the articles it consumes with their quantities.
#include "imports/ImportRun.h"
#include "imports/Importy.h"
#include "imports/NumberedColumns.h"
#include "imports/SourcePieces.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "store/Store.h"
#include "store/StoreSql.h"

namespace {

const NumberedColumns kArtikel("ARTIKEL", 5), kMnozstvo("MNOZSTVO", 5);

const QString kTable = QStringLiteral("POVRCH_UPR");

// Object 102 is no basic data object: a database has it only when someone anchored it. The
// finishes must not become roots of PARAM_01, so the anchor has to name a node there.
bool anchored(ImportRun& run) {
    const int32_t anchor = run.anchor();
    bool found = false;
    if (anchor > ImportRun::kTableStep && anchor < 2 * ImportRun::kTableStep) {
        if (!run.db().Query(13,
                            QStringLiteral("select ID_PARAM from PARAM_01 WHERE ID_PARAM = ") + storesql::num(anchor)))
            return false;
        found = !run.db().ADOQuery13.isEmpty();
    }
    if (!found)
        run.refuse(QStringLiteral("Objekt 102 (povrchové úpravy) nemá v databáze ") + run.db().AktBKD.name +
                   QStringLiteral(" priradený parameter v tabuľke PARAM_01. Nič nebolo importované."));
    return found;
}

}  // namespace

bool Importy::povrchoveUpravy() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import povrchových úprav"), &outcome_);
    if (!run.openImp()) return false;
    const AktTabulkyT& t = run.tables();
    OpeningQuery opening(t);
    opening.valueTable(QStringLiteral("HODN_002"))
        .valueTable(t.HODN_010)
        .valueTable(QStringLiteral("HODN_011"), QStringLiteral(" "))
        .identifier(QStringLiteral("PARAM_01"), QStringLiteral(" "))
        .anchor(102, false);
    if (!run.open(opening)) return false;
    if (!anchored(run)) return false;

    const QString title = QStringLiteral("Import povrchových úprav");
    const Dialect& d = db_.ADOConnection6.dialect();
    const bool karty = run.ask(QStringLiteral("Mám konvertovať artiklové čísla pomocou tabuľky SKLAD ?"), title);
    const bool farby = run.ask(QStringLiteral("Mám konvertovať čísla farieb pomocou tabuľky SYS_FARB ?"), title);
    // The rows are named by their place in the source's order.
    const QString order = QStringLiteral("POVRCH_UPR.PORADIE");
    QString articles;
    for (int n = 1; n <= 5; ++n) {
        const QString a = kArtikel[n];
        if (karty && !run.checkConversion(kTable, a, sourcepieces::cardCheck(d, kTable, a, QString(), order)))
            return false;
        articles += QStringLiteral("(") +
                    sourcepieces::lookup(QStringLiteral("ID_ARTIKEL"), QStringLiteral("FROM SKLAD WHERE KARTA = ") + a) +
                    QStringLiteral(") AS ") + a + QStringLiteral(", ");
    }
    if (!karty) articles = QStringLiteral("ARTIKEL1,ARTIKEL2,ARTIKEL3,ARTIKEL4,ARTIKEL5, ");
    QString colours;
    for (const QString& c : {QStringLiteral("C_FARBY1"), QStringLiteral("C_FARBY4")}) {
        if (farby && !run.checkConversion(kTable, c, sourcepieces::colourCheck(d, kTable, c, QString(), order)))
            return false;
        colours += sourcepieces::colour(d, c);
    }
    if (!farby) colours = QStringLiteral(" C_FARBY1,C_FARBY4,");
    if (!run.openSource(
            QStringLiteral("select NAZOV, PORADIE, ") + articles + colours +
            QStringLiteral(" MNOZSTVO1, MNOZSTVO2, MNOZSTVO3, MNOZSTVO4, MNOZSTVO5 from POVRCH_UPR ORDER BY PORADIE")))
        return false;
    if (!karty) {
        QStringList references;
        for (int n = 1; n <= 5; ++n) references << kArtikel[n];
        if (!run.checkReferences(kTable, QString(), references)) return false;
    }

    try {
        DbQuery& q = run.source();
        // Every finish goes last among the anchor's items: the first takes its order after them,
        // each next one after the one before.
        run.order = 0;
        for (q.first(); !q.eof(); q.next()) {
            int32_t item = 0;
            if (!run.ordered(run.anchor(), 16, run.text(QStringLiteral("NAZOV")), 0, &item)) return false;
            if (!run.hodn011(item, 80, run.integer(QStringLiteral("C_FARBY1")),
                             run.integer(QStringLiteral("C_FARBY4"))))
                return false;
            int32_t group = 0;
            for (int n = 1; n <= 5; ++n) {
                const int32_t artikel = run.integer(kArtikel[n]);
                // As HODN_002 stores it (4 decimals): a quantity that rounds to 0 writes no pair.
                const double mnozstvo = run.decimal(kMnozstvo[n], 4);
                if (artikel <= 0 || !(mnozstvo > 0)) continue;
                // The group carries the article of its first pair.
                if (group == 0 && !run.node(item, 63, artikel, 0, &group)) return false;
                int32_t pair = 0;
                if (!run.hodn011(group, 64, artikel, 151, 0, &pair) || !run.number(pair, 151, mnozstvo)) return false;
            }
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}
