// Piece accessories: one ordered item per DOP_MENU row under the group the row names, with up to
// five articles and their counts and the row's category.
#include "imports/ImportRun.h"
#include "imports/Importy.h"
#include "imports/NumberedColumns.h"
#include "imports/SourcePieces.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "store/Store.h"

namespace {
const NumberedColumns kArtikel("ARTIKEL", 5), kPocet("POCET", 5);
}  // namespace

bool Importy::kusoveDoplnky() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import kusových doplnkov"), &outcome_);
    if (!run.openImp()) return false;
    const AktTabulkyT& t = run.tables();
    OpeningQuery opening(t);
    opening.valueTable(t.HODN_010).valueTable(QStringLiteral("HODN_011"));
    if (!run.open(opening)) return false;

    const bool karty = run.ask(QStringLiteral("Mám konvertovať artiklové čísla pomocou tabuľky SKLAD ?"),
                               QStringLiteral("Import kusových doplnkov"));
    const QString table = QStringLiteral("DOP_MENU");
    const Dialect& d = db_.ADOConnection6.dialect();
    QString articles;
    for (int n = 1; n <= 5; ++n) {
        const QString a = kArtikel[n];
        // The rows have no key: a row is named by its place in the source's order.
        if (karty &&
            !run.checkConversion(
                table, a,
                sourcepieces::cardCheck(d, table, a, QString(), QStringLiteral("DOP_MENU.SKUPINA, DOP_MENU.PORADIE"))))
            return false;
        articles += QStringLiteral("(") +
                    sourcepieces::lookup(QStringLiteral("ID_ARTIKEL"), QStringLiteral("FROM SKLAD WHERE KARTA = ") + a) +
                    QStringLiteral(") AS ") + a + (n < 5 ? QStringLiteral(", ") : QStringLiteral(" "));
    }
    if (!karty) articles = QStringLiteral("ARTIKEL1, ARTIKEL2, ARTIKEL3, ARTIKEL4, ARTIKEL5  ");
    if (!run.openSource(
            QStringLiteral("select NAZOV, SKUPINA, PORADIE, KATEGORIA, POCET1, POCET2, POCET3, POCET4, POCET5, ") +
            articles + QStringLiteral(" from DOP_MENU ORDER BY SKUPINA, PORADIE")))
        return false;
    // Every item goes under the group its row names: a group that does not exist would hide it.
    // Its articles, as the source holds them, must be stock cards.
    std::vector<idcheck::Rule> rules{{QStringLiteral("SKUPINA"), QString(), 0}};
    if (!karty)
        for (int n = 1; n <= 5; ++n) rules.push_back({kArtikel[n], QString(), 0, true});
    if (!run.checkSource(table, QString(), rules)) return false;

    try {
        DbQuery& q = run.source();
        for (q.first(); !q.eof(); q.next()) {
            const int32_t skupina = run.integer(QStringLiteral("SKUPINA"));
            if (!run.ownerGroup(skupina)) return false;
            int32_t item = 0;
            if (!run.ordered(skupina, 16, run.text(QStringLiteral("NAZOV")), 0, &item)) return false;
            for (int n = 1; n <= 5; ++n) {
                const int32_t artikel = run.integer(kArtikel[n]);
                const int32_t pocet = run.integer(kPocet[n]);
                if (artikel > 0 && pocet > 0 && !run.hodn011(item, 120, artikel, pocet)) return false;
            }
            const int32_t kategoria = run.integer(QStringLiteral("KATEGORIA"));
            if (kategoria > 0 && !run.node(item, 135, kategoria)) return false;
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}
