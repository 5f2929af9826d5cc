/*
 * Turns a tree node into caption and value rows for the property list and, for rows that can be
 * changed, into the pieces of the update statement that writes them back. Napln_P_Zoznam chooses
 * the source by the node's level. For a parameter, sub reads its row, its type and its value type
 * one after another, and valueColumns then walks the value row; references recurse through
 * Napln_P_Zoznam_Sub with a greater depth. These reads share slot 13, so fields must be copied out
 * before the next statement. The counter r is the number of the next row and ties each row to its
 * edit record.
 */
#include "browser/core/PropertyFiller.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "base/Trim.h"
#include "store/ParameterStore.h"
#include "store/StoreSql.h"
#include "store/TableRules.h"

using storesql::fieldText;
using storesql::num;

namespace {
constexpr int kMaxDepth = 16;  // references that refer back to each other end here
// Also used as the chooser kind of card rows. The statement in kartaText holds the same 53 as
// text, so the two must be changed together.
constexpr int kKartaTyp = 53;  // parameter type of a stock card node

const QString kVyber = QStringLiteral(" (výber) : ");
const QString kNevybrane = QStringLiteral("nevybrané");

QString nevhodna(int32_t n) { return QStringLiteral("nevhodná hodnota (") + num(n) + QLatin1Char(')'); }
QString trimmed(const DbQuery& q, const char* column) { return trimBlanks(fieldText(q, QLatin1String(column))); }

bool oneOf(int32_t t, std::initializer_list<int32_t> values) {
    for (int32_t v : values)
        if (t == v) return true;
    return false;
}

// The caption of column k, taken from the working copy w of the type name: the text after ":"
// for column 1, after the next "/" for the later ones, up to the following "/".
QString columnCaption(QString& w, int k) {
    // Must be called for k = 1, 2, 3 in order, since each call shortens w. "Rozmer: a/b" gives "a"
    // and leaves "/b", then gives "b" and leaves nothing, so a third column has no caption.
    const int at = w.indexOf(k == 1 ? QLatin1Char(':') : QLatin1Char('/'));
    if (at < 0) return {};
    w = w.mid(at + 1);
    if (w.isEmpty()) return {};
    const int slash = w.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        const QString caption = trimBlanks(w);
        w.clear();
        return caption;
    }
    const QString caption = trimBlanks(w.left(slash));
    // The slash stays at the front because the next call searches for it; an empty piece between
    // two slashes thus still counts as a column.
    w = w.mid(slash);
    return caption;
}

// How a column of a parameter type is shown when it is not a plain value.
enum class Special { None, Card, Reference, Nested };

struct SpecialColumn {
    Special kind = Special::None;
    int chooser = 0;      // of the reference's edit record
    QString caption;      // a fixed row caption; empty for the default
};

// The first matching rule wins. k counts from 1, as field 0 of a value row is skipped. Types in a
// rule that doesn't test k are special in all their columns.
SpecialColumn specialColumn(int32_t t, int k) {
    if ((oneOf(t, {50, 64, 120, 139}) && k == 1) || (t == 76 && (k == 1 || k == 2)) || (t == 129 && k == 3))
        return {Special::Card, kKartaTyp, {}};
    if (oneOf(t, {56, 79, 80, 81, 134})) return {Special::Reference, int(t), {}};
    if (t == 60 && k == 1) return {Special::Reference, 142, QStringLiteral("Výstuž (výber):")};
    if ((t == 83 && k == 2) || (t == 500000 && k == 1)) return {Special::Nested, 0, {}};
    if (t == 87) return {Special::Reference, k == 1 ? 87 : 52, {}};
    if (t == 141 && k == 1) return {Special::Reference, 141, {}};
    // Column 1 of this type is a plain value, so numbering starts one later: k = 3 becomes "Výstuž
    // 2 (výber):".
    if (t == 142 && k >= 2)
        return {Special::Reference, 142, QStringLiteral("Výstuž ") + num(k - 1) + QStringLiteral(" (výber):")};
    return {};
}
}  // namespace

PropertyFiller::PropertyFiller(Databases& db, ParameterStore& store) : db_(db), store_(store) {}

// The result depends on the column where one value type mixes kinds: type 13 takes a whole number
// in column 1 and decimals after it. 0 means that no input kind is known.
int PropertyFiller::inputKind(int v, int k) {
    switch (v) {
    case 3: return 3;
    case 4:
    case 6: return 4;
    case 5: return 5;
    case 10: return k == 1 ? 3 : 2;
    case 11:
    case 21:
    case 30: return 2;
    case 12:
    case 20:
    case 31: return 4;
    case 13: return k == 1 ? 2 : 4;
    case 32: return k <= 2 ? 2 : 4;
    case 40: {
        // Indexed by column - 1, like the seven column names of kind 4 in Uloz_Updates.
        static const int kinds[] = {2, 3, 3, 4, 3, 2, 2};
        return k >= 1 && k <= 7 ? kinds[k - 1] : 0;
    }
    default: return 0;
    }
}

// Returns the number of the row just added and moves r on: with r = 4 it returns 4 and leaves 5.
// Appending to the sink directly would put rows and records out of step.
int PropertyFiller::append(PropertySink& sink, int& r, const QString& caption, const QString& value) {
    sink.appendRow(caption, value);
    return r++;
}

// False for a failed statement and for an empty result alike. On success the row stays in slot 13
// until the next statement there.
bool PropertyFiller::readRow(const QString& sql) { return db_.Query(13, sql) && !db_.ADOQuery13.isEmpty(); }

// Follows the parameter in PARAM_01 through ID_HODN to its card row. False means the statement
// failed; a missing card or a parameter of another type returns true with found false and text
// unchanged. The caller's row in slot 13 is replaced either way.
bool PropertyFiller::kartaText(int32_t n, QString& text, bool& found) {
    const QString sql = QStringLiteral("select b.KARTA, b.NAZOV, b.MATER_C from PARAM_01 a, ") + store_.AktTabulky.HODN_040 +
                        QStringLiteral(" b WHERE (a.ID_PARAM = ") + num(n) + QStringLiteral(") and (a.ID_TYP_PARAM = ") +
                        QStringLiteral("53") + QStringLiteral(") and (a.ID_HODN = b.ID_HODN)");
    if (!db_.Query(13, sql)) return false;
    const DbQuery& q = db_.ADOQuery13;
    found = !q.isEmpty();
    if (found)
        text = QStringLiteral("Karta ") + fieldText(q, QStringLiteral("KARTA")) + QStringLiteral(": ") + trimmed(q, "NAZOV") +
               QLatin1Char(' ') + trimmed(q, "MATER_C");
    return true;
}

void PropertyFiller::Uloz_Updates(const QString& table, int kind, int32_t refId, int refMark, int row, int column,
                                  int32_t id, int inputKind, int chooserKind) {
    if (row < 1) return;
    // Fills gaps with empty records and also cuts the list: writing row 4 when 6 records exist
    // drops the last two. A reference's own record, written after its nested rows, therefore
    // replaces the records those rows left from that row on.
    P_Zoznam_Updates.resize(row);
    QString head, condition;
    // Kind 1 changes what a parameter points to, so id is an ID_PARAM; the other kinds change a
    // value row, so id is an ID_HODN. Kind 3 with column 2 and id 57 gives " set HODN2 = " and "
    // where ID_HODN = 57", and the new value goes between them.
    switch (kind) {
    case 1:
        head = QStringLiteral("update ") + table + QStringLiteral(" set ID_HODN = ");
        condition = QStringLiteral(" where ID_PARAM = ") + num(id);
        break;
    case 2:
        head = QStringLiteral("update ") + table + QStringLiteral(" set HODN = ");
        condition = QStringLiteral(" where ID_HODN = ") + num(id);
        break;
    case 3:
        head = QStringLiteral("update ") + table + QStringLiteral(" set HODN") + num(column) + QStringLiteral(" = ");
        condition = QStringLiteral(" where ID_HODN = ") + num(id);
        break;
    case 4: {
        static const char* const names[] = {"KARTA", "MATER_C", "NAZOV", "JEDN_CENA", "M_J", "DODAVATEL", "ART_SKUP"};
        // A column outside 1 to 7 leaves head and condition empty, and such a record does not
        // count as editable.
        if (column >= 1 && column <= 7) {
            head = QStringLiteral("update ") + table + QStringLiteral(" set ") + QLatin1String(names[column - 1]) +
                   QStringLiteral(" = ");
            condition = QStringLiteral(" where ID_HODN = ") + num(id);
        }
        break;
    }
    default: break;
    }
    EditRecord& record = P_Zoznam_Updates[row - 1];
    record = EditRecord{true, head, condition, chooserKind, inputKind, 0, 0};
    if (refMark >= 1) {
        record.refMark = refMark;
        record.refId = refId;
    }
}

bool PropertyFiller::isEditable(int row) const {
    // Rows past the last record are normal, since the list ends at the last row that got one.
    return row >= 1 && row <= P_Zoznam_Updates.size() && P_Zoznam_Updates[row - 1].editable();
}

void PropertyFiller::Napln_P_Zoznam(PropertySink& sink, const TreeNode* node) {
    P_Zoznam_Updates.clear();
    int r = 1;
    const int level = node ? node->level() : -1;
    try {
        if (level == 0) {
            DbQuery& q = db_.ADOQuery51;
            // No query is run here: the rows come from the result that ChildReader::readDatabases
            // left open in slot 51.
            if (q.locate(QStringLiteral("ID_BKD"), int(node->id))) {
                append(sink, r, QStringLiteral("Číslo: "), num(node->id));
                append(sink, r, QStringLiteral("Názov: "), trimmed(q, "NAZOV"));
                append(sink, r, QStringLiteral("Popis: "), trimmed(q, "POPIS"));
                append(sink, r, QStringLiteral("Databáza: "), trimmed(q, "DATABAZA"));
                append(sink, r, QStringLiteral("Základný jazyk: "), trimmed(q, "JAZYK_NAZOV"));
                append(sink, r, QStringLiteral("Verzia štruktúry: "), fieldText(q, QStringLiteral("STRUKTURA")));
            }
        } else if (level == 1 && node->id == 0) {
            // The base language has no MUTACIE row of its own; its name is stored in the row of
            // its database, and its number is shown blank.
            DbQuery& q = db_.ADOQuery51;
            if (q.locate(QStringLiteral("ID_BKD"), int(node->parent->id))) {
                append(sink, r, QStringLiteral("Číslo: "), QString());
                append(sink, r, QStringLiteral("Jazyk: "), trimmed(q, "JAZYK_NAZOV"));
            }
        } else if (level == 1) {
            const uint16_t b = uint16_t(node->parent->id);
            const QString sql = QStringLiteral("SELECT * FROM MUTACIE WHERE ID_BKD = ") + num(b);
            DbQuery& q = db_.ADOQuery52;
            // The note alone could be stale: the store re-reads slot 52 for other databases.
            bool listed = languageListBkd != 0 && languageListBkd == b && q.active() && q.sql() == sql;
            // Moving between languages of one database reuses the list in slot 52. A query runs
            // only when the note, the open state or the statement text does not match.
            if (!listed && db_.Query(52, sql)) {
                languageListBkd = b;
                listed = true;
            }
            if (listed && q.locate(QStringLiteral("ID_MUTACIA"), int(node->id))) {
                append(sink, r, QStringLiteral("Číslo: "), num(node->id));
                append(sink, r, QStringLiteral("Jazyk: "), trimmed(q, "JAZYK_NAZOV"));
                for (const char* column : {"HODN_001", "HODN_010", "HODN_040", "TYP_HODN", "TYP_PARAM"})
                    append(sink, r, QLatin1String(column) + QStringLiteral(": "), trimmed(q, column));
            }
        } else if (level >= 2) {
            const TreeNode* language = node->ancestorAt(1);
            // The table names taken from the store belong to the database and language in force,
            // so these are switched before any parameter is read. Depth 1 and caller type 0 mark
            // the node's own rows.
            if (language && store_.Kontrola_BKD(uint16_t(language->parent->id), uint16_t(language->id)))
                Napln_P_Zoznam_Sub(sink, r, QString(), 0, 1, 0, node->id);
        }
    } catch (const std::exception&) {
        // The rows appended so far stay.
    }
    // Nothing was appended, so one blank row is shown. It has no edit record and cannot be edited.
    if (r == 1) append(sink, r, QString(), QString());
}

bool PropertyFiller::Napln_P_Zoznam_Sub(PropertySink& sink, int& r, const QString& caption, int column, int depth,
                                        int32_t callerType, int32_t idParam) {
    // Depths 1 to 16 are read. At 17 the false result makes the calling level show the reference
    // as an unsuitable value, which ends a circle of references.
    if (depth > kMaxDepth) return false;
    // Catching at every depth limits a failure to the reference it happened in: the level above
    // adds a substitute row and carries on with its own columns.
    try {
        return sub(sink, r, caption, column, depth, callerType, idParam);
    } catch (const std::exception&) {
        return false;
    }
}

bool PropertyFiller::sub(PropertySink& sink, int& r, const QString& caption, int column, int depth, int32_t callerType,
                         int32_t p) {
    const QString T = Tabulka_Parametra(p);
    if (T.isEmpty()) return false;
    // A reference to the slot, not to one result: after each readRow below, q shows the newest
    // row. That is why t, h and the names are copied before the next read.
    const DbQuery& q = db_.ADOQuery13;
    if (!readRow(QStringLiteral("select * from ") + T + QStringLiteral(" WHERE (ID_PARAM = ") + num(p) + QLatin1Char(')')))
        return false;
    const int32_t t = Hodn_Int(q.field(QStringLiteral("ID_TYP_PARAM")));
    // What h means depends on v: the id of another parameter for 1, the value itself for 2, and
    // the ID_HODN of a value row for the types handled last.
    const int32_t h = Hodn_Int(q.field(QStringLiteral("ID_HODN")));

    if (!readRow(QStringLiteral("select * from ") + store_.AktTabulky.TYP_PARAM + QStringLiteral(" WHERE ID_TYP_PARAM = ") +
                 num(t)))
        return false;
    const QString nazov = trimmed(q, "NAZOV_PARAMETRA");
    const QString c = caption.isEmpty() ? nazov : caption;
    const int v = uint8_t(Hodn_Int(q.field(QStringLiteral("ID_TYP_HODN"))));
    // Nested parameters skip this part, so the optional rows appear once and the system flag stays
    // that of the node itself.
    if (depth == 1) {
        const bool syst = Hodn_Bool(q.field(QStringLiteral("SYST")));
        if (options.typParametra) append(sink, r, QStringLiteral("Typ parametra : "), nazov);
        if (options.adresaParametra) append(sink, r, QStringLiteral("Adresa parametra : "), num(p));
        Systemova_Polozka = syst;
    }

    if (!readRow(QStringLiteral("select * from ") + store_.AktTabulky.TYP_HODN + QStringLiteral(" WHERE ID_TYP_HODN = ") +
                 num(v)))
        return false;
    const QString zdroj = trimmed(q, "ZDROJ");
    if (depth == 1) {
        if (options.typHodnoty) append(sink, r, QStringLiteral("Typ hodnoty : "), trimmed(q, "NAZOV_HODNOTY"));
        if (options.popisHodnoty) append(sink, r, QStringLiteral("Popis hodnoty : "), trimmed(q, "POPIS_HODNOTY"));
    }

    // A type without a value is a success with no value rows, so a caller must not assume that a
    // row was added.
    if (v == 0) return true;
    if (v == 1) {
        const QString rowCaption = c + kVyber;
        if (h < 1) {
            const int row = append(sink, r, rowCaption, kNevybrane);
            Uloz_Updates(T, 1, 0, 0, row, 0, p, 2, t);
        } else if (oneOf(t, {66, 67, 131})) {
            QString text;
            bool found = false;
            // These types point to a stock card, so its text is read directly without recursion.
            // The record gets reference mark 1 and h, which lets the row lead to the card.
            if (!kartaText(h, text, found)) return false;
            const int row = append(sink, r, rowCaption, found ? text : kNevybrane);
            Uloz_Updates(T, 1, h, 1, row, 0, p, 2, kKartaTyp);
        } else if (t == 73 || t == 74) {
            const Dialect& dialect = db_.ADOConnection1.dialect();
            // The concatenation is built by the dialect because databases differ in its syntax.
            // The inner quotes belong to the SQL text literal.
            const QString sql = QStringLiteral("select (") +
                                dialect.concat({QStringLiteral("'Zaskl. tabuľka č.: '"),
                                                QStringLiteral("cast(ID_PARAM as varchar(12))")}) +
                                QStringLiteral(") AS NAZOV from PARAM_01 WHERE (ID_PARAM = ") + num(h) + QLatin1Char(')');
            if (!db_.Query(13, sql)) return false;
            const int row = append(sink, r, rowCaption, q.isEmpty() ? kNevybrane : fieldText(q, QStringLiteral("NAZOV")));
            Uloz_Updates(T, 1, 0, 0, row, 0, p, 2, t);
        } else {
            const int r0 = r;
            if (!Napln_P_Zoznam_Sub(sink, r, rowCaption, 0, depth + 1, t, h)) append(sink, r, rowCaption, nevhodna(h));
            // The record belongs to the first row the reference produced. If it produced none, r
            // still equals r0 and no such row exists to attach it to.
            if (depth == 1 && r > r0) Uloz_Updates(T, 1, 0, 0, r0, 0, p, 2, t);
        }
        return true;
    }
    if (v == 2) {
        const int row = append(sink, r, c + QStringLiteral(" : "), num(h));
        // The number is kept in ID_HODN itself, so kind 1 writes it back. Chooser 0 with input
        // kind 2 means a whole number is typed.
        Uloz_Updates(T, 1, 0, 0, row, 0, p, 2, 0);
        return true;
    }
    if (h <= 0) return true;
    return valueColumns(sink, r, caption, c, column, depth, callerType, t, v, h, zdroj);
}

bool PropertyFiller::valueColumns(PropertySink& sink, int& r, const QString& caption, const QString& c, int column,
                                  int depth, int32_t callerType, int32_t t, int v, int32_t h, const QString& zdroj) {
    // The table name comes from a row of the value-type table: spliced only when it is plain.
    if (zdroj.isEmpty() || !tables::isPlainTableName(zdroj)) return false;
    // Kept as a string because special columns run other statements on slot 13, after which this
    // row has to be read again.
    const QString valueSql = QStringLiteral("select * from ") + zdroj + QStringLiteral(" WHERE ID_HODN = ") + num(h);
    if (!readRow(valueSql)) return false;
    const DbQuery& q = db_.ADOQuery13;
    // Field 0 is not shown, so m is one more than the number of value columns: 2 means a single
    // value, 8 means seven.
    const int m = q.fieldCount();
    QString w = c;
    for (int k = 1; k < m; ++k) {
        // Called for special columns too, even where a fixed caption replaces the result;
        // otherwise the captions of later columns would shift by one.
        const QString columnCap = columnCaption(w, k);
        const QString defaultCaption = columnCap.isEmpty() ? QStringLiteral("Hodnota") + kVyber : columnCap + kVyber;
        const SpecialColumn special = specialColumn(t, k);
        if (special.kind != Special::None) {
            const int32_t n = Hodn_Int(q.field(k));
            const QString rowCaption = special.caption.isEmpty() ? defaultCaption : special.caption;
            const int r0 = r;
            if (special.kind == Special::Card) {
                QString text = kNevybrane;
                if (n >= 1) {
                    bool found = false;
                    if (!kartaText(n, text, found)) return false;
                    if (!found) text = nevhodna(n);
                }
                const int row = append(sink, r, rowCaption, text);
                // Written at any depth, while the reference rows below get a record only at depth
                // 1.
                Uloz_Updates(zdroj, 3, n, 1, row, k, h, 2, kKartaTyp);
            } else if (special.kind == Special::Reference) {
                if (n < 1)
                    append(sink, r, rowCaption, kNevybrane);
                else if (!Napln_P_Zoznam_Sub(sink, r, rowCaption, k, depth + 1, t, n))
                    append(sink, r, rowCaption, nevhodna(n));
                // Comes after the recursion on purpose: the record for r0 has to replace whatever
                // the nested rows wrote there.
                if (depth == 1 && r > r0) Uloz_Updates(zdroj, 3, 0, 0, r0, k, h, 2, special.chooser);
            } else if (!Napln_P_Zoznam_Sub(sink, r, rowCaption, k, depth + 1, t, n)) {
                append(sink, r, rowCaption, nevhodna(n));
            }
            // The card statement and the nested rows used the same query slot.
            if (k + 1 < m && !readRow(valueSql)) return false;
            continue;
        }
        if (callerType == 0) {
            // With more than seven value columns the plain ones are left out, while special
            // columns have already been handled above.
            if (m > 8) continue;
            QString rowCaption = columnCap + QStringLiteral(" : ");
            if (columnCap.isEmpty())
                rowCaption = m == 2 ? QStringLiteral("Hodnota : ") : QStringLiteral("Hodnota ") + num(k) + QStringLiteral(" : ");
            const int row = append(sink, r, rowCaption, fieldText(q.field(k)));
            // The field count decides the column naming: 2 fields use HODN, 3 to 7 use HODN1,
            // HODN2 and so on, and 8 use the named card columns. With m = 4 and k = 2 the update
            // sets HODN2.
            if (depth == 1) Uloz_Updates(zdroj, m == 2 ? 2 : (m <= 7 ? 3 : 4), 0, 0, row, k, h, inputKind(v, k), 0);
        } else if (k == 1) {
            // Inside a reference only the first column is shown as a plain row. A caption handed
            // down, such as "Typ (výber) : ", has only a blank after its colon, so columnCap is
            // empty and that caption is used unchanged.
            QString rowCaption = columnCap + kVyber;
            if (columnCap.isEmpty()) {
                if (!caption.isEmpty())
                    rowCaption = caption;
                else
                    rowCaption = column > 0 ? QStringLiteral("Hodnota ") + num(column) + kVyber : QStringLiteral("Hodnota") + kVyber;
            }
            const QString value = m == 8 ? QStringLiteral("Karta ") + trimmed(q, "KARTA") + QStringLiteral(": ") +
                                               trimmed(q, "NAZOV") + QLatin1Char(' ') + trimmed(q, "MATER_C")
                                         : fieldText(q.field(1));
            append(sink, r, rowCaption, value);
        }
    }
    return true;
}
