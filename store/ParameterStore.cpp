/*
 * Makes a database and its language mutation current and keeps the matching table names in
 * AktTabulky. Kontrola_BKD finds the database in the BKDS list on slot 51, builds the names from
 * the MUTACIE list on slot 52 and then calls Open_BKD, which loads the object anchors through the
 * hook set in the constructor. The helpers report failure by throwing DbError, which Kontrola_BKD
 * turns into false.
 */
#include "store/ParameterStore.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "base/Trim.h"
#include "store/StoreSql.h"
#include "store/TableRules.h"

namespace {
const QString kBkdsList = QStringLiteral("SELECT * FROM BKDS ORDER BY ID_BKD");

// The database number is part of the text, so ensureList reopens the list when the database
// changes.
QString mutacieList(uint16_t b) {
    return QStringLiteral("SELECT * FROM MUTACIE WHERE ID_BKD = ") + storesql::num(b);
}

// Leaves an open list on the slot as it is (the tree keeps its position there); opens it when
// the slot holds something else.
void ensureList(Databases& db, QuerySlot slot, const QString& sql) {
    DbQuery& q = *db.slot(slot);
    if (q.active() && q.sql() == sql) return;
    if (!db.Query(slot, sql)) throw DbError(QStringLiteral("Zoznam sa nedá načítať: ") + sql);
}

// The table names of mutation m of database b: the base names replaced by the mutation's
// non-empty columns. Every replacement must be a plain table name.
AktTabulkyT mutationTables(Databases& db, uint16_t b, uint16_t m) {
    AktTabulkyT t;
    if (m == 0) return t;
    ensureList(db, 52, mutacieList(b));
    DbQuery& q = db.ADOQuery52;
    if (!q.locate(QStringLiteral("ID_MUTACIA"), int(m)))
        throw DbError(QStringLiteral("Neexistuje jazyková mutácia: ") + storesql::num(m));
    const std::pair<const char*, QString*> columns[] = {{"HODN_001", &t.HODN_001},
                                                        {"HODN_010", &t.HODN_010},
                                                        {"HODN_040", &t.HODN_040},
                                                        {"TYP_HODN", &t.TYP_HODN},
                                                        {"TYP_PARAM", &t.TYP_PARAM}};
    // An empty column keeps the base name: a row with only TYP_PARAM filled replaces that one name
    // and leaves the other four.
    for (const auto& [column, field] : columns) {
        const QString name = trimBlanks(storesql::fieldText(q, QLatin1String(column)));
        if (name.isEmpty()) continue;
        if (!tables::isPlainTableName(name)) throw DbError(QStringLiteral("Neplatný názov tabuľky: ") + name);
        *field = name;
    }
    return t;
}
}  // namespace

ParameterStore::ParameterStore(Databases& db) : db_(db) {
    db_.Nacitaj_Objekty_BKD = [this] { return Nacitaj_Objekty_BKD(); };
}

// The hook captures this, so it must not outlive the store. The Databases must still exist at this
// point.
ParameterStore::~ParameterStore() { db_.Nacitaj_Objekty_BKD = nullptr; }

bool ParameterStore::Kontrola_BKD(uint16_t b, uint16_t m) {
    try {
        if (db_.AktBKD.id != 0 && db_.AktBKD.id == b) {
            if (m == AktMutacia) return true;
            // A failing lookup throws before the assignment, so the former names and AktMutacia
            // stay in force together.
            AktTabulky = mutationTables(db_, b, m);
            AktMutacia = m;
            return true;
        }
        if (!db_.ADOConnection5.connected()) return false;
        ensureList(db_, 51, kBkdsList);
        DbQuery& bkds = db_.ADOQuery51;
        if (!bkds.locate(QStringLiteral("ID_BKD"), int(b))) return false;
        const QString name = trimBlanks(storesql::fieldText(bkds, QStringLiteral("DATABAZA")));
        // The names are set before Open_BKD because opening calls back into this store.
        AktTabulky = mutationTables(db_, b, m);
        AktMutacia = m;
        return db_.Open_BKD(name, b, true);
    } catch (const DbError&) {
        return false;
    }
}
