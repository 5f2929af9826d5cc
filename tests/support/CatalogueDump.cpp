#include "tests/support/CatalogueDump.h"

#include "tests/support/SqlFile.h"

#include <algorithm>

namespace {
constexpr qint64 kFirstId = 100000000;
bool isInteger(const QVariant& v) {
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::ULongLong;
}
}  // namespace

CatalogueDump::CatalogueDump(const QString& path) {
    const SqlFile f(path);
    for (const auto& r : f.rows(QStringLiteral("SELECT p.ID_TYP_PARAM, h.ZDROJ FROM TYP_PARAM p JOIN TYP_HODN h ON "
                                               "h.ID_TYP_HODN = p.ID_TYP_HODN")))
        zdroj_.insert(r[0].toInt(), r[1].toString().trimmed());
    for (const auto& t : f.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND (name LIKE "
                                               "'PARAM\\___' ESCAPE '\\' OR name LIKE 'HODN\\_0__' ESCAPE '\\')"))) {
        const QString table = t[0].toString();
        if (table.startsWith(QStringLiteral("PARAM_"))) {
            for (const auto& r : f.rows(QStringLiteral("SELECT ID_PARAM, ID_MAJ_PARAM, ID_TYP_PARAM, ID_HODN FROM ") + table)) {
                const int32_t id = r[0].toInt();
                nodes_.insert(id, Node{r[1].toInt(), r[2].toInt(), r[3].toLongLong()});
                children_[r[1].toInt()].push_back(id);
            }
        } else {
            auto& rows = values_[table];
            for (const auto& r : f.rows(QStringLiteral("SELECT * FROM ") + table))
                rows.insert(r[0].toLongLong(), std::vector<QVariant>(r.begin() + 1, r.end()));
        }
    }
    for (auto& list : children_) std::sort(list.begin(), list.end());
    for (const auto& r : f.rows(QStringLiteral("SELECT ID_PARAM, PARAM FROM OBJEKTY")))
        anchors_.insert(r[0].toInt(), r[1].toInt());
}

QString CatalogueDump::caption(int32_t id) const {
    const Node n = nodes_.value(id);
    const QString table = zdroj_.value(n.type);
    const auto row = values_.value(table).value(n.hodn);
    if (!row.empty() && (table == QLatin1String("HODN_001") || table == QLatin1String("HODN_010")))
        return row[0].toString();
    if (!row.empty() && table == QLatin1String("HODN_040")) return row[2].toString();  // NAZOV
    int place = 0;
    for (int32_t sibling : children_.value(n.owner)) {
        if (nodes_.value(sibling).type == n.type) ++place;
        if (sibling == id) break;
    }
    return QString::number(n.type) + '#' + QString::number(place);
}

QString CatalogueDump::pathOf(int32_t id) const {
    QStringList parts;
    for (int32_t at = id; nodes_.contains(at) && parts.size() < 64; at = nodes_.value(at).owner) parts.prepend(caption(at));
    return parts.join(QStringLiteral(" / "));
}

QString CatalogueDump::valueText(const QVariant& v) const {
    if (v.isNull()) return QStringLiteral("NULL");
    if (isInteger(v)) {
        const qint64 n = v.toLongLong();
        if (n >= kFirstId && n <= INT32_MAX && nodes_.contains(int32_t(n))) return QStringLiteral("→") + pathOf(int32_t(n));
    }
    return v.toString();
}

QString CatalogueDump::line(int32_t id) const {
    const Node n = nodes_.value(id);
    const QString table = zdroj_.value(n.type);
    QString out = QString::number(n.type) + QStringLiteral(": ");
    if (!table.startsWith(QStringLiteral("HODN_"))) return out + valueText(QVariant(n.hodn));
    QStringList fields;
    const auto& rows = values_.value(table);
    const auto row = rows.constFind(n.hodn);
    if (row == rows.constEnd()) return out + QStringLiteral("(chýba ") + table + QStringLiteral(")");
    for (const QVariant& v : *row) fields << valueText(v);
    return out + fields.join(',');
}

void CatalogueDump::walk(int32_t id, int depth, const QSet<int>& leaveOut, QStringList& out) const {
    out << QString(depth * 2, ' ') + line(id);
    for (int32_t child : children_.value(id))
        if (!leaveOut.contains(nodes_.value(child).type)) walk(child, depth + 1, leaveOut, out);
}

QStringList CatalogueDump::subtree(int32_t root, const QSet<int>& leaveOut) const {
    QStringList out;
    if (nodes_.contains(root)) walk(root, 0, leaveOut, out);
    return out;
}

QStringList CatalogueDump::object(int number, const QSet<int>& leaveOut) const {
    return subtree(anchors_.value(number), leaveOut);
}
