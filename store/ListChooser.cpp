/*
 * Builds the pick lists a user chooses a value from, and puts the identifier of the chosen entry
 * into the caller's string. A kind number is first turned into a title and a SELECT, the SELECT is
 * run on query slot 12, and its NAZOV and CISLO columns become the captions and identifiers of the
 * entries. Every statement built here must therefore return those two columns under those names.
 * The anchors and table names that go into the SQL come from the parameter store, and the engine's
 * dialect decides how captions are joined.
 */
#include "store/ListChooser.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Konverzie.h"
#include "base/Trim.h"
#include "store/ParameterStore.h"
#include "store/StoreSql.h"

#include <initializer_list>

using storesql::num;

namespace {
bool oneOf(int kind, std::initializer_list<int> kinds) {
    for (int k : kinds)
        if (k == kind) return true;
    return false;
}

// Captions built in SQL: the system's own text on SQL Server, the same text joined with "||" on
// the embedded engine, where "+" adds numbers.
QString cardCaption(const Dialect& d, bool withMaterial) {
    // Card 12 named "Lišta" with material "AL" reads "Karta 12: Lišta AL", or "Karta 12: Lišta"
    // without the material. Both engines must give the same text, so change the branches together.
    if (d.engine() == Engine::SqlServer)
        return withMaterial ? QStringLiteral("(+'Karta '+ cast(b.KARTA as varchar(12))+ ': '+rtrim(b.NAZOV)+' '+rtrim(b.MATER_C))")
                            : QStringLiteral("(+'Karta '+ cast(b.KARTA as varchar(12))+ ': '+rtrim(b.NAZOV))");
    return withMaterial
               ? QStringLiteral("('Karta ' || cast(b.KARTA as varchar(12)) || ': ' || rtrim(b.NAZOV) || ' ' || rtrim(b.MATER_C))")
               : QStringLiteral("('Karta ' || cast(b.KARTA as varchar(12)) || ': ' || rtrim(b.NAZOV))");
}

QString glazingCaption(const Dialect& d) {
    if (d.engine() == Engine::SqlServer) return QStringLiteral("(+'Zaskl. tabuľka č.: '+cast(ID_PARAM as varchar(12)))");
    return QStringLiteral("('Zaskl. tabuľka č.: ' || cast(ID_PARAM as varchar(12)))");
}

// C: the ordered labels under the anchor; G: only those of type 16 (R the same from PARAM_03).
QString statementC(const AktTabulkyT& t, int32_t a) {
    return QStringLiteral("select b.HODN1 AS NAZOV, a.ID_PARAM AS CISLO, b.HODN2 from PARAM_01 a, ") + t.HODN_010 +
           QStringLiteral(" b WHERE (a.ID_MAJ_PARAM = ") + num(a) +
           QStringLiteral(") and (a.ID_HODN = b.ID_HODN) ORDER BY b.HODN2");
}
QString statementG(const AktTabulkyT& t, int32_t a, const QString& table = QStringLiteral("PARAM_01")) {
    return QStringLiteral("select b.HODN1 AS NAZOV, a.ID_PARAM AS CISLO, b.HODN2 from ") + table +
           QStringLiteral(" a, ") + t.HODN_010 + QStringLiteral(" b WHERE (a.ID_MAJ_PARAM = ") + num(a) +
           QStringLiteral(") and (a.ID_TYP_PARAM = ") + QStringLiteral("16") +
           QStringLiteral(") and (a.ID_HODN = b.ID_HODN) ORDER BY b.HODN2");
}
// L: the labels of type 1 under the anchor; T: those of type 21.
QString statementL(const AktTabulkyT& t, int32_t a, const QString& type = QStringLiteral("1"),
                   const QString& extraColumn = QString()) {
    // The statement ends with its WHERE clause and has no ordering, so a caller can append an
    // ORDER BY, as kind 65 does. extraColumn is pasted straight after CISLO and must bring its own
    // leading comma.
    return QStringLiteral("select b.HODN AS NAZOV, a.ID_PARAM AS CISLO") + extraColumn + QStringLiteral(" from PARAM_01 a, ") +
           t.HODN_001 + QStringLiteral(" b WHERE (a.ID_MAJ_PARAM = ") + num(a) + QStringLiteral(") and (a.ID_TYP_PARAM = ") +
           type + QStringLiteral(") and (a.ID_HODN = b.ID_HODN)");
}
QString statementS(const AktTabulkyT& t, int32_t a, const Dialect& d) {
    const QString from = QStringLiteral(" AS NAZOV, a.ID_PARAM AS CISLO, b.KARTA from PARAM_01 a, ") + t.HODN_040 +
                         QStringLiteral(" b WHERE (a.ID_MAJ_PARAM = ") + num(a) + QStringLiteral(") and (a.ID_HODN = b.ID_HODN)");
    // Joining a null MATER_C into the caption would make the whole caption null, so cards without
    // a material are selected separately with the shorter caption. The two null tests exclude each
    // other, so no card row falls into both halves.
    return QStringLiteral("select ") + cardCaption(d, true) + from + QStringLiteral(" and (b.MATER_C is not null) union") +
           QStringLiteral(" select ") + cardCaption(d, false) + from +
           QStringLiteral(" and (b.MATER_C is null) ORDER BY b.KARTA");
}
QString statementZ(int32_t a, const Dialect& d) {
    return QStringLiteral("select ") + glazingCaption(d) +
           QStringLiteral(" AS NAZOV, ID_PARAM AS CISLO from PARAM_01 WHERE (ID_MAJ_PARAM = ") + num(a) +
           QStringLiteral(") and (ID_TYP_PARAM = ") + QStringLiteral("20") + QStringLiteral(")  ORDER BY ID_PARAM");
}
}  // namespace

ListChooser::ListChooser(ParameterStore& store) : store_(store), db_(store.db()) {}

// Only composes text; nothing is run here. An unknown kind gives nullopt, which ends the choice,
// while a known kind with an empty statement still opens a chooser with no entries.
std::optional<ChooserKind> ListChooser::druh(int kind, const AktTabulkyT& t, const ObjektyBKDT& o, const Dialect& d) {
    auto kindOf = [](const char* title, const QString& statement) {
        return ChooserKind{QString::fromUtf8(title), statement};
    };
    if (oneOf(kind, {38, 39, 51, 56, 79, 80, 81, 87})) return kindOf("farby", statementC(t, o[76]));
    switch (kind) {
    case 52: return kindOf("polohy kovania na výrobku", statementL(t, o[99]));
    case 53: return kindOf("skladovej karty", statementS(t, o[22], d));
    case 54: return kindOf("profilového systému", statementG(t, o[26]));
    case 55: return kindOf("typu použitia zasklievacích líšt", statementL(t, o[81]));
    case 150: return kindOf("typu použitia krídel", statementL(t, o[81]));
    case 65: return kindOf("typu rezu", statementL(t, o[82]) + QStringLiteral(" ORDER BY ") + d.orderText(QStringLiteral("b.HODN")));
    case 73:
    case 74: return kindOf("zasklievacej tabuľky", statementZ(o[25], d));
    case 116: return kindOf("konštrukčnej réžie", statementG(t, o[77]));
    case 130: return kindOf("réžie na doplnok", statementG(t, o[77]));
    case 117: return kindOf("typu krídla pre generátor názvu", statementG(t, o[95]));
    case 126: return kindOf("réžie na konkávny oblúk", statementG(t, o[78]));
    // Plnic_Zoznamu_bez_podm_Con1 reads only NAZOV and CISLO, so the constant HODN2 column does
    // not affect the entries.
    case 134: return kindOf("tabuľky šlisov", statementL(t, o[79], QStringLiteral("21"), QStringLiteral(", 1 as HODN2")));
    case 141: return kindOf("tabuľky statiky krídla", statementL(t, o[80], QStringLiteral("21")));
    case 142: return kindOf("výstuže", statementG(t, o[44], QStringLiteral("PARAM_03")));
    // Lists that have a title but nothing to list yet: the chooser opens empty.
    case 40: return kindOf("šrafu", QString());
    case 48: return kindOf("systému kovania", QString());
    case 84: return kindOf("druhu kovania", QString());
    case 86: return kindOf("zadelenia položky do výpisu kovania", QString());
    default: return std::nullopt;
    }
}

// On entry value is compared with the captions to find the entry to focus; on success it is
// overwritten with the chosen identifier as digits. It stays unchanged when false is returned: for
// an unknown kind, a failed query, a cancelled dialog or a chosen identifier of 0.
bool ListChooser::Vyber_zo_Zoznamu(QString& value, int kind) {
    Interaction& ui = db_.ui();
    ui.progressShow(QStringLiteral("Úpravy"), QStringLiteral("Načítavanie dát"));
    ChooserRequest request;
    if (!Napln_Zoznam(request, value, kind)) {
        ui.progressHide();
        return false;
    }
    // The progress window is taken down before the chooser opens, and on the failure path above as
    // well.
    ui.progressHide();
    const std::optional<int32_t> chosen = ui.choose(request);
    if (!chosen || *chosen == 0) return false;
    value = num(*chosen);
    return true;
}

bool ListChooser::Napln_Zoznam(ChooserRequest& request, const QString& value, int kind) {
    // The dialect is taken from the connection of slot 12 because the statement runs on that slot;
    // the SQL has to suit the engine it is sent to.
    const std::optional<ChooserKind> k =
        druh(kind, store_.AktTabulky, store_.ObjektyBKD, db_.ADOQuery12.connection()->dialect());
    if (!k) return false;
    request = ChooserRequest{};
    request.caption = QStringLiteral("Výber ") + k->title;
    if (k->statement.isEmpty()) return true;
    return Plnic_Zoznamu_bez_podm_Con1(request, value, k->statement);
}

bool ListChooser::Plnic_Zoznamu_bez_podm_Con1(ChooserRequest& request, const QString& value, const QString& sql) {
    if (!db_.Query(12, sql)) return false;
    try {
        DbQuery& q = db_.ADOQuery12;
        const int nazov = q.fieldIndex(QStringLiteral("NAZOV"));
        const int cislo = q.fieldIndex(QStringLiteral("CISLO"));
        for (q.first(); !q.eof(); q.next()) {
            ChooserEntry e{trimBlanks(storesql::fieldText(q.field(nazov))), Hodn_Int(q.field(cislo))};
            // The size is taken before the entry is appended, so it is that entry's index: a match
            // on the third row sets 2. When several captions match, the last one wins.
            if (e.caption == value) request.focused = int(request.entries.size());
            request.entries << e;
        }
        return true;
    } catch (const DbError&) {
        // Entries read before the error stay in the request, so a caller must not show it after
        // false.
        return false;
    }
}
