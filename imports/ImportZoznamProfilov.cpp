// Profile lists: one ordered item per SYS_PRO3 row, a profile article in one colour combination,
// in the profile list of its description, with its article, category, reinforcements, colours
// (which ones by the description's profile kind) and profile systems.
#include "imports/ImportRun.h"
#include "imports/Importy.h"
#include "imports/NumberedColumns.h"
#include "imports/ProfileKinds.h"
#include "imports/SourcePieces.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "db/Konverzie.h"
#include "store/Store.h"
#include "store/StoreSql.h"

namespace {

const NumberedColumns kVystuz("VYSTUZ", 2), kVystPouz("VYST_POUZ", 2), kSyst("SYST", 10);

const QString kTable = QStringLiteral("SYS_PRO3");
// The order the rows are read in when nothing is converted, a missing colour counting as 0: the
// identifier checks name a row by its place in it.
const QString kRawOrder = QStringLiteral(
    "SYS_PRO3.C_POPISU, CASE WHEN coalesce(SYS_PRO3.C_FARBY1, 0) >= coalesce(SYS_PRO3.C_FARBY2, 0) THEN 1 ELSE 2 END, "
    "SYS_PRO3.C_FARBY2, SYS_PRO3.C_FARBY1");

// The profile kind of a profile list: the owner of the list's description.
bool kindOf(ImportRun& run, int32_t list, int32_t& kind) {
    const QString t = run.table();
    if (!run.db().Query(13, QStringLiteral("select b.ID_MAJ_PARAM from ") + t + QStringLiteral(" a,") + t +
                                QStringLiteral(" b  WHERE (a.ID_PARAM = ") + storesql::num(list) +
                                QStringLiteral(") and (a.ID_MAJ_PARAM = b.ID_PARAM)")))
        return false;
    DbQuery& q = run.db().ADOQuery13;
    if (q.isEmpty()) return false;
    kind = Hodn_Int(q.field(QStringLiteral("ID_MAJ_PARAM")));
    return true;
}

bool writeItem(ImportRun& run, int32_t list, int32_t kind, const ObjektyBKDT& kinds) {
    auto integer = [&run](const QString& column) { return run.integer(column); };
    int32_t item = 0;
    if (!run.ordered(list, 16, run.text(QStringLiteral("NAZOV")), 0, &item)) return false;
    const int32_t artikel = integer(QStringLiteral("ARTIKEL"));
    if (artikel > 0 && !run.hodn011(item, 64, artikel, 0)) return false;
    const int32_t kategoria = integer(QStringLiteral("KATEGORIA"));
    if (kategoria > 0 && !run.node(item, 135, kategoria)) return false;
    int32_t group = 0;
    for (int n = 1; n <= 2; ++n) {
        const int32_t vystuz = integer(kVystuz[n]);
        if (vystuz <= 0) continue;
        if (group == 0 && !run.node(item, 82, 0, 0, &group)) return false;
        if (!run.hodn011(group, 83, vystuz, integer(kVystPouz[n]))) return false;
    }
    const int32_t f1 = integer(QStringLiteral("C_FARBY1")), f2 = integer(QStringLiteral("C_FARBY2"));
    const int32_t f3 = integer(QStringLiteral("C_FARBY3")), f4 = integer(QStringLiteral("C_FARBY4"));
    const bool colours = isProfileKind(kinds, kind, {39})                       ? run.hodn011(item, 81, f2, f3)
                         : isProfileKind(kinds, kind, {38, 42, 43, 45, 46, 47}) ? run.hodn011(item, 80, f1, f4)
                                                                                : run.hodn030(item, 79, f1, f2, f3, f4);
    if (!colours) return false;
    for (int n = 1; n <= 10; ++n) {
        const int32_t system = integer(kSyst[n]);
        if (system > 0 && !run.node(item, 54, system)) return false;
    }
    return true;
}

}  // namespace

bool Importy::zoznamProfilov() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import zoznamu profilov"), &outcome_);
    if (!run.openImp()) return false;
    const AktTabulkyT& t = run.tables();
    OpeningQuery opening(t);
    opening.valueTable(t.HODN_010).valueTable(QStringLiteral("HODN_011")).valueTable(QStringLiteral("HODN_030"));
    if (!run.open(opening)) return false;
    // The profile kinds as OBJEKTY holds them now (see Import_Popisu_Profilov).
    if (!store_.params.Nacitaj_Objekty_BKD()) return false;
    const ObjektyBKDT& kinds = store_.params.ObjektyBKD;

    const QString title = QStringLiteral("Import zoznamu profilov");
    const Dialect& d = db_.ADOConnection6.dialect();
    const bool popisy =
        run.ask(QStringLiteral("Mám konvertovať číslo popisu profilu pomocou tabuľky SYS_PRO2 ?"), title);
    const bool karty = run.ask(QStringLiteral("Mám konvertovať artiklové čísla pomocou tabuľky SKLAD ?"), title);
    const bool farby = run.ask(QStringLiteral("Mám konvertovať čísla farieb pomocou tabuľky SYS_FARB ?"), title);
    const QStringList colours = {QStringLiteral("C_FARBY1"), QStringLiteral("C_FARBY2"), QStringLiteral("C_FARBY3"),
                                 QStringLiteral("C_FARBY4")};

    // A description that was not imported names no profile list: refused before anything is
    // written, as are articles and colours that convert to nothing.
    if (popisy &&
        !run.checkConversion(kTable, QStringLiteral("C_POPISU"), sourcepieces::descriptionCheck(d, kTable, kRawOrder),
                             {QString(), QString(), 77}))
        return false;
    if (karty &&
        !run.checkConversion(kTable, QStringLiteral("ARTIKEL"),
                             sourcepieces::cardCheck(d, kTable, QStringLiteral("ARTIKEL"), QString(), kRawOrder)))
        return false;
    if (farby)
        for (const QString& c : colours)
            if (!run.checkConversion(kTable, c, sourcepieces::colourCheck(d, kTable, c, QString(), kRawOrder)))
                return false;

    QString f = QStringLiteral(" as ID, a.NAZOV, a.VYSTUZ1, a.VYST_POUZ1, a.VYSTUZ2, a.VYST_POUZ2, a.KATEGORIA, ");
    f += popisy ? sourcepieces::description(d) : QStringLiteral("a.C_POPISU, ");
    f += karty ? QStringLiteral("(") +
                     sourcepieces::lookup(QStringLiteral("c.ID_ARTIKEL"),
                                  QStringLiteral("FROM SKLAD c WHERE c.KARTA = a.ARTIKEL")) +
                     QStringLiteral(") AS ARTIKEL, ")
               : QStringLiteral("a.ARTIKEL, ");
    if (farby) {
        const QString aliases = QStringLiteral("defg");
        for (int i = 0; i < 4; ++i) {
            const QString e(aliases[i]), c = QStringLiteral("a.") + colours[i];
            f += QStringLiteral("(CASE ") + c + QStringLiteral(" WHEN 0 THEN 0 ELSE (") +
                 sourcepieces::lookup(e + QStringLiteral(".ID_PARAM"), QStringLiteral("FROM SYS_FARB ") + e +
                                                                   QStringLiteral(" WHERE ") + e +
                                                                   QStringLiteral(".C_FARBY = ") + c) +
                 QStringLiteral(") END) AS ") + colours[i] + QStringLiteral(", ");
        }
    } else {
        f += QStringLiteral("C_FARBY1, C_FARBY2, C_FARBY3, C_FARBY4,");
    }
    // A missing colour counts as 0 on both sides of the split, and rows that read alike stay two.
    f += QStringLiteral(
        " SYST1,SYST2,SYST3,SYST4,SYST5,SYST6,SYST7,SYST8,SYST9,SYST10 from SYS_PRO3 a WHERE "
        "coalesce(a.C_FARBY1, 0) ");
    const QString sql = QStringLiteral("select 1") + f +
                        QStringLiteral(" >= coalesce(a.C_FARBY2, 0) union all select 2") + f +
                        QStringLiteral(" < coalesce(a.C_FARBY2, 0) ORDER BY C_POPISU, ID, C_FARBY2, C_FARBY1");
    if (!run.openSource(sql)) return false;
    // The profile systems, and the article as the source holds it, must be nodes of their kinds.
    std::vector<idcheck::Rule> rules{{QStringLiteral("C_POPISU"), QString(), 77}};
    for (int n = 1; n <= 10; ++n) rules.push_back({QStringLiteral("SYST") + QString::number(n), QString(), 0, true});
    if (!karty) rules.push_back({QStringLiteral("ARTIKEL"), QString(), 0, true});
    if (!run.checkSource(kTable, QString(), rules)) return false;

    try {
        DbQuery& q = run.source();
        int32_t list = 0, kind = 0;
        for (q.first(); !q.eof(); q.next()) {
            const int32_t owner = run.integer(QStringLiteral("C_POPISU"));
            if (owner != list || list == 0) {
                if (!run.ownerGroup(owner, ImportRun::OrderReset::Lookup, QStringLiteral("16"))) return false;
                // The profile kind is the same for every article of a list: looked up once per list.
                if (!kindOf(run, owner, kind)) return false;
                list = owner;
            }
            if (!writeItem(run, list, kind, kinds)) return false;
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}
