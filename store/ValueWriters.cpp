/*
 * Writes the nodes of the tree: a value row in a value table, when the node has one, and then the
 * node's own row in a parameter table. The Napln_Parameter_HODN functions choose the value table,
 * its columns and the formatted values and hand them to write(), which allocates missing
 * identifiers and runs both inserts. The MAX lookups and the inserts share query slot 13, so a
 * looked-up number is read out before the next statement runs there. A DbError caught here is
 * noted in the Databases object and becomes false.
 */
#include "store/ValueWriters.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "store/ParameterStore.h"
#include "store/StoreSql.h"

using storesql::num;

namespace {
// The decimal separator inside SQL text; a comma there would split one number into two values.
const QString kDot = QStringLiteral(".");
// The values of a value row after its identifier, built in one buffer: an import writes one for
// every node, so no number gets a text of its own.
class Values {
public:
    // 64 characters hold the usual handful of numbers without a second allocation.
    Values() { text_.reserve(64); }
    // Returns the object itself so that calls chain; their order must follow the column list given
    // to write(). For example integer(7).integer(9) leaves "7,9".
    Values& integer(int64_t n) {
        storesql::appendNum(next(), n);
        return *this;
    }
    // Four decimals suit the DECIMAL(18,4) columns, two the DECIMAL(18,2) column of HODN_004.
    Values& r4(WriterNumber x) { return real(4, x); }
    Values& r2(WriterNumber x) { return real(2, x); }
    Values& bound() {  // a text bound to its '?'
        next().append(QLatin1Char('?'));
        return *this;
    }
    // Hands out the buffer itself, not a copy. A temporary Values lives until the call it is an
    // argument of has returned, so write() can read it throughout.
    operator const QString&() const { return text_; }

private:
    // Raises ConversionError for a number that has no text (NaN, infinity).
    Values& real(uint8_t decimals, WriterNumber x) {
        Real_Text_Append(next(), decimals, kDot, false, x.value());
        return *this;
    }
    // Puts the comma before every value but the first. The comma after the identifier is added by
    // write(), so the buffer must not begin with one.
    QString& next() {
        if (!text_.isEmpty()) text_.append(QLatin1Char(','));
        return text_;
    }
    QString text_;
};
// A number that has no text (NaN, infinity) ends the writer with false like any other fault.
template <class F>
bool guarded(Databases& db, F&& f) {
    // The values are formatted while the arguments of write() are being prepared, before its own
    // try block is entered, so a conversion fault has to be caught here.
    try {
        return f();
    } catch (const DbError& e) {
        db.noteError(e);
        return false;
    }
}
}  // namespace

ValueWriters::ValueWriters(ParameterStore& store) : store_(store), db_(store.db()) {}

// Nothing is reserved: with a highest number of 41 it gives 42, and gives 42 again until a row
// with that number is inserted. Each identifier must therefore be written before the next one of
// the same table is asked for.
bool ValueWriters::allocateMax(const QString& column, const QString& table, int32_t& id) {
    if (!db_.Query(13, QStringLiteral("select MAX(") + column + QStringLiteral(") AS MAX from ") + table))
        return false;
    DbQuery& q = db_.ADOQuery13;
    if (q.recordCount() != 1) return false;
    try {
        // The addition is done in 64 bits, so a highest number of 2147483647 gives 2147483648 and
        // is refused instead of overflowing.
        const int64_t next = int64_t(Hodn_Int(q.field(QStringLiteral("MAX")))) + 1;
        if (next > INT32_MAX) return false;  // the table's numbers are used up
        id = int32_t(next);
        return true;
    } catch (const DbError& e) {
        db_.noteError(e);
        return false;
    }
}

bool ValueWriters::Zist_ID_PAR_New(const QString& table, int32_t& idParam) {
    return allocateMax(QStringLiteral("ID_PARAM"), table, idParam);
}

// The number is unique within this one table only; HODN_002 and HODN_011 can both hold an ID_HODN
// of 7.
bool ValueWriters::Zist_ID_HODN_New(const QString& table, int32_t& idHodn) {
    return allocateMax(QStringLiteral("ID_HODN"), table, idHodn);
}

// Finds the labels by joining the owner's nodes of this type to their value rows over ID_HODN. It
// takes the highest order and not the count, so the orders 1, 2 and 5 give 5.
bool ValueWriters::Zist_Porad_Hodn010(const QString& table, const QString& typ, int32_t owner,
                                      int32_t& order) {
    int32_t t = 0;
    if (!storesql::parseType(typ, t)) return false;
    const QString sql = QStringLiteral("select MAX(b.HODN2) as MAX_H2 from ") + store_.AktTabulky.HODN_010 +
                        QStringLiteral(" b, ") + table + QStringLiteral(" a WHERE (a.ID_MAJ_PARAM = ") +
                        num(owner) + QStringLiteral(") and (a.ID_TYP_PARAM = ") + num(t) +
                        QStringLiteral(") and (a.ID_HODN = b.ID_HODN)");
    if (!db_.Query(13, sql)) return false;
    DbQuery& q = db_.ADOQuery13;
    try {
        order = q.recordCount() == 1 ? Hodn_Int(q.field(QStringLiteral("MAX_H2"))) : 0;
        return true;
    } catch (const DbError& e) {
        db_.noteError(e);
        return false;
    }
}

// Lets a DbError pass to its caller, which turns it into false; call it only from inside a try
// block.
void ValueWriters::insertNode(const NodeSpec& n, int32_t typ, int32_t idParam, int32_t idHodn) {
    // Built in one buffer: an import sends this statement for every node it writes.
    QString sql;
    sql.reserve(112);
    sql.append(QLatin1String("INSERT INTO ")).append(n.table);
    sql.append(QLatin1String(" (ID_PARAM,ID_MAJ_PARAM,ID_TYP_PARAM,ID_HODN) VALUES("));
    storesql::appendNum(sql, idParam);
    sql.append(',');
    storesql::appendNum(sql, n.owner);
    sql.append(',');
    storesql::appendNum(sql, typ);
    sql.append(',');
    storesql::appendNum(sql, idHodn);
    sql.append(')');
    db_.Exec(db_.ADOQuery13, sql);
    // A positive object number makes that OBJEKTY row point to the new node. The row must exist
    // already, since an UPDATE that matches nothing changes nothing and raises no error.
    if (n.object > 0)
        db_.Exec(db_.ADOQuery13, QStringLiteral("UPDATE OBJEKTY SET PARAM=") + num(idParam) +
                                     QStringLiteral(" WHERE ID_PARAM=") + num(n.object));
}

bool ValueWriters::Napln_Parameter_Hodn(const NodeSpec& n, int32_t hodn, NodeIds* out) {
    int32_t typ = 0;
    if (!storesql::parseType(n.type, typ)) return false;
    int32_t idParam = n.idParam;
    if (idParam == 0 && !Zist_ID_PAR_New(n.table, idParam)) return false;
    // Filled before the insert, so after a failure it holds numbers that were never stored; only
    // the return value tells whether the node exists.
    if (out) *out = {idParam, hodn, 0};
    try {
        insertNode(n, typ, idParam, hodn);
        return true;
    } catch (const DbError& e) {
        db_.noteError(e);
        return false;
    }
}

// The column list must begin with ID_HODN, because the identifier is put in front of the given
// values here.
bool ValueWriters::write(const NodeSpec& n, const QString& valueTable, const QString& columns,
                         const QString& values, const QVariantList& texts, NodeIds* out) {
    int32_t typ = 0;
    if (!storesql::parseType(n.type, typ)) return false;
    int32_t idParam = n.idParam, idHodn = n.idHodn;
    // An identifier other than 0 is taken as it stands and costs no query.
    if (idParam == 0 && !Zist_ID_PAR_New(n.table, idParam)) return false;
    if (idHodn == 0 && !Zist_ID_HODN_New(valueTable, idHodn)) return false;
    // Only the two identifiers are assigned; the order set beforehand by Napln_Parameter_HODN_010
    // has to survive.
    if (out) {
        out->idParam = idParam;
        out->idHodn = idHodn;
    }
    try {
        // The value row goes in before the node that names it. If the node's insert then fails,
        // taking the value row back is up to the operation scope of the caller.
        QString sql;
        sql.reserve(32 + valueTable.size() + columns.size() + values.size());
        sql.append(QLatin1String("INSERT INTO ")).append(valueTable).append(QLatin1String(" (")).append(columns);
        sql.append(QLatin1String(") VALUES("));
        storesql::appendNum(sql, idHodn);
        sql.append(',').append(values).append(')');
        db_.Exec(db_.ADOQuery13, sql, texts);
        insertNode(n, typ, idParam, idHodn);
        return true;
    } catch (const DbError& e) {
        db_.noteError(e);
        return false;
    }
}

// The label is bound to the single placeholder, so quotes in it need no escaping.
bool ValueWriters::Napln_Parameter_HODN_001(const NodeSpec& n, const QString& hodn, NodeIds* out) {
    return write(n, store_.AktTabulky.HODN_001, QStringLiteral("ID_HODN,HODN"), QStringLiteral("?"), {hodn},
                 out);
}

bool ValueWriters::Napln_Parameter_HODN_002(const NodeSpec& n, WriterNumber hodn, NodeIds* out) {
    return guarded(db_, [&] {
        return write(n, QStringLiteral("HODN_002"), QStringLiteral("ID_HODN,HODN"), Values().r4(hodn), {}, out);
    });
}

bool ValueWriters::Napln_Parameter_HODN_004(const NodeSpec& n, WriterNumber hodn, NodeIds* out) {
    return guarded(db_, [&] {
        return write(n, QStringLiteral("HODN_004"), QStringLiteral("ID_HODN,HODN"), Values().r2(hodn), {}, out);
    });
}

bool ValueWriters::Napln_Parameter_HODN_010(const NodeSpec& n, const QString& hodn1, int32_t predPoradie,
                                            NodeIds* out) {
    int32_t typ = 0;
    if (!storesql::parseType(n.type, typ)) return false;
    // The copy carries the identifiers allocated here, so write() finds them set and does not
    // allocate again.
    NodeSpec node = n;
    if (node.idParam == 0 && !Zist_ID_PAR_New(n.table, node.idParam)) return false;
    if (node.idHodn == 0 && !Zist_ID_HODN_New(store_.AktTabulky.HODN_010, node.idHodn)) return false;
    // With labels 1 to 3 under the owner, a previous order of 0 is looked up as 3 and the new
    // label gets 4. A caller that already knows the 3 passes it and saves the query.
    int32_t order = predPoradie;
    if (order == 0 && !Zist_Porad_Hodn010(n.table, n.type, n.owner, order)) return false;
    // Checked before the increment, which would overflow.
    if (order == INT32_MAX) return false;
    ++order;
    if (out) out->order = order;
    return write(node, store_.AktTabulky.HODN_010, QStringLiteral("ID_HODN,HODN1,HODN2"),
                 Values().bound().integer(order), {hodn1}, out);
}

// Whole numbers have a text in every case, so the writers that take only integers need no
// guarded().
bool ValueWriters::Napln_Parameter_HODN_011(const NodeSpec& n, int32_t hodn1, int32_t hodn2, NodeIds* out) {
    return write(n, QStringLiteral("HODN_011"), QStringLiteral("ID_HODN,HODN1,HODN2"),
                 Values().integer(hodn1).integer(hodn2), {}, out);
}

bool ValueWriters::Napln_Parameter_HODN_012(const NodeSpec& n, WriterNumber hodn1, WriterNumber hodn2,
                                            NodeIds* out) {
    return guarded(db_, [&] {
        return write(n, QStringLiteral("HODN_012"), QStringLiteral("ID_HODN,HODN1,HODN2"),
                     Values().r4(hodn1).r4(hodn2), {}, out);
    });
}

bool ValueWriters::Napln_Parameter_HODN_013(const NodeSpec& n, int32_t hodn1, WriterNumber hodn2,
                                            NodeIds* out) {
    return guarded(db_, [&] {
        return write(n, QStringLiteral("HODN_013"), QStringLiteral("ID_HODN,HODN1,HODN2"),
                     Values().integer(hodn1).r4(hodn2), {}, out);
    });
}

bool ValueWriters::Napln_Parameter_HODN_020(const NodeSpec& n, WriterNumber hodn1, WriterNumber hodn2,
                                            WriterNumber hodn3, NodeIds* out) {
    return guarded(db_, [&] {
        return write(n, QStringLiteral("HODN_020"), QStringLiteral("ID_HODN,HODN1,HODN2,HODN3"),
                     Values().r4(hodn1).r4(hodn2).r4(hodn3), {}, out);
    });
}

bool ValueWriters::Napln_Parameter_HODN_021(const NodeSpec& n, int32_t hodn1, int32_t hodn2, int32_t hodn3,
                                            NodeIds* out) {
    return write(n, QStringLiteral("HODN_021"), QStringLiteral("ID_HODN,HODN1,HODN2,HODN3"),
                 Values().integer(hodn1).integer(hodn2).integer(hodn3), {}, out);
}

bool ValueWriters::Napln_Parameter_HODN_030(const NodeSpec& n, int32_t hodn1, int32_t hodn2, int32_t hodn3,
                                            int32_t hodn4, NodeIds* out) {
    return write(n, QStringLiteral("HODN_030"), QStringLiteral("ID_HODN,HODN1,HODN2,HODN3,HODN4"),
                 Values().integer(hodn1).integer(hodn2).integer(hodn3).integer(hodn4), {}, out);
}

bool ValueWriters::Napln_Parameter_HODN_031(const NodeSpec& n, WriterNumber sirkaOd, WriterNumber sirkaDo,
                                            WriterNumber vyskaOd, WriterNumber vyskaDo, NodeIds* out) {
    return guarded(db_, [&] {
        return write(n, QStringLiteral("HODN_031"), QStringLiteral("ID_HODN,HODN1,HODN2,HODN3,HODN4"),
                     Values().r4(sirkaOd).r4(sirkaDo).r4(vyskaOd).r4(vyskaDo), {}, out);
    });
}

bool ValueWriters::Napln_Parameter_HODN_032(const NodeSpec& n, int32_t hodn1, int32_t hodn2, WriterNumber hodn3,
                                            WriterNumber hodn4, NodeIds* out) {
    return guarded(db_, [&] {
        return write(n, QStringLiteral("HODN_032"), QStringLiteral("ID_HODN,HODN1,HODN2,HODN3,HODN4"),
                     Values().integer(hodn1).integer(hodn2).r4(hodn3).r4(hodn4), {}, out);
    });
}

bool ValueWriters::Napln_Parameter_HODN_040(const NodeSpec& n, int64_t karta, const QString& materC,
                                            const QString& nazov, WriterNumber jednCena, const QString& mJ,
                                            uint16_t dodavatel, uint16_t artSkup, NodeIds* out) {
    return guarded(db_, [&] {
        // The three placeholders stand for MATER_C, NAZOV and M_J, and the list of texts must keep
        // that order, because binding goes by position.
        return write(n, store_.AktTabulky.HODN_040,
                     QStringLiteral("ID_HODN,KARTA,MATER_C,NAZOV,JEDN_CENA,M_J,DODAVATEL,ART_SKUP"),
                     Values().integer(karta).bound().bound().r4(jednCena).bound().integer(dodavatel).integer(artSkup),
                     {materC, nazov, mJ}, out);
    });
}
