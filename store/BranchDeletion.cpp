// Deleting a branch: all descendants first, deepest first, then the node's value row, then the
// node. System nodes stay, and so does a value row another node still uses. The whole deletion
// runs in one operation scope: it is done entirely or not at all.
#include <vector>

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "db/OperationScope.h"
#include "base/Trim.h"
#include "store/BranchOperations.h"
#include "store/BranchWalk.h"
#include "store/ParameterStore.h"
#include "store/StoreSql.h"
#include "store/TableRules.h"

using storesql::num;

// The database is taken from the store, so that both work on the same slots. Store and writers are
// kept by reference and must outlive this object.
BranchOperations::BranchOperations(ParameterStore& store, ValueWriters& writers)
    : store_(store), writers_(writers), db_(store.db()) {}

Outcome BranchOperations::ended(bool ok) { return ok ? Outcome::success() : Outcome::failure(QString(), db_.lastError()); }

Outcome BranchOperations::failed(const DbError& e) {
    db_.noteError(e);
    return Outcome::failure(QString(), e.text());
}

Outcome BranchOperations::Zmaz_Vetvu(int32_t idParam, bool ajUzol) {
    db_.clearLastError();
    try {
        DbConnection* target = db_.ADOQuery13.connection();
        if (!target) return Outcome::failure();
        OperationScope scope(*target);
        Deletion d;
        return ended(deleteBranch(idParam, ajUzol, d) && scope.commit());
    } catch (const DbError& e) {
        return failed(e);
    }
}

// Post-order, as the recursion this walk replaced: a node's children are listed when the node is
// reached, each child's branch is deleted before its next sibling is reached, and the node
// itself goes after all of them. The first step that fails ends the deletion.
bool BranchOperations::deleteBranch(int32_t id, bool ajUzol, Deletion& d) {
    struct Frame {
        int32_t id;
        QString table;
        std::vector<int32_t> children;
        size_t next = 0;
    };
    std::vector<Frame> stack;
    branchwalk::Visits visits(id);
    auto enter = [&](int32_t node) {
        Frame f{node, Tabulka_Parametra(node), {}, 0};
        if (f.table.isEmpty() || !branchwalk::listChildren(db_, 13, f.table, node, f.children)) return false;
        stack.push_back(std::move(f));
        return true;
    };
    if (!enter(id)) return false;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < f.children.size()) {
            const int32_t dieta = f.children[f.next++];
            visits.enter(dieta);
            if (!enter(dieta)) return false;
            continue;
        }
        if ((stack.size() > 1 || ajUzol) && !deleteNode(f.id, f.table, d)) return false;
        stack.pop_back();
    }
    return true;
}

// The node itself: its value row (unless another node still uses it) and its row, unless its
// type is a system type; a node whose type row is missing stays.
bool BranchOperations::deleteNode(int32_t id, const QString& t, Deletion& d) {
    const QString sid = num(id);
    const AktTabulkyT& tab = store_.AktTabulky;
    try {
        DbQuery& q = db_.ADOQuery13;
        bool zmazat = false;
        if (!db_.Query(13, QStringLiteral("select c.ZDROJ, b.SYST, a.ID_HODN from ") + t + QStringLiteral(" a, ") +
                               tab.TYP_PARAM + QStringLiteral(" b,") + tab.TYP_HODN +
                               QStringLiteral(" c  WHERE (a.ID_PARAM = ") + sid +
                               QStringLiteral(
                                   ") and (a.ID_TYP_PARAM = b.ID_TYP_PARAM) and (b.ID_TYP_HODN = c.ID_TYP_HODN)")))
            return false;
        if (!q.isEmpty()) {
            if (!Hodn_Bool(q.field(QStringLiteral("SYST")))) {
                const QString zdroj = trimBlanks(storesql::fieldText(q, QStringLiteral("ZDROJ")));
                const int32_t h = Hodn_Int(q.field(QStringLiteral("ID_HODN")));
                if (h > 0 && !zdroj.isEmpty()) {
                    if (!tables::isPlainTableName(zdroj)) return false;
                    if (!valueRowInUse(zdroj, h, id, d))
                        db_.Exec(db_.ADOQuery13, QStringLiteral("DELETE FROM ") + zdroj +
                                                     QStringLiteral(" WHERE (ID_HODN = ") + num(h) + ')');
                }
                zmazat = true;
            }
        } else {
            if (!db_.Query(13, QStringLiteral("select b.SYST from ") + t + QStringLiteral(" a, ") + tab.TYP_PARAM +
                                   QStringLiteral(" b WHERE (a.ID_PARAM = ") + sid +
                                   QStringLiteral(") and (a.ID_TYP_PARAM = b.ID_TYP_PARAM)")))
                return false;
            zmazat = !q.isEmpty() && !Hodn_Bool(q.field(QStringLiteral("SYST")));
        }
        if (zmazat)
            db_.Exec(db_.ADOQuery13, QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE (ID_PARAM = ") + sid + ')');
        return true;
    } catch (const DbError& e) {
        db_.noteError(e);
        return false;
    }
}

// A value row may be shared (the basic objects make such a pair): it is still in use while
// another node of any parameter table names it through a type whose value table is the same.
bool BranchOperations::valueRowInUse(const QString& zdroj, int32_t h, int32_t id, Deletion& d) {
    // An unset list means not read yet, which differs from a list read and found empty.
    if (!d.paramTables) {
        // The exception makes deleteBranch return false, so no value row is deleted while its use
        // is unknown.
        if (!db_.Query(13, db_.ADOConnection1.dialect().listParamTables()))
            throw DbError(QStringLiteral("Tabuľky parametrov sa nedajú zistiť."));
        QStringList names;
        DbQuery& q = db_.ADOQuery13;
        for (q.first(); !q.eof(); q.next()) {
            const QString name = trimBlanks(storesql::fieldText(q, QStringLiteral("NAME")));
            // These names are built into the query below, so only those that pass as parameter
            // tables are kept.
            if (tables::isParamTableName(name)) names << name;
        }
        d.paramTables = names;
    }
    // With no tables there would be no query text to run, and no node that could use the row.
    if (d.paramTables->isEmpty()) return false;
    const AktTabulkyT& tab = store_.AktTabulky;
    QStringList parts;
    QVariantList params;
    // One count per table, joined into a single query. The number alone does not identify a value
    // row: 7 in HODN_001 and 7 in HODN_002 are different rows, so the value table behind the type
    // is compared too. The node being deleted is left out, as it still exists at this point.
    for (const QString& t : *d.paramTables) {
        parts << QStringLiteral("select count(*) AS POCET from ") + t + QStringLiteral(" a, ") +
                     tab.TYP_PARAM + QStringLiteral(" b, ") + tab.TYP_HODN +
                     QStringLiteral(" c WHERE (a.ID_HODN = ") + num(h) +
                     QStringLiteral(") and (a.ID_PARAM <> ") + num(id) +
                     QStringLiteral(
                         ") and (a.ID_TYP_PARAM = b.ID_TYP_PARAM) and (b.ID_TYP_HODN = c.ID_TYP_HODN)"
                         " and (UPPER(LTRIM(RTRIM(c.ZDROJ))) = ?)");
        // Each part holds one placeholder, so three tables need the name three times. It is in
        // upper case to match the UPPER in the query; the caller has already trimmed it.
        params << zdroj.toUpper();
    }
    DbQuery& q = db_.ADOQuery13;
    q.close();
    q.setSql(parts.join(QStringLiteral(" union all ")));
    q.setParams(params);
    q.open();
    // Each row is the count of one table, and a single one above 0 is enough: 0, 0, 1 means in
    // use.
    for (q.first(); !q.eof(); q.next())
        if (Hodn_Int(q.field(QStringLiteral("POCET"))) > 0) return true;
    return false;
}
