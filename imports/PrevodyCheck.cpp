#include "imports/PrevodyCheck.h"

#include "imports/HandEnteredNodes.h"
#include "imports/IdentifierCheck.h"
#include "imports/ReferenceKinds.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace prevodycheck {

namespace {

// The BKD's nodes as its catalogue holds them.
struct Nodes {
    QHash<int32_t, idcheck::Node> byId;
    QHash<int32_t, QString> caption;
    QHash<int, int32_t> anchors;

    explicit Nodes(const Catalogue& c) : anchors(c.anchors()) {
        for (const Catalogue::NodeInfo& n : c.nodes()) {
            byId.insert(n.id, idcheck::Node{n.id, n.type, n.owner});
            caption.insert(n.id, n.caption);
        }
    }
    // The child of the owner of the type and caption (any caption when empty), the lowest
    // identifier first; 0 when there is none.
    int32_t child(int32_t owner, int type, const QString& text = {}) const {
        int32_t found = 0;
        for (const idcheck::Node& n : byId)
            if (owner != 0 && n.owner == owner && n.type == type && (text.isNull() || caption.value(n.id) == text) &&
                (found == 0 || n.id < found))
                found = n.id;
        return found;
    }
};

bool hasColumn(const Catalogue::Rows& prevody, const QString& table, const QString& column) {
    try {
        prevody(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE 1 = 0"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The distinct values of the column that name no node of the kind (0 and NULL name nothing).
std::vector<qint64> wrongValues(const Nodes& nodes, const Catalogue::Rows& prevody, const QString& table,
                                const QString& column, const refkinds::Kind& kind) {
    std::vector<qint64> wrong;
    for (const auto& row : prevody(QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral(" FROM ") + table +
                                   QStringLiteral(" WHERE ") + column + QStringLiteral(" IS NOT NULL"))) {
        const qint64 v = row.empty() ? 0 : row[0].toLongLong();
        if (v == 0) continue;
        const auto it = nodes.byId.constFind(int32_t(v));
        if (v > INT32_MAX || v < INT32_MIN || it == nodes.byId.constEnd() || !idcheck::isKind(*it, kind, nodes.anchors))
            wrong.push_back(v);
    }
    std::sort(wrong.begin(), wrong.end());
    return wrong;
}

QString joined(const std::vector<qint64>& values) {
    QStringList v;
    for (qint64 n : values) v << QString::number(n);
    return v.join(QStringLiteral(", "));
}

// A column that holds the source's own number until an import writes the node back: the value
// is the key of a row of the source table, whose written column names the node.
struct WriteBack {
    const char *table, *column, *source, *key, *written;
};
constexpr WriteBack kWriteBacks[] = {
    {"DOP_PLOS_RASTER", "ID_RASTER", "DOP_PLOS_TYPY", "C_PODTYP", "ID_RASTER"},
    {"SYS_KOV1", "C_KRIDLO", "KRIDLA2", "C_KRIDLO", "ID_PARAMETER"},
    {"SYS_KOV3", "C_KRIDLO", "KRIDLA2", "C_KRIDLO", "ID_PARAMETER"},
    {"VYS_KLUCIEK", "C_KRIDLO", "KRIDLA2", "C_KRIDLO", "ID_PARAMETER"},
    {"SYS_KOV2", "C_FARBY", "SYS_FARB", "C_FARBY", "ID_PARAM"},
    {"SYS_KOV3", "C_FARBY", "SYS_FARB", "C_FARBY", "ID_PARAM"},
};
const WriteBack* writeBackOf(const QString& table, const QString& column) {
    for (const WriteBack& w : kWriteBacks)
        if (table == QLatin1String(w.table) && column == QLatin1String(w.column)) return &w;
    return nullptr;
}

// The fill of a write-back column: each wrong value that has its node written back, with that
// node; the rest are named in the note. Before the import wrote anything, the import fills it.
void fillFromWriteBack(Finding& f, const WriteBack& w, const std::vector<qint64>& wrong, const Nodes& nodes,
                       const Catalogue::Rows& prevody, const refkinds::Kind& kind) {
    if (!hasColumn(prevody, QLatin1String(w.source), QLatin1String(w.written))) {
        f.filledBy = kind.filledBy;
        return;
    }
    QHash<qint64, qint64> written;  // the lowest node written for each key
    for (const auto& row : prevody(QStringLiteral("SELECT %1, MIN(%2) FROM %3 WHERE %2 IS NOT NULL GROUP BY %1")
                                       .arg(QLatin1String(w.key), QLatin1String(w.written), QLatin1String(w.source))))
        if (row.size() >= 2) written.insert(row[0].toLongLong(), row[1].toLongLong());
    if (written.isEmpty()) {
        f.filledBy = kind.filledBy;
        return;
    }
    std::vector<qint64> unwritten, stale;
    for (qint64 v : wrong) {
        if (!written.contains(v)) {
            unwritten.push_back(v);
            continue;
        }
        const qint64 id = written.value(v);
        const auto it = nodes.byId.constFind(int32_t(id));
        if (id > INT32_MAX || id < INT32_MIN || it == nodes.byId.constEnd() || !idcheck::isKind(*it, kind, nodes.anchors)) {
            stale.push_back(v);
            continue;
        }
        f.statements << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = %4;")
                            .arg(f.table, f.column, QString::number(id), QString::number(v));
    }
    QStringList notes;
    if (!unwritten.empty())
        notes << QStringLiteral("hodnoty ") + joined(unwritten) + QStringLiteral(" nemajú v ") + QLatin1String(w.source) +
                     QStringLiteral(" zapísaný uzol (") + QLatin1String(w.written) + QStringLiteral(" riadku s ") +
                     QLatin1String(w.key) + QStringLiteral(" rovnakej hodnoty)");
    if (!stale.empty())
        notes << QStringLiteral("hodnotám ") + joined(stale) + QStringLiteral(" zapísal ") + QLatin1String(w.source) + '.' +
                     QLatin1String(w.written) + QStringLiteral(" uzol, ktorý v tejto BKD nie je ") + kind.noun +
                     QStringLiteral("; spustite ") + kind.filledBy + QStringLiteral(" na tejto databáze");
    f.note = notes.join(QStringLiteral("; "));
}

// The nodes of step 2 of a new BKD as this BKD has them: the identifier each got, found by its
// caption under its parent (a node without a caption: by its place among its siblings of its
// type), keyed by the identifier a fresh PREVODY names it by.
struct HandNodes {
    QHash<qint64, int32_t> found;     // fresh identifier -> identifier in the BKD
    QHash<qint64, QString> missing;   // fresh identifier -> the node's path, not in the BKD
    QSet<qint64> actual;              // the identifiers found

    explicit HandNodes(const Nodes& nodes) {
        QHash<int, int32_t> id;
        QHash<int, QString> path;
        for (const handentered::Node& n : handentered::all()) {
            const int32_t owner = n.object ? nodes.anchors.value(n.object) : id.value(n.parent);
            const QString text = n.caption.isEmpty() ? QString::number(n.type) : n.caption;
            path[n.row] = (n.object ? nodes.caption.value(owner) : path.value(n.parent)) + QStringLiteral(" / ") + text;
            int32_t at = 0;
            if (owner != 0 && !n.caption.isEmpty()) {
                at = nodes.child(owner, n.type, n.caption);
            } else if (owner != 0) {
                // The k-th sibling of its type, as the table enters them.
                int place = 0;
                for (const handentered::Node& m : handentered::all()) {
                    if (m.row == n.row) break;
                    if (m.object == n.object && m.parent == n.parent && m.type == n.type) ++place;
                }
                std::vector<int32_t> siblings;
                for (const idcheck::Node& c : nodes.byId)
                    if (c.owner == owner && c.type == n.type) siblings.push_back(c.id);
                std::sort(siblings.begin(), siblings.end());
                at = size_t(place) < siblings.size() ? siblings[size_t(place)] : 0;
            }
            id[n.row] = at;
            if (at == 0) {
                missing.insert(handentered::freshId(n), path.value(n.row));
            } else {
                found.insert(handentered::freshId(n), at);
                actual.insert(at);
            }
        }
    }
    // A fresh identifier that names no node of step 2 in this BKD: the column still holds the
    // fresh PREVODY's numbers.
    bool stale(qint64 v) const { return (found.contains(v) || missing.contains(v)) && !actual.contains(v); }
};

std::vector<qint64> distinctValues(const Catalogue::Rows& prevody, const QString& table, const QString& column) {
    std::vector<qint64> out;
    for (const auto& row : prevody(QStringLiteral("SELECT DISTINCT ") + column + QStringLiteral(" FROM ") + table +
                                   QStringLiteral(" WHERE ") + column + QStringLiteral(" IS NOT NULL")))
        if (!row.empty() && row[0].toLongLong() != 0) out.push_back(row[0].toLongLong());
    std::sort(out.begin(), out.end());
    return out;
}

// The columns that name nodes of step 2, as PREVODY has them.
std::vector<const refkinds::Reference*> handColumns(const Catalogue::Rows& prevody) {
    std::vector<const refkinds::Reference*> out;
    for (const refkinds::Reference& r : refkinds::all())
        if (refkinds::handEntered(*r.kind) && hasColumn(prevody, r.sourceTable, r.column)) out.push_back(&r);
    return out;
}

// Whether PREVODY still names the nodes of step 2 by the fresh identifiers while this BKD gave
// them others: then every such column is mapped at once (a value may be both the fresh
// identifier of one node and the identifier another got, so one statement per column maps them
// all together).
bool mappingDue(const HandNodes& hand, const Catalogue::Rows& prevody) {
    for (const refkinds::Reference* r : handColumns(prevody))
        for (qint64 v : distinctValues(prevody, r->sourceTable, r->column))
            if (hand.stale(v)) return true;
    return false;
}

// The mapping of one column: one statement for its values whose node got another identifier;
// the values whose node this BKD lacks go into the note.
void mapHandNodes(Finding& f, const HandNodes& hand, const Catalogue::Rows& prevody) {
    QStringList cases, from, lacking;
    for (qint64 v : distinctValues(prevody, f.table, f.column)) {
        if (hand.missing.contains(v)) {
            lacking << QStringLiteral("„") + hand.missing.value(v) + QStringLiteral("“ (") + QString::number(v) + ')';
            continue;
        }
        if (!hand.found.contains(v) || hand.found.value(v) == v) continue;
        cases << QStringLiteral("WHEN ") + QString::number(v) + QStringLiteral(" THEN ") + QString::number(hand.found.value(v));
        from << QString::number(v);
    }
    if (!cases.isEmpty())
        f.statements << QStringLiteral("UPDATE %1 SET %2 = CASE %2 %3 END WHERE %2 IN (%4);")
                            .arg(f.table, f.column, cases.join(' '), from.join(QStringLiteral(", ")));
    if (!lacking.isEmpty())
        f.note = QStringLiteral("v BKD chýbajú uzly kroku 2 nového BKD: ") + lacking.join(QStringLiteral(", "));
}

const refkinds::Kind kPositionRaster{QStringLiteral("raster cien pozícií"), {89}, 0, {}, {}};
const refkinds::Kind kSashSubgroup{QStringLiteral("podskupina krídel"), {22}, 29, {},
                                   QStringLiteral("import „Importuj skupiny krídel“")};
constexpr int kKorekciePozicie = 23;
const QString kPositionSurcharge = QStringLiteral("Príplatok za atypický rozmer");

}  // namespace

std::vector<Finding> check(const Catalogue& bkd, const Catalogue::Rows& prevody) {
    const Nodes nodes(bkd);
    std::vector<Finding> out;
    const HandNodes hand(nodes);
    const bool mapHand = mappingDue(hand, prevody);
    // The columns of the table of reference kinds: the nodes of step 2 under their identifiers in
    // this BKD, the nodes an import wrote back, filled by a later import, or by nobody the table
    // can name.
    for (const refkinds::Reference& r : refkinds::all()) {
        if (!hasColumn(prevody, r.sourceTable, r.column)) continue;
        Finding f{r.sourceTable, r.column, r.kind->noun, {}, {}, {}};
        if (mapHand && refkinds::handEntered(*r.kind)) {
            mapHandNodes(f, hand, prevody);
            if (!f.statements.isEmpty() || !f.note.isEmpty()) {
                out.push_back(f);
                continue;
            }
        }
        const std::vector<qint64> wrong = wrongValues(nodes, prevody, r.sourceTable, r.column, *r.kind);
        if (wrong.empty()) continue;
        if (const WriteBack* w = writeBackOf(r.sourceTable, r.column))
            fillFromWriteBack(f, *w, wrong, nodes, prevody, *r.kind);
        else if (!r.kind->filledBy.isEmpty() && r.kind->filledBy.startsWith(QLatin1String("import")))
            f.filledBy = r.kind->filledBy;
        else
            f.note = QStringLiteral("hodnoty ") + joined(wrong) + QStringLiteral(" nemenujú ") + r.kind->noun +
                     QStringLiteral("; ktorý uzol má stĺpec menovať, sa z BKD určiť nedá, doplňte ho ručne");
        out.push_back(f);
    }
    // The raster node of the position prices: the raster under "Korekcie pozície / Príplatok za
    // atypický rozmer", entered by hand in step 2.
    if (hasColumn(prevody, QStringLiteral("CEN_POZ_RASTER"), QStringLiteral("ID_RASTER"))) {
        const std::vector<qint64> wrong =
            wrongValues(nodes, prevody, QStringLiteral("CEN_POZ_RASTER"), QStringLiteral("ID_RASTER"), kPositionRaster);
        std::vector<qint64> all = wrong;
        for (const auto& row : prevody(QStringLiteral("SELECT COUNT(*) FROM CEN_POZ_RASTER WHERE ID_RASTER = 0 OR ID_RASTER IS NULL")))
            if (!row.empty() && row[0].toLongLong() > 0) all.insert(all.begin(), 0);
        if (!all.empty()) {
            Finding f{QStringLiteral("CEN_POZ_RASTER"), QStringLiteral("ID_RASTER"), kPositionRaster.noun, {}, {}, {}};
            const int32_t surcharge = nodes.child(nodes.anchors.value(kKorekciePozicie), 16, kPositionSurcharge);
            const int32_t raster = nodes.child(surcharge, 89);
            if (raster == 0) {
                f.note = QStringLiteral("v BKD chýba uzol „Korekcie pozície / ") + kPositionSurcharge +
                         QStringLiteral("“ s rastrom (typ 89), krok 2 nového BKD");
            } else {
                for (qint64 v : all)
                    f.statements << QStringLiteral("UPDATE CEN_POZ_RASTER SET ID_RASTER = ") + QString::number(raster) +
                                        (v == 0 ? QStringLiteral(" WHERE ID_RASTER = 0 OR ID_RASTER IS NULL;")
                                                : QStringLiteral(" WHERE ID_RASTER = ") + QString::number(v) + ';');
            }
            out.push_back(f);
        }
    }
    // The subgroups of the sash types: KRIDLA2.C_SKUPINY holds the PORADIE of its KRIDLA1 row
    // until the subgroup of that name exists under object 29.
    if (hasColumn(prevody, QStringLiteral("KRIDLA2"), QStringLiteral("C_SKUPINY")) &&
        hasColumn(prevody, QStringLiteral("KRIDLA1"), QStringLiteral("PORADIE"))) {
        const std::vector<qint64> wrong =
            wrongValues(nodes, prevody, QStringLiteral("KRIDLA2"), QStringLiteral("C_SKUPINY"), kSashSubgroup);
        if (!wrong.empty()) {
            Finding f{QStringLiteral("KRIDLA2"), QStringLiteral("C_SKUPINY"), kSashSubgroup.noun, {}, {}, {}};
            QHash<qint64, QString> names;
            for (const auto& row : prevody(QStringLiteral("SELECT PORADIE, NAZOV FROM KRIDLA1")))
                if (row.size() >= 2 && !names.contains(row[0].toLongLong()))
                    names.insert(row[0].toLongLong(), row[1].toString().trimmed());
            const int32_t owner = nodes.anchors.value(kSashSubgroup.ownerObject);
            QStringList unnamed;
            for (qint64 v : wrong) {
                const int32_t id = names.contains(v) ? nodes.child(owner, 22, names.value(v)) : 0;
                if (id != 0)
                    f.statements << QStringLiteral("UPDATE KRIDLA2 SET C_SKUPINY = ") + QString::number(id) +
                                        QStringLiteral(" WHERE C_SKUPINY = ") + QString::number(v) + ';';
                else
                    unnamed << QString::number(v);
            }
            if (f.statements.isEmpty())
                f.filledBy = kSashSubgroup.filledBy;
            else if (!unnamed.isEmpty())
                f.note = QStringLiteral("hodnoty ") + unnamed.join(QStringLiteral(", ")) +
                         QStringLiteral(" nemajú v BKD podskupinu s názvom riadku KRIDLA1");
            out.push_back(f);
        }
    }
    return out;
}

QString report(const std::vector<Finding>& findings, const QString& bkdName) {
    QString out;
    for (const Finding& f : findings) {
        out += QStringLiteral("-- ") + f.table + '.' + f.column + QStringLiteral(" (") + f.noun + QStringLiteral("): ");
        if (!f.filledBy.isEmpty())
            out += QStringLiteral("doplní ") + f.filledBy + '\n';
        else if (!f.statements.isEmpty())
            out += QStringLiteral("CONECT PREVODY, identifikátory z ") + bkdName + '\n';
        else
            out += f.note + '\n';
        for (const QString& s : f.statements) out += s + '\n';
        if (!f.statements.isEmpty() && !f.note.isEmpty()) out += QStringLiteral("-- ") + f.note + '\n';
    }
    return out;
}

}  // namespace prevodycheck
