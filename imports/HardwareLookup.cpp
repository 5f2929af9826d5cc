/*
 * Finds or creates the nodes that imported rows hang under and writes hardware items below them.
 * The lookups run on query slot 13 and hand database errors to the run, so callers see only a
 * failed result. SystemWalk and Items remember what the previous row led to, which saves lookups
 * and joins repeated articles, but makes both depend on the order of the source rows.
 */
#include "imports/HardwareLookup.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "imports/ImportRun.h"
#include "store/TableRules.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <algorithm>

namespace hardware {

// An error thrown while reading can leave part of the result in rows, so the return value must be
// tested before they are used.
bool lookup(ImportRun& run, const QString& sql, Found& rows) {
    rows.clear();
    Databases& db = run.db();
    try {
        if (!db.Query(13, sql)) return false;
        DbQuery& q = db.ADOQuery13;
        for (q.first(); !q.eof(); q.next())
            rows.emplace_back(Hodn_Int(q.field(QStringLiteral("ID"))), Hodn_Int(q.field(QStringLiteral("ID_PARAM"))));
        q.close();
        return true;
    } catch (const DbError& e) {
        return run.failed(e);
    }
}

int32_t first(const Found& rows, int id) {
    for (const auto& [rowId, node] : rows)
        if (rowId == id) return node;
    return 0;
}

// Works in two passes: the first collects the distinct positive values of the column by parameter
// table, the second asks each table which of them have the type.
bool nodesOfType(ImportRun& run, const QString& column, int32_t type, bool noValue, QSet<int32_t>& out,
                 const std::function<bool()>& rows) {
    out.clear();
    Databases& db = run.db();
    try {
        QMap<QString, QList<int32_t>> byTable;
        QSet<int32_t> seen;
        DbQuery& source = run.source();
        for (source.first(); !source.eof(); source.next()) {
            // The filter is called with the source standing on the row in question, so it can read
            // that row's columns.
            if (rows && !rows()) continue;
            const int32_t v = run.integer(column);
            if (v <= 0 || seen.contains(v)) continue;
            seen.insert(v);
            const QString table = Tabulka_Parametra(v);
            if (!table.isEmpty()) byTable[table].append(v);
        }
        // Rewound before the lookups, so the source is back on its first row even when one of them
        // throws.
        source.first();
        for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
            const QList<int32_t>& ids = it.value();
            // With 2,500 identifiers in one table this makes three statements, of 1,000, 1,000 and
            // 500.
            for (qsizetype from = 0; from < ids.size(); from += 1000) {
                QStringList numbers;
                for (qsizetype i = from; i < std::min(ids.size(), from + 1000); ++i) numbers << QString::number(ids[i]);
                // The noValue piece closes the parenthesis of the type and leaves its own open for
                // the shared text after it, giving "(ID_TYP_PARAM = 34) and (ID_HODN = 0) and
                // ID_PARAM in (...)" for type 34.
                const QString sql = QStringLiteral("select ID_PARAM from ") + it.key() +
                                    QStringLiteral(" WHERE (ID_TYP_PARAM = ") + QString::number(type) +
                                    (noValue ? QStringLiteral(") and (ID_HODN = 0") : QString()) +
                                    QStringLiteral(") and ID_PARAM in (") + numbers.join(',') + QStringLiteral(")");
                // A parameter table the BKD does not have holds none of them.
                if (!db.Query(13, sql)) continue;
                DbQuery& q = db.ADOQuery13;
                for (q.first(); !q.eof(); q.next()) out.insert(Hodn_Int(q.field(0)));
                q.close();
            }
        }
        return true;
    } catch (const DbError& e) {
        return run.failed(e);
    }
}

bool useTableOf(ImportRun& run, int32_t node, bool& ok) {
    ok = true;
    if (Tabulka_Parametra(node).isEmpty()) return false;
    ok = run.ownerGroup(node);
    return ok;
}

namespace {

// Existing child (1) or system node (2) of the system under the hardware node, or the hardware
// node alone (3).
QString systemChildLookup(const QString& t, int32_t kridlo, int32_t system, int32_t childType) {
    // In the first part a is the type 84 node holding the system and b its child of the wanted
    // type. Sorting the union by ID puts the closest match first, so the caller needs to read only
    // the first row.
    const QString k = QString::number(kridlo), s = QString::number(system);
    return QStringLiteral("select b.ID_PARAM, 1 as ID from ") + t + QStringLiteral(" a, ") + t +
           QStringLiteral(" b WHERE (a.ID_MAJ_PARAM = ") + k + QStringLiteral(") and (a.ID_TYP_PARAM =84) and (a.ID_HODN=") +
           s + QStringLiteral(") and (a.ID_PARAM=b.ID_MAJ_PARAM) and (b.ID_TYP_PARAM=") + QString::number(childType) +
           QStringLiteral(")") + QStringLiteral(" union select ID_PARAM, 2 as ID from ") + t +
           QStringLiteral(" WHERE (ID_MAJ_PARAM = ") + k + QStringLiteral(") and (ID_TYP_PARAM =84) and (ID_HODN=") + s +
           QStringLiteral(")") + QStringLiteral(" union select ID_PARAM, 3 as ID from ") + t +
           QStringLiteral(" WHERE (ID_PARAM = ") + k + QStringLiteral(") and (ID_TYP_PARAM =34) and (ID_HODN=0) ORDER BY ID");
}

}  // namespace

Child systemChild(ImportRun& run, int32_t kridlo, int32_t system, int32_t childType, int32_t& child) {
    child = 0;
    bool ok = true;
    Found found;
    // A C_KRIDLO in no table names no hardware node: the row is skipped like one the lookup
    // does not find.
    if (useTableOf(run, kridlo, ok) && !lookup(run, systemChildLookup(run.table(), kridlo, system, childType), found)) return Child::Failed;
    // Must come before the test for an empty result: found is empty here too, and an unreadable
    // table would pass for a skipped row.
    if (!ok) return Child::Failed;
    if (found.empty()) return Child::Skipped;
    int32_t systemNode = 0;
    // A first row with ID 3 leaves both variables at 0: the hardware node exists without this
    // system, so the system node and then its child are made below.
    if (found.front().first == 1) child = found.front().second;
    if (found.front().first == 2) systemNode = found.front().second;
    if (child == 0) {
        if (systemNode == 0 && !run.node(kridlo, 84, system, 0, &systemNode)) return Child::Failed;
        if (!run.node(systemNode, childType, 0, 0, &child)) return Child::Failed;
    }
    return Child::Written;
}

Child SystemWalk::row(ImportRun& run, int32_t& child, bool* started) {
    const int32_t kridlo = run.integer(QStringLiteral("C_KRIDLO"));
    const int32_t rowSystem = run.integer(QStringLiteral("C_SYSTEMU"));
    if (started) *started = false;
    // The next sash may begin with the same system number. For the rows (10, 1), (10, 1), (10, 2),
    // (11, 2) the lookup runs on the first, third and fourth, and the second reuses child_.
    if (previous_ == 0 || previous_ != kridlo) haveSystem_ = false;
    if (!haveSystem_ || rowSystem != system_) {
        system_ = rowSystem;
        haveSystem_ = true;
        if (started) *started = true;
        const Child c = systemChild(run, kridlo, system_, childType_, child_);
        if (c == Child::Skipped) {
            run.skip();
            // Makes the next row look up again. Otherwise a row with the same sash and system
            // would return child_, which systemChild has set to 0, as if it were found.
            previous_ = 0;
        }
        if (c != Child::Written) return c;
    }
    previous_ = kridlo;
    child = child_;
    return Child::Written;
}

bool Items::write(ImportRun& run, int32_t list, int32_t system) {
    const int32_t artikel = run.integer(QStringLiteral("ARTIKEL"));
    // Returns true because a skipped row is no failure and must not stop the import.
    if (artikel <= 0) {
        run.skip();
        return true;
    }
    // Only the system is taken from a repeating row; its quantity and other columns are not read.
    // Article 500 with systems 1, 2 and 3 becomes one item whose group holds three type 54 nodes.
    if (system > 0 && artikel == lastArticle_ && group_ != 0) return run.node(group_, 54, system);
    int32_t item = 0;
    if (!run.hodn011(list, 50, artikel, run.integer(QStringLiteral("MNOZSTVO")), 0, &item)) return false;
    lastArticle_ = artikel;
    // Cleared because an item without a system makes no group. Otherwise a later row repeating its
    // article with a system would be added to the group of the item before it.
    group_ = 0;
    const int32_t zaradenie = run.integer(QStringLiteral("ZARADENIE"));
    if (zaradenie > 0 && !run.node(item, 86, zaradenie)) return false;
    const int32_t farba = run.integer(QStringLiteral("C_FARBY")), poloha = run.integer(QStringLiteral("C_POLOHA"));
    // Written only when both values are positive; one alone is ignored.
    if (farba > 0 && poloha > 0 && !run.hodn011(item, 87, farba, poloha)) return false;
    if (system > 0) return run.node(item, 88, 0, 0, &group_) && run.node(group_, 54, system);
    return true;
}

}  // namespace hardware
