// The readers of the parameter store: a node's value, the children of a type, a child's address,
// a node's owner. Each follows the node row, type row, value-type row, value row path on slot 13.
#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "store/ParameterStore.h"
#include "store/ReadSteps.h"
#include "store/StoreSql.h"
#include "store/TableRules.h"

using readsteps::Failure;
using readsteps::read;
using storesql::num;

namespace {
const QString kSelect = QStringLiteral("select * from ");

QString childrenSql(const QString& table, int32_t owner, int32_t typ) {
    return kSelect + table + QStringLiteral(" WHERE (ID_MAJ_PARAM = ") + num(owner) +
           QStringLiteral(") and (ID_TYP_PARAM = ") + num(typ) + QStringLiteral(")");
}

QString childrenFail(int32_t owner, const QString& typ) {
    return QStringLiteral("Chyba SQL pri hľadaní záznamov pre ID_MAJ_PARAM = ") + num(owner) +
           QStringLiteral(" s ID_TYP_PARAM = ") + typ;
}

QString nodeSql(const QString& table, int32_t id) {
    return kSelect + table + QStringLiteral(" WHERE (ID_PARAM = ") + num(id) + QStringLiteral(")");
}

// The children of a type; a type text that is no number fails like the statement.
DbQuery& children(Databases& db, const QString& table, int32_t owner, const QString& typ) {
    // Only the parsed number enters the statement; the caller's text appears just in the messages.
    int32_t t = 0;
    if (!storesql::parseType(typ, t)) throw Failure{childrenFail(owner, typ)};
    // No message for an empty result is passed, so finding no child is not a failure here and the
    // callers judge the row count themselves.
    return read(db, childrenSql(table, owner, t), childrenFail(owner, typ));
}
}  // namespace

// Follows the node to its type, the type to its value type and that to the value table, and
// returns the value row's fields as text. Each read reuses slot 13, so whatever a later step needs
// is copied out first.
TPole_string ParameterStore::Popis_Parametra(int32_t id) {
    const QString table = Tabulka_Parametra(id);
    if (table.isEmpty()) return TPole_string::failure(tables::outOfRangeMessage(id));
    const QString sid = num(id);
    QStringList values;
    try {
        DbQuery& q =
            read(db_, nodeSql(table, id), QStringLiteral("Chyba SQL pri hľadaní záznamu pre PARAM: ") + sid,
                 QStringLiteral("Neexistuje záznam pre PARAM: ") + sid);
        // q refers to the slot, not to a kept result: after the next read it stands on the type
        // row, so the type and ID_HODN must be taken now.
        const QString t = num(Hodn_Int(q.field(QStringLiteral("ID_TYP_PARAM"))));
        const int32_t h = Hodn_Int(q.field(QStringLiteral("ID_HODN")));
        read(db_, kSelect + AktTabulky.TYP_PARAM + QStringLiteral(" WHERE ID_TYP_PARAM = ") + t,
             QStringLiteral("Chyba SQL pri hľadaní záznamu pre TYP_PARAM: ") + t,
             QStringLiteral("Neexistuje záznam pre TYP_PARAM: ") + t);
        const uint8_t v = uint8_t(Hodn_Int(q.field(QStringLiteral("ID_TYP_HODN"))));
        // Value types below 3 have no value table. Type 0 means no value at all and gives an empty
        // success; for 1 and 2 ID_HODN is itself the value, so an ID_HODN of 500 gives "500".
        if (v < 3) return TPole_string::success(v == 0 ? QStringList() : QStringList{num(h)});
        // From value type 3 on, ID_HODN must point to a row. Below 1 there is nothing to read,
        // which is reported as a failure with an empty message.
        if (h < 1) return TPole_string::failure(QString());
        const QString z = readsteps::zdroj(db_, AktTabulky, v,
                                           QStringLiteral("Chyba SQL pri hľadaní záznamu pre TYP_HODN: "),
                                           QStringLiteral("Neexistuje TYP_HODN: "));
        DbQuery& row = readsteps::valueRow(db_, z, h);
        // Field 0 is left out, so a row of five fields gives four values, in the column order of
        // the table.
        for (int i = 1; i < row.fieldCount(); ++i) values << storesql::fieldText(row.field(i));
        return TPole_string::success(std::move(values));
    } catch (const Failure& f) {
        return TPole_string::failure(f.text, values);
    } catch (const DbError&) {
        return TPole_string::failure(QStringLiteral("Chyba v \"Popis_Parametra\" pre param: ") + sid, values);
    }
}

// Collects one number per child first and, when values are wanted, replaces each by the text from
// its value row. The children are looked up in the owner's table, where a node and its children
// share one PARAM table.
TPole_string ParameterStore::Zoznam_Parametrov(int32_t owner, const QString& typ, bool hodnoty) {
    const QString table = Tabulka_Parametra(owner);
    if (table.isEmpty()) return TPole_string::failure(tables::outOfRangeMessage(owner));
    QStringList r;
    try {
        DbQuery& q = children(db_, table, owner, typ);
        // No children is a success with an empty list, settled before the type row is looked up.
        if (q.isEmpty()) return TPole_string::success();
        const QString column = hodnoty ? QStringLiteral("ID_HODN") : QStringLiteral("ID_PARAM");
        // All rows are copied out before the next statement, since the type and value reads below
        // take over slot 13.
        for (q.first(); !q.eof(); q.next()) r << num(Hodn_Int(q.field(column)));
        // All the children have the same type, so its value type and value table are resolved once
        // for the whole list.
        if (hodnoty) {
            int32_t t = 0;
            storesql::parseType(typ, t);  // a number: the children's statement took it
            read(db_, kSelect + AktTabulky.TYP_PARAM + QStringLiteral(" WHERE ID_TYP_PARAM = ") + num(t),
                 QStringLiteral("Chyba SQL pri hľadaní TYP_PARAM: ") + typ,
                 QStringLiteral("Neexistuje záznam pre TYP_PARAM: ") + typ);
            const uint8_t v = uint8_t(Hodn_Int(db_.ADOQuery13.field(QStringLiteral("ID_TYP_HODN"))));
            // Below value type 3 the list stays as collected: the ID_HODN numbers are the answer.
            if (v >= 3) {
                const QString z =
                    readsteps::zdroj(db_, AktTabulky, v, QStringLiteral("Chyba SQL pri hľadaní TYP_HODN: "),
                                     QStringLiteral("Neexistuje TYP_HODN: "));
                // Entries are replaced in place, from "12" to the value held in row 12. If a read
                // fails midway, the failure carries values up to that entry and ID_HODN numbers
                // from it on.
                for (int i = 0; i < r.size(); ++i) {
                    DbQuery& row = readsteps::valueRow(db_, z, r[i].toInt());
                    // The ordered and numeric tables name their first value HODN1, the label table HODN.
                    const int c = row.fieldIndex(QStringLiteral("HODN1"));
                    r[i] = storesql::fieldText(row.field(c >= 0 ? c : 1));
                }
            }
        }
        return TPole_string::success(std::move(r));
    } catch (const Failure& f) {
        return TPole_string::failure(f.text, r);
    } catch (const DbError&) {
        return TPole_string::failure(QStringLiteral("Chyba v \"Zoznam_Parametrov\" pre maj_param: ") + num(owner) +
                                         QStringLiteral(" a typ: ") + typ,
                                     r);
    }
}

// Gives the ID_PARAM of the owner's one child of the type.
TPole_string ParameterStore::Adresa_Parametra(int32_t owner, const QString& typ) {
    const QString table = Tabulka_Parametra(owner);
    if (table.isEmpty()) return TPole_string::failure(tables::outOfRangeMessage(owner));
    try {
        DbQuery& q = children(db_, table, owner, typ);
        // No child and several children both fail, with an empty message; a message with text
        // means that the statement, the type text or the owner's table number failed.
        if (q.recordCount() != 1) return TPole_string::failure(QString());
        return TPole_string::success({num(Hodn_Int(q.field(QStringLiteral("ID_PARAM"))))});
    } catch (const Failure& f) {
        return TPole_string::failure(f.text);
    } catch (const DbError&) {
        return TPole_string::failure(QStringLiteral("Chyba v \"Adresa_Parametra\" pre maj_param: ") + num(owner) +
                                     QStringLiteral(" a typ: ") + typ);
    }
}

// Gives the owner's ID_PARAM as stored in the node's row, without checking that the owner exists.
// A root gives "0" as a success, so callers must tell that from a real node.
TPole_string ParameterStore::Adresa_Maj_Parametra(int32_t id) {
    const QString table = Tabulka_Parametra(id);
    if (table.isEmpty()) return TPole_string::failure(tables::outOfRangeMessage(id));
    try {
        DbQuery& q = read(db_, nodeSql(table, id),
                          QStringLiteral("Chyba SQL pri hľadaní záznamu pre ID_PARAM = ") + num(id));
        // Exactly one row must match; otherwise the result is a failure with an empty message, as
        // in Adresa_Parametra.
        if (q.recordCount() != 1) return TPole_string::failure(QString());
        return TPole_string::success({num(Hodn_Int(q.field(QStringLiteral("ID_MAJ_PARAM"))))});
    } catch (const Failure& f) {
        return TPole_string::failure(f.text);
    } catch (const DbError&) {
        return TPole_string::failure(QStringLiteral("Chyba v \"Adresa_Parametra\" pre param: ") + num(id));
    }
}
