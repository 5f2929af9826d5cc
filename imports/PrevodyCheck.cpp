#include "imports/PrevodyCheck.h"

#include "imports/PrevodyFills.h"
#include "imports/ReferenceKinds.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <stdexcept>

namespace prevodycheck {

namespace {

const refkinds::Kind kPositionRaster{QStringLiteral("raster cien pozícií"), {89}, 0, {}, {}};
const refkinds::Kind kSashSubgroup{QStringLiteral("podskupina krídel"), {22}, 29, {},
                                   QStringLiteral("import „Importuj skupiny krídel“")};
constexpr int kKorekciePozicie = 23;
const QString kPositionSurcharge = QStringLiteral("Príplatok za atypický rozmer");

// Of the values that name no node of the kind, those the kind's conversion table does not convert
// yet (no identifier written back for them); those it converts to a node of another kind go to
// misconverted, those it converts to a node of the kind are left out.
std::vector<qint64> unconverted(const std::vector<qint64>& values, const Nodes& nodes, const Catalogue::Rows& prevody,
                                const refkinds::Kind& kind, std::vector<qint64>& misconverted) {
    const refkinds::Kind::Conversion& c = kind.conversion;
    QHash<qint64, qint64> to;
    for (const auto& row : prevody(QStringLiteral("SELECT ") + c.key + QStringLiteral(", MIN(") + c.id +
                                   QStringLiteral(") FROM ") + c.table + QStringLiteral(" WHERE ") + c.id +
                                   QStringLiteral(" IS NOT NULL AND ") + c.id + QStringLiteral(" <> 0 GROUP BY ") + c.key))
        if (row.size() == 2) to.insert(row[0].toLongLong(), row[1].toLongLong());
    std::vector<qint64> out;
    for (qint64 v : values) {
        const auto it = to.constFind(v);
        if (it == to.constEnd())
            out.push_back(v);
        else if (!nodes.names(*it, kind))
            misconverted.push_back(v);
    }
    return out;
}

}  // namespace

std::vector<Finding> check(const Catalogue& bkd, const Catalogue::Rows& prevody) {
    const Nodes nodes(bkd);
    std::vector<Finding> out;
    const HandMapping hand(nodes, prevody);
    // The columns of the table of reference kinds: the nodes of step 2 under their identifiers in
    // this BKD, the nodes an import wrote back, filled by a later import, or by nobody the table
    // can name.
    for (const refkinds::Reference& r : refkinds::all()) {
        if (!hasColumn(prevody, r.sourceTable, r.column)) continue;
        Finding f{r.sourceTable, r.column, r.kind->noun, {}, {}, {}};
        std::vector<qint64> wrong = wrongValues(nodes, prevody, r.sourceTable, r.column, *r.kind);
        if (refkinds::handEntered(*r.kind)) {
            hand.fill(f, prevody);
            if (!f.note.isEmpty() || !f.statements.isEmpty()) {
                // The values the mapping does not cover, as below.
                std::erase_if(wrong, [&hand](qint64 v) { return hand.fresh(v); });
                if (!wrong.empty() && f.note.isEmpty())
                    f.note = QStringLiteral("hodnoty ") + joined(wrong) + QStringLiteral(" nemenujú ") + r.kind->noun +
                             QStringLiteral("; doplňte ich ručne");
                out.push_back(f);
                continue;
            }
        }
        const WriteBack* w = writeBackOf(r.sourceTable, r.column);
        // A column the imports convert as they read it holds the source's numbers: what counts is
        // what each converts to once the import of its kind has written its identifiers back.
        std::vector<qint64> misconverted;
        if (!w && !r.kind->conversion.table.isEmpty() && hasColumn(prevody, r.kind->conversion.table, r.kind->conversion.id))
            wrong = unconverted(wrong, nodes, prevody, *r.kind, misconverted);
        if (wrong.empty() && misconverted.empty()) continue;
        if (w) {
            fillFromWriteBack(f, *w, wrong, nodes, prevody, *r.kind);
        } else if (!misconverted.empty()) {
            const refkinds::Kind::Conversion& c = r.kind->conversion;
            f.note = QStringLiteral("hodnoty ") + joined(misconverted) + QStringLiteral(" sa cez ") + c.table + '.' +
                     c.id + QStringLiteral(" prevedú na uzly, ktoré nie sú ") + r.kind->noun +
                     QStringLiteral("; spustite ") + r.kind->filledBy + QStringLiteral(" na tejto databáze");
        } else if (!r.kind->filledBy.isEmpty() && r.kind->filledBy.startsWith(QLatin1String("import"))) {
            f.filledBy = r.kind->filledBy;
        } else {
            f.note = QStringLiteral("hodnoty ") + joined(wrong) + QStringLiteral(" nemenujú ") + r.kind->noun +
                     QStringLiteral("; ktorý uzol má stĺpec menovať, sa z BKD určiť nedá, doplňte ho ručne");
            QStringList lacking;
            for (qint64 v : wrong)
                if (!hand.missing(v).isEmpty())
                    lacking << QString::number(v) + QStringLiteral(": „") + hand.missing(v) + QStringLiteral("“");
            if (!lacking.isEmpty())
                f.note += QStringLiteral(" (v BKD chýbajú uzly kroku 2 nového BKD, ") +
                          lacking.join(QStringLiteral(", ")) + ')';
        }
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
