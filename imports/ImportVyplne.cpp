// Glass and infills: one ordered item per SKL_VYPL row under the group the row names (normally
// "Sklá" or "Výplne"), with its price and those of its properties the row fills in.
#include "imports/ImportRun.h"
#include "imports/Importy.h"
#include "imports/SourcePieces.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "store/Store.h"
#include "store/TableRules.h"

namespace {

// A new group: identifiers continue after the highest of the group's table, whether or not
// the table changed, and the order after the group's existing items.
bool startGroup(ImportRun& run, int32_t owner) {
    const QString table = Tabulka_Parametra(owner);
    if (table.isEmpty()) return false;
    int32_t next = 0;
    if (!run.store().writers.Zist_ID_PAR_New(table, next) || next <= 0) return false;
    run.useTable(table, next - 1);
    run.order = 0;
    return true;
}

bool writeItem(ImportRun& run, int32_t owner) {
    int32_t item = 0;
    if (!run.ordered(owner, 16, run.text(QStringLiteral("NAZOV")), 0, &item)) return false;
    if (!run.price(item, 37, run.real(QStringLiteral("CENA")))) return false;
    const int32_t farba1 = run.integer(QStringLiteral("C_FARBY1")), farba2 = run.integer(QStringLiteral("C_FARBY2"));
    if ((farba1 > 0 || farba2 > 0) && !run.hodn011(item, 56, farba1, farba2)) return false;
    const double minS = run.real(QStringLiteral("MIN_SIRKA")), maxS = run.real(QStringLiteral("MAX_SIRKA"));
    const double minV = run.real(QStringLiteral("MIN_VYSKA")), maxV = run.real(QStringLiteral("MAX_VYSKA"));
    if ((minS > 0 || maxS > 0 || minV > 0 || maxV > 0) && !run.raster(item, 49, minS, maxS, minV, maxV)) return false;
    const struct {
        const char* column;
        int32_t type;
    } numbers[] = {{"HRUBKA", 35}, {"MEDZERA", 36}, {"MAX_PLOCHA", 46}};
    for (const auto& n : numbers) {
        const double value = run.real(QString::fromLatin1(n.column));
        if (value > 0 && !run.number(item, n.type, value)) return false;
    }
    // References stored as the node's ID_HODN.
    const struct {
        const char* column;
        int32_t type;
    } references[] = {{"C_SRAFU", 40}, {"ARTIKEL", 131}, {"ID_REZIA", 116}};
    for (const auto& r : references) {
        const int32_t value = run.integer(QString::fromLatin1(r.column));
        if (value > 0 && !run.node(item, r.type, value)) return false;
    }
    const double minimum = run.real(QStringLiteral("MINIM_CENA"));
    return !(minimum > 0) || run.price(item, 136, minimum);
}

}  // namespace

bool Importy::vyplne() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import skiel a výplní"), &outcome_);
    if (!run.openImp()) return false;
    const AktTabulkyT& t = run.tables();
    OpeningQuery opening(t);
    opening.valueTable(QStringLiteral("HODN_002"))
        .valueTable(QStringLiteral("HODN_004"))
        .valueTable(t.HODN_010)
        .valueTable(QStringLiteral("HODN_011"))
        .valueTable(QStringLiteral("HODN_031"));
    if (!run.open(opening)) return false;

    const QString title = QStringLiteral("Import skiel a výpĺní");
    const Dialect& dialect = db_.ADOConnection6.dialect();
    const bool convertColours = run.ask(QStringLiteral("Mám konvertovať čísla farieb pomocou tabuľky SYS_FARB ?"), title);
    const bool convertCards = run.ask(QStringLiteral("Mám konvertovať číslo artikla pomocou tabuľky SKLAD ?"), title);
    const QString table = QStringLiteral("SKL_VYPL"), order = QStringLiteral("C_SKUPINY,PORADIE");
    // The converted numbers must name nodes of this BKD; the rows have no key, so the message
    // names a row by its number in the source's order.
    if (convertColours)
        for (const QString& c : {QStringLiteral("C_FARBY1"), QStringLiteral("C_FARBY2")})
            if (!run.checkConversion(table, c, sourcepieces::colourCheck(dialect, table, c, QString(), order)))
                return false;
    if (convertCards &&
        !run.checkConversion(table, QStringLiteral("ARTIKEL"),
                             sourcepieces::cardCheck(dialect, table, QStringLiteral("ARTIKEL"), QString(), order)))
        return false;
    const QString farby = convertColours ? sourcepieces::colour(dialect, QStringLiteral("C_FARBY1")) +
                                               sourcepieces::colour(dialect, QStringLiteral("C_FARBY2"))
                                         : QStringLiteral(" C_FARBY1,C_FARBY2,");
    const QString artikel = convertCards ? sourcepieces::card(dialect, table) : QStringLiteral("ARTIKEL ");
    const QString sql = QStringLiteral("select C_SKUPINY,NAZOV,HRUBKA,MEDZERA,CENA,MINIM_CENA,MAX_PLOCHA,MIN_SIRKA,"
                                       "MAX_SIRKA,MIN_VYSKA,MAX_VYSKA,C_SRAFU,ID_REZIA,PORADIE, ") +
                        farby + artikel + QStringLiteral("from SKL_VYPL ORDER BY C_SKUPINY,PORADIE");
    if (!run.openSource(sql)) return false;
    // Every item goes under the group its row names: a group that does not exist would hide it.
    // Its overhead and, as the source holds it, its article must be nodes of their kinds.
    std::vector<idcheck::Rule> rules{{QStringLiteral("C_SKUPINY"), QString(), 0, false},
                                     {QStringLiteral("ID_REZIA"), QString(), 0, true}};
    if (!convertCards) rules.push_back({QStringLiteral("ARTIKEL"), QString(), 0, true});
    if (!run.checkSource(table, QString(), rules)) return false;

    try {
        DbQuery& q = run.source();
        int32_t owner = 0;
        for (q.first(); !q.eof(); q.next()) {
            const int32_t skupina = run.integer(QStringLiteral("C_SKUPINY"));
            if (owner == 0 || skupina != owner) {
                if (!startGroup(run, skupina)) return false;
                owner = skupina;
            }
            if (!writeItem(run, owner)) return false;
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}
