// Descriptions of parameters: the pieces of a node's description and its display name in the
// tree and in the delete confirmation.
#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "base/Trim.h"
#include "store/ParameterStore.h"
#include "store/ReadSteps.h"
#include "store/StoreSql.h"
#include "store/TableRules.h"

using readsteps::Failure;
using readsteps::read;
using storesql::fieldText;
using storesql::num;

namespace {
constexpr int kObjektZasklTabulky = 25;  // the glazing-table group

// Parameter types whose ordered label is shown with its order number.
bool withOrder(int32_t t) { return t == 2 || t == 8 || t == 16 || t == 19 || t == 22; }
}  // namespace

// Reads the node row and its type row, then lets the value type and the parameter type choose the
// pieces. Their number tells mode 3 of Nazov_Parametra how to lay them out: three for a stock
// card, two for a label with its order number, one for a text shown as it is.
TPole_string ParameterStore::Popis_Parametra_txt(int32_t id) {
    const QString table = Tabulka_Parametra(id);
    if (table.isEmpty()) return TPole_string::failure(tables::outOfRangeMessage(id));
    const QString sid = num(id);
    try {
        DbQuery& q = read(
            db_, QStringLiteral("select * from ") + table + QStringLiteral(" WHERE (ID_PARAM = ") + sid + ')',
            QStringLiteral("Chyba SQL pri hľadaní záznamu pre PARAM: ") + sid,
            QStringLiteral("Neexistuje záznam pre PARAM: ") + sid);
        // Both numbers are taken before the next read, which runs on the same slot 13 and replaces
        // the row q stands on.
        const int32_t t = Hodn_Int(q.field(QStringLiteral("ID_TYP_PARAM")));
        const int32_t h = Hodn_Int(q.field(QStringLiteral("ID_HODN")));
        read(db_,
             QStringLiteral("select * from ") + AktTabulky.TYP_PARAM +
                 QStringLiteral(" WHERE ID_TYP_PARAM = ") + num(t),
             QStringLiteral("Chyba SQL pri hľadaní záznamu pre TYP_PARAM: ") + num(t),
             QStringLiteral("Neexistuje záznam pre TYP_PARAM: ") + num(t));
        // q now stands on the type row, so the value type and the type's display name are read
        // here, before a value row replaces it in turn.
        const uint8_t v = uint8_t(Hodn_Int(q.field(QStringLiteral("ID_TYP_HODN"))));
        const QString nazov = fieldText(q, QStringLiteral("NAZOV_PARAMETRA"));

        // Labels are read by position, field 1 the text and field 2 the order number, because the
        // table name varies with the language in force.
        if (v == 3 || v == 10) {
            const QString z = readsteps::zdroj(db_, AktTabulky, v,
                                               QStringLiteral("Chyba SQL pri hľadaní záznamu pre TYP_HODN: "),
                                               QStringLiteral("Neexistuje TYP_HODN: "));
            DbQuery& row = readsteps::valueRow(db_, z, h);
            if (withOrder(t)) return TPole_string::success({fieldText(row.field(1)), fieldText(row.field(2))});
            return TPole_string::success({fieldText(row.field(1))});
        }
        // An empty column still gives a piece, so a card has three pieces even when its name or
        // material is missing.
        if (v == 40) {
            DbQuery& row = readsteps::valueRow(db_, AktTabulky.HODN_040, h);
            return TPole_string::success({fieldText(row, QStringLiteral("KARTA")),
                                          fieldText(row, QStringLiteral("NAZOV")),
                                          fieldText(row, QStringLiteral("MATER_C"))});
        }
        // Type 49 reads HODN_031 directly, without resolving ZDROJ, and joins its four numbers
        // into one piece, such as "Raster: šírka od 10 do 20 výška od 30 do 40".
        if (t == 49) {
            DbQuery& row = readsteps::valueRow(db_, QStringLiteral("HODN_031"), h);
            return TPole_string::success({QStringLiteral("Raster: šírka od ") + fieldText(row, QStringLiteral("HODN1")) +
                                          QStringLiteral(" do ") + fieldText(row, QStringLiteral("HODN2")) +
                                          QStringLiteral(" výška od ") + fieldText(row, QStringLiteral("HODN3")) +
                                          QStringLiteral(" do ") + fieldText(row, QStringLiteral("HODN4"))});
        }
        // For these two types ID_HODN itself is shown after the type's name: 7 gives the name
        // followed by ": 7".
        if (t == 156 || t == 157) return TPole_string::success({nazov + QStringLiteral(": ") + num(h)});
        return TPole_string::success({nazov});
    } catch (const Failure& f) {
        return TPole_string::failure(f.text);
    } catch (const DbError&) {
        return TPole_string::failure(QStringLiteral("Chyba v \"Popis_Parametra\" pre param: ") + sid);
    }
}

QString ParameterStore::Nazov_Parametra(int mode, int32_t id, int32_t owner) {
    if (mode == 1) {
        const TPole_string p = Popis_Parametra(id);
        // A node whose type carries no value is read successfully with no values, so the size is
        // checked as well as ok.
        return p.ok() && p.size() >= 1 ? trimBlanks(p.value(0)) : QString();
    }
    if (mode == 2) {
        const TPole_string p = Popis_Parametra(id);
        if (!p.ok() || p.size() < 1) return QString();
        // The first value is taken as the ID_PARAM of another node: "100000005" leads to the first
        // value of node 100000005. Text that is no number, or a number below 1, gives an empty
        // name.
        const auto ref = parseInt32(p.value(0));
        if (!ref || *ref <= 0) return QString();
        const TPole_string r = Popis_Parametra(*ref);
        return r.ok() && r.size() >= 1 ? trimBlanks(r.value(0)) : QString();
    }
    if (mode == 3) {
        // An anchor of 0 names no node: a table root (owner 0) is not a glazing table.
        const int32_t skupina = ObjektyBKD[kObjektZasklTabulky];
        if (skupina > 0 && owner == skupina) return QStringLiteral("Zaskl. tabuľka č.: ") + num(id);
        const TPole_string p = Popis_Parametra_txt(id);
        if (!p.ok()) return QString();
        if (p.size() == 3)
            return QStringLiteral("Karta ") + trimBlanks(p.value(0)) + QStringLiteral(":  ") + trimBlanks(p.value(1)) +
                   ' ' + trimBlanks(p.value(2));
        // The order number comes second in the pieces but first in the tree: "Okno" and "2" give
        // "2.- Okno".
        if (p.size() == 2) return trimBlanks(p.value(1)) + QStringLiteral(".- ") + trimBlanks(p.value(0));
        if (p.size() == 1) return trimBlanks(p.value(0));
    }
    return QString();
}
