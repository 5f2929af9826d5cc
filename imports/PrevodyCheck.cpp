#include "imports/PrevodyCheck.h"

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

const refkinds::Kind kPositionRaster{QStringLiteral("raster cien pozícií"), {89}, 0, {}, {}};
const refkinds::Kind kSashSubgroup{QStringLiteral("podskupina krídel"), {22}, 29, {},
                                   QStringLiteral("import „Importuj skupiny krídel“")};
constexpr int kKorekciePozicie = 23;
const QString kPositionSurcharge = QStringLiteral("Príplatok za atypický rozmer");

}  // namespace

std::vector<Finding> check(const Catalogue& bkd, const Catalogue::Rows& prevody) {
    const Nodes nodes(bkd);
    std::vector<Finding> out;
    // The columns of the table of reference kinds: filled by a later import, or by nobody the
    // table can name.
    for (const refkinds::Reference& r : refkinds::all()) {
        if (!hasColumn(prevody, r.sourceTable, r.column)) continue;
        const std::vector<qint64> wrong = wrongValues(nodes, prevody, r.sourceTable, r.column, *r.kind);
        if (wrong.empty()) continue;
        Finding f{r.sourceTable, r.column, r.kind->noun, {}, {}, {}};
        if (!r.kind->filledBy.isEmpty() && r.kind->filledBy.startsWith(QLatin1String("import")))
            f.filledBy = r.kind->filledBy;
        else
            f.note = QStringLiteral("hodnoty ") +
                     [&] {
                         QStringList v;
                         for (qint64 n : wrong) v << QString::number(n);
                         return v.join(QStringLiteral(", "));
                     }() +
                     QStringLiteral(" nemenujú ") + r.kind->noun +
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
