// Stock: one card node under "Sklad" per SKLAD row, in the order of card and article, each
// written back into SKLAD.ID_ARTIKEL by its card and article numbers. Every import that converts
// article numbers translates them through that column.
#include "imports/ImportRun.h"
#include "imports/Importy.h"

#include "db/DbError.h"
#include "db/DbQuery.h"
#include "store/Store.h"
#include "store/TableRules.h"

#include <cstdint>

namespace {

// The supplier and the article group are stored as unsigned 16-bit numbers: a source value
// outside that range would be stored as another number. Checked over every row to be imported
// before the first write.
bool cardFieldsFit(ImportRun& run) {
    DbQuery& q = run.source();
    for (q.first(); !q.eof(); q.next())
        for (const QString& column : {QStringLiteral("DODAVATEL"), QStringLiteral("ART_SKUP")}) {
            const int64_t value = run.integer64(column);
            if (value >= 0 && value <= UINT16_MAX) continue;
            run.refuse(QStringLiteral("Tabuľka SKLAD, riadok KARTA = ") + QString::number(run.integer64(QStringLiteral("KARTA"))) +
                       QStringLiteral(", ARTIKEL = ") + QString::number(run.integer64(QStringLiteral("ARTIKEL"))) +
                       QStringLiteral(": ") + column + QStringLiteral(" = ") + QString::number(value) +
                       QStringLiteral(" je mimo rozsahu 0 až 65535. Nič nebolo importované."));
            return false;
        }
    q.first();
    return true;
}

}  // namespace

bool Importy::sklad() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import skladu"), &outcome_);
    if (!run.openImp()) return false;
    const AktTabulkyT& t = run.tables();
    OpeningQuery opening(t);
    opening.valueTable(t.HODN_040).anchor(22);
    if (!run.open(opening)) return false;
    const QString table = Tabulka_Parametra(run.anchor());
    std::vector<int32_t> highest;
    if (table.isEmpty() ||
        !run.maxima(QStringLiteral("select MAX(ID_PARAM) AS MAX, 1 AS ID from ") + table, 1, highest) ||
        highest[0] < ImportRun::kTableStep)
        return false;
    run.useTable(table, highest[0]);

    const bool pouzite = run.ask(QStringLiteral("Mám konvertovať len záznami s nastavenou hodnotou POZITE na TRUE ?"),
                                 QStringLiteral("Import skladu"));
    if (!run.openSource(pouzite ? QStringLiteral("select * from SKLAD WHERE POUZITE=1 ORDER BY KARTA, ARTIKEL")
                                : QStringLiteral("select * from SKLAD ORDER BY KARTA, ARTIKEL")))
        return false;

    try {
        if (!cardFieldsFit(run)) return false;
        DbQuery& q = run.source();
        for (q.first(); !q.eof(); q.next()) {
            const int64_t karta = run.integer64(QStringLiteral("KARTA"));
            int32_t card = 0;
            if (!run.card(run.anchor(), karta, run.text(QStringLiteral("MATER_C")), run.text(QStringLiteral("NAZOV")),
                          run.real(QStringLiteral("JEDN_CENA")), run.text(QStringLiteral("M_J")),
                          uint16_t(run.integer64(QStringLiteral("DODAVATEL"))),
                          uint16_t(run.integer64(QStringLiteral("ART_SKUP"))), 0, &card))
                return false;
            if (!run.writeBack(QStringLiteral("SKLAD"), QStringLiteral("ID_ARTIKEL"), card,
                               QStringLiteral("(KARTA=") + QString::number(karta) + QStringLiteral(") and (ARTIKEL=") +
                               QString::number(run.integer64(QStringLiteral("ARTIKEL"))) + QStringLiteral(")")))
                return false;
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}
