/*
 * Turns wrong values in PREVODY columns into UPDATE statements or explanatory notes, without
 * running either. One route takes the value as the key of a source row and uses the node an import
 * wrote into that row. The other resolves the nodes of step 2 against the BKD once, when a
 * HandMapping is built, and from the same reading decides whether PREVODY still needs the mapping;
 * fill then applies that decision column by column. Both routes leave their outcome in the Finding
 * passed to them.
 */
#include "imports/PrevodyFills.h"

#include "imports/HandEnteredNodes.h"

#include <QStringList>

namespace prevodycheck {

namespace {

// For example, SYS_KOV2.C_FARBY = 7 leads to the SYS_FARB row whose C_FARBY is 7, and the ID_PARAM
// of that row is the node. A source column may serve several targets, but a target column may
// stand here once, since writeBackOf returns the first match.
constexpr WriteBack kWriteBacks[] = {
    {"DOP_PLOS_RASTER", "ID_RASTER", "DOP_PLOS_TYPY", "C_PODTYP", "ID_RASTER"},
    {"SYS_KOV1", "C_KRIDLO", "KRIDLA2", "C_KRIDLO", "ID_PARAMETER"},
    {"SYS_KOV3", "C_KRIDLO", "KRIDLA2", "C_KRIDLO", "ID_PARAMETER"},
    {"VYS_KLUCIEK", "C_KRIDLO", "KRIDLA2", "C_KRIDLO", "ID_PARAMETER"},
    {"SYS_KOV2", "C_FARBY", "SYS_FARB", "C_FARBY", "ID_PARAM"},
    {"SYS_KOV3", "C_FARBY", "SYS_FARB", "C_FARBY", "ID_PARAM"},
};

// The columns of PREVODY that name nodes of step 2.
std::vector<const refkinds::Reference*> handColumns(const Catalogue::Rows& prevody) {
    std::vector<const refkinds::Reference*> out;
    for (const refkinds::Reference& r : refkinds::all())
        if (refkinds::handEntered(*r.kind) && hasColumn(prevody, r.sourceTable, r.column)) out.push_back(&r);
    return out;
}

}  // namespace

// The comparison is case-sensitive, so the table must spell its names as the reference kinds do.
// The pointer leads into a static array and stays valid.
const WriteBack* writeBackOf(const QString& table, const QString& column) {
    for (const WriteBack& w : kWriteBacks)
        if (table == QLatin1String(w.table) && column == QLatin1String(w.column)) return &w;
    return nullptr;
}

void fillFromWriteBack(Finding& f, const WriteBack& w, const std::vector<qint64>& wrong, const Nodes& nodes,
                       const Catalogue::Rows& prevody, const refkinds::Kind& kind) {
    QHash<qint64, qint64> written;  // the lowest node written for each key
    // A missing column leaves the hash empty, which below counts the same as an import that has
    // written nothing yet.
    if (hasColumn(prevody, QLatin1String(w.source), QLatin1String(w.written)))
        for (const auto& row : prevody(QStringLiteral("SELECT %1, MIN(%2) FROM %3 WHERE %2 IS NOT NULL GROUP BY %1")
                                           .arg(QLatin1String(w.key), QLatin1String(w.written), QLatin1String(w.source))))
            if (row.size() >= 2) written.insert(row[0].toLongLong(), row[1].toLongLong());
    if (written.isEmpty()) {
        f.filledBy = kind.filledBy;
        return;
    }
    std::vector<qint64> unwritten, stale;
    // With 100000321 written for key 5, the value 5 gives "SET %2 = 100000321 WHERE %2 = 5". One
    // statement per value is enough here: each new value names a node of the kind, while the wrong
    // values name none, so no statement can catch what an earlier one has set.
    for (qint64 v : wrong) {
        if (!written.contains(v))
            unwritten.push_back(v);
        else if (!nodes.names(written.value(v), kind))
            stale.push_back(v);
        else
            f.statements << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = %4;")
                                .arg(f.table, f.column, QString::number(written.value(v)), QString::number(v));
    }
    const QString source = QLatin1String(w.source), column = source + '.' + QLatin1String(w.written);
    QStringList notes;
    if (!unwritten.empty())
        notes << QStringLiteral("hodnoty ") + joined(unwritten) + QStringLiteral(" nemajú v ") + column +
                     QStringLiteral(" zapísaný uzol (riadok s ") + QLatin1String(w.key) +
                     QStringLiteral(" tej hodnoty chýba alebo ho import ešte nezapísal)");
    if (!stale.empty())
        notes << QStringLiteral("hodnotám ") + joined(stale) + QStringLiteral(" zapísal ") + column +
                 QStringLiteral(" uzol, ktorý v tejto BKD nie je ") + kind.noun + QStringLiteral("; spustite ") +
                 kind.filledBy + QStringLiteral(" na tejto databáze");
    f.note = notes.join(QStringLiteral("; "));
}

HandMapping::HandMapping(const Nodes& nodes, const Catalogue::Rows& prevody) {
    QHash<int, int32_t> id;  // by row of the table
    QHash<int, QString> path;
    // A parent must come before its children in the table, because its identifier and path are
    // looked up by row. When a parent was not found its identifier is 0, and the lookups under
    // owner 0 find nothing, so its whole subtree ends up in missing_.
    for (const handentered::Node& n : handentered::all()) {
        const int32_t owner = n.object ? nodes.anchors.value(n.object) : id.value(n.parent);
        path[n.row] = (n.object ? nodes.caption.value(owner) : path.value(n.parent)) + QStringLiteral(" / ") +
                      (n.caption.isEmpty() ? QString::number(n.type) : n.caption);
        int32_t at = 0;
        if (!n.caption.isEmpty()) {
            at = nodes.child(owner, n.type, n.caption);
        } else {
            // The k-th sibling of its type, as the table enters them.
            size_t place = 0;
            // Counts the earlier entries with the same owner and type: the third such entry has
            // place 2 and takes siblings[2]. Entries with a caption count too. With fewer siblings
            // than that in the BKD, the node is missing.
            for (const handentered::Node& m : handentered::all()) {
                if (m.row == n.row) break;
                if (m.object == n.object && m.parent == n.parent && m.type == n.type) ++place;
            }
            const std::vector<int32_t> siblings = nodes.children(owner, n.type);
            at = place < siblings.size() ? siblings[place] : 0;
        }
        id[n.row] = at;
        if (at == 0)
            missing_.insert(handentered::freshId(n), path.value(n.row));
        else
            found_.insert(handentered::freshId(n), at);
    }
    // Whether PREVODY still holds the fresh identifiers: read both ways, the fresh reading (each
    // value the node of its row) against the reading as it stands (each value the node of this
    // BKD by that identifier), the reading that names more nodes of the columns' kinds wins. After
    // the mapping ran, the reading as it stands names them all.
    int fresh = 0, asItStands = 0;
    bool moved = false;
    for (const refkinds::Reference* r : handColumns(prevody))
        for (qint64 v : distinctValues(prevody, r->sourceTable, r->column)) {
            // A value that is no fresh identifier says nothing about which reading holds.
            if (!found_.contains(v) && !missing_.contains(v)) continue;
            // Unless some value in use has changed its identifier there is nothing to map, and the
            // state stays None whatever the counts are.
            moved = moved || (found_.contains(v) && found_.value(v) != v);
            fresh += found_.contains(v) && nodes.names(found_.value(v), *r->kind);
            asItStands += nodes.names(v, *r->kind);
        }
    // With 3 values right in the fresh reading and 1 as it stands, the mapping is due; 3 against 3
    // is undecided; 2 against 3 means PREVODY already fits this BKD.
    if (moved) state_ = fresh > asItStands ? State::Due : fresh == asItStands ? State::Undecided : State::None;
}

QString HandMapping::statement(const QString& table, const QString& column, const Catalogue::Rows& prevody) const {
    QStringList cases, from;
    for (qint64 v : distinctValues(prevody, table, column)) {
        // Values left out of the CASE must stay out of the IN list as well: a CASE without ELSE
        // yields NULL and would wipe them. An exchange of 10 and 11 becomes "WHEN 10 THEN 11 WHEN
        // 11 THEN 10" over IN (10, 11).
        if (!found_.contains(v) || found_.value(v) == v) continue;
        cases << QStringLiteral("WHEN ") + QString::number(v) + QStringLiteral(" THEN ") + QString::number(found_.value(v));
        from << QString::number(v);
    }
    if (cases.isEmpty()) return {};
    // One statement for all the values: a value may be the fresh identifier of one node and the
    // identifier another got here.
    return QStringLiteral("UPDATE %1 SET %2 = CASE %2 %3 END WHERE %2 IN (%4);")
        .arg(table, column, cases.join(' '), from.join(QStringLiteral(", ")));
}

void HandMapping::fill(Finding& f, const Catalogue::Rows& prevody) const {
    // An untouched finding tells check to go on with its other ways to fill the column.
    if (state_ == State::None) return;
    const QString s = statement(f.table, f.column, prevody);
    if (s.isEmpty()) return;
    if (state_ == State::Due) {
        f.statements << s;
        return;
    }
    // The statement goes into the note, not into the statements, because running an exchange a
    // second time would undo it. The advisory flag keeps missing() from reporting the column as
    // unfilled.
    f.advisory = true;
    f.note = QStringLiteral("uzly kroku 2 nového BKD majú v tejto BKD vymenené identifikátory a PREVODY ich menuje "
                            "správneho druhu oboje; či už boli premapované, sa určiť nedá. Ak ešte nie, spustite: ") +
             s;
}

}  // namespace prevodycheck
