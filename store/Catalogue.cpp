/*
 * Holds a whole parameter tree in memory, loaded from database rows or from exported text, and
 * turns it into lines to print, export or compare. Both ways in fill the same hashes of nodes and
 * anchors and then call link(), which builds the child lists and names the unnamed nodes; pathOf()
 * and subtree() depend on that. References become caption paths while the rows are loaded, so
 * later output works on finished text. Hash order is arbitrary, which is why exportText() and
 * comparable() sort what they return.
 */
#include "store/Catalogue.h"

#include <QFile>
#include <QVariant>
#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

constexpr qint64 kFirstId = 100000000;
const QString kMutationSuffix = QStringLiteral("_EN");

// Text and decimal values fail this test, so a field that merely looks like an id is never turned
// into a path.
bool isInteger(const QVariant& v) {
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::ULongLong;
}

// Tabs and line ends inside a field, so that every field and every node stays on its line.
QString escaped(QString s) {
    // The backslash goes first: done later, it would double the backslashes that the other
    // replacements insert, and a tab would come back as a backslash and a "t".
    return s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\t'), QStringLiteral("\\t"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('\r'), QStringLiteral("\\r"));
}
QString unescaped(const QString& s) {
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (s[i] != QLatin1Char('\\') || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const QChar c = s[++i];
        // After a backslash, a character other than t, n or r stands for itself, which turns a
        // doubled backslash back into one.
        out += c == QLatin1Char('t') ? QChar('\t') : c == QLatin1Char('n') ? QChar('\n') : c == QLatin1Char('r') ? QChar('\r') : c;
    }
    return out;
}

}  // namespace

// Types, nodes and value rows are gathered first, because a caption or value is found by going
// from the node to its type, from there to the value table, and then to the row by ID_HODN.
// Captions read from rows precede link(), which fills in only the missing ones.
Catalogue::Catalogue(const Rows& rows, Engine engine) {
    QHash<int, QString> zdroj;  // parameter type -> its value table
    for (const auto& r : rows(QStringLiteral("SELECT p.ID_TYP_PARAM, h.ZDROJ FROM TYP_PARAM p JOIN TYP_HODN h ON "
                                               "h.ID_TYP_HODN = p.ID_TYP_HODN")))
        zdroj.insert(r[0].toInt(), r[1].toString().trimmed());
    QHash<QString, QHash<qint64, std::vector<QVariant>>> values;  // table -> ID_HODN -> fields
    QHash<int32_t, qint64> hodn;
    const QString tableList = engine == Engine::SqlServer
                                  ? QStringLiteral("SELECT TABLE_NAME FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_TYPE = 'BASE TABLE' AND ")
                                  : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND ");
    const QString nameColumn = engine == Engine::SqlServer ? QStringLiteral("TABLE_NAME") : QStringLiteral("name");
    // An escaped underscore matches itself and a bare one any single character: PARAM_ plus two
    // characters, HODN_0 plus two characters, and the latter followed by the mutation suffix, as
    // in HODN_040_EN.
    for (const auto& t : rows(tableList + QStringLiteral("(%2 LIKE 'PARAM\\___' ESCAPE '\\' OR %2 LIKE 'HODN\\_0__' "
                                                         "ESCAPE '\\' OR %2 LIKE 'HODN\\_0__%1' ESCAPE '\\')")
                                              .arg(kMutationSuffix, nameColumn))) {
        const QString table = t[0].toString();
        if (table.startsWith(QStringLiteral("PARAM_"))) {
            // Nodes of all parameter tables share one hash, so an id found in two tables would
            // keep the row read last.
            for (const auto& r : rows(QStringLiteral("SELECT ID_PARAM, ID_MAJ_PARAM, ID_TYP_PARAM, ID_HODN FROM ") + table)) {
                const int32_t id = r[0].toInt();
                nodes_.insert(id, Node{r[1].toInt(), r[2].toInt(), {}, {}, {}, false});
                hodn.insert(id, r[3].toLongLong());
            }
        } else {
            auto& byHodn = values[table];
            // The first column serves as the ID_HODN key and is dropped from the stored fields, so
            // field 0 is the table's second column.
            for (const auto& r : rows(QStringLiteral("SELECT * FROM ") + table))
                byHodn.insert(r[0].toLongLong(), std::vector<QVariant>(r.begin() + 1, r.end()));
        }
    }
    for (const auto& r : rows(QStringLiteral("SELECT ID_PARAM, PARAM FROM OBJEKTY")))
        anchors_.insert(r[0].toInt(), r[1].toInt());

    // Captions: the label, the ordered label or the card's name, in the base tables and in the
    // mutation's; nodes without one are named by their place.
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
        const QString table = zdroj.value(it->type);
        const int field = table == QLatin1String("HODN_040") ? 2 : 0;  // NAZOV of a card
        if (table != QLatin1String("HODN_001") && table != QLatin1String("HODN_010") && table != QLatin1String("HODN_040"))
            continue;
        const auto row = values.value(table).value(hodn.value(it.key()));
        // A missing value row yields an empty vector here; the node then stays unnamed and gets
        // its caption from link().
        if (row.size() > size_t(field)) {
            it->caption = row[size_t(field)].toString();
            it->named = true;
        }
        const auto en = values.value(table + kMutationSuffix).value(hodn.value(it.key()));
        if (en.size() > size_t(field)) it->captionEn = en[size_t(field)].toString();
    }
    link();

    // Values, once every caption is known: references as the path of the node they name.
    auto valueText = [&](const QVariant& v) {
        if (v.isNull()) return QStringLiteral("NULL");
        if (isInteger(v)) {
            const qint64 n = v.toLongLong();
            // The range is checked before the cast, so a large number cannot wrap round to another
            // node's id. An integer below kFirstId stays a plain number even if a node has that
            // id.
            if (n >= kFirstId && n <= INT32_MAX && nodes_.contains(int32_t(n))) return QStringLiteral("→") + pathOf(int32_t(n));
        }
        return v.toString();
    };
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
        const QString table = zdroj.value(it->type);
        const qint64 h = hodn.value(it.key());
        // Without a HODN_ table, or with a type the join did not return, ID_HODN is itself the
        // value and may name a node.
        if (!table.startsWith(QStringLiteral("HODN_"))) {
            it->value = valueText(QVariant(h));
            continue;
        }
        const auto& rows = values[table];
        const auto row = rows.constFind(h);
        if (row == rows.constEnd()) {
            it->value = QStringLiteral("(chýba ") + table + QStringLiteral(")");
            continue;
        }
        QStringList fields;
        for (const QVariant& v : *row) fields << valueText(v);
        it->value = fields.join(',');
    }
}

// Rebuilds a catalogue from the text of exportText(). Blank lines and lines starting with # are
// skipped but still counted, so the number in the error is the line's place in the text.
Catalogue Catalogue::fromExport(const QString& text) {
    Catalogue d;
    int number = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        ++number;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        // Nodes are marked named because the export already carries the captions link() made up;
        // they are kept rather than counted anew.
        if (f[0] == QLatin1String("N") && f.size() == 7)
            d.nodes_.insert(f[1].toInt(), Node{f[2].toInt(), f[3].toInt(), unescaped(f[4]), unescaped(f[5]), unescaped(f[6]), true});
        else if (f[0] == QLatin1String("A") && f.size() == 3)
            d.anchors_.insert(f[1].toInt(), f[2].toInt());
        else
            throw std::runtime_error("catalogue export, line " + std::to_string(number) + ": " + line.toStdString());
    }
    d.link();
    return d;
}

void Catalogue::link() {
    children_.clear();
    for (auto it = nodes_.cbegin(); it != nodes_.cend(); ++it) children_[it->owner].push_back(it.key());
    // Sorting by id makes the place numbers below, and the order in subtree(), independent of hash
    // order.
    for (auto& list : children_) std::sort(list.begin(), list.end());
    // A node without a caption of its own is named by its type and its place among its siblings.
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
        if (it->named) continue;
        int place = 0;
        for (int32_t sibling : children_.value(it->owner)) {
            // Named siblings of the same type count too: with siblings 5, 6 and 9 of types 3, 4
            // and 3, an unnamed node 9 becomes "3#2".
            if (nodes_.value(sibling).type == it->type) ++place;
            if (sibling == it.key()) break;
        }
        it->caption = QString::number(it->type) + '#' + QString::number(place);
    }
}

QString Catalogue::pathOf(int32_t id) const {
    QStringList parts;
    // The path ends at an owner that is not a loaded node. The limit of 64 parts ends it when
    // owners form a loop.
    for (int32_t at = id; nodes_.contains(at) && parts.size() < 64; at = nodes_.value(at).owner)
        parts.prepend(nodes_.value(at).caption);
    return parts.join(QStringLiteral(" / "));
}

QString Catalogue::line(int32_t id) const {
    const Node n = nodes_.value(id);
    return QString::number(n.type) + QStringLiteral(": ") + n.value;
}

QStringList Catalogue::subtree(int32_t root, const QSet<int>& leaveOut) const {
    QStringList out;
    if (!nodes_.contains(root)) return out;
    struct At {
        int32_t id;
        int depth;
    };
    // Pre-order with an explicit stack: children are pushed in reverse, so the lowest id is popped
    // first and its whole branch is printed before the next sibling. A left-out type drops its
    // entire branch, but the root is printed whatever its type.
    std::vector<At> stack{{root, 0}};
    while (!stack.empty()) {
        const At at = stack.back();
        stack.pop_back();
        out << QString(at.depth * 2, ' ') + line(at.id);
        const auto& kids = children_.value(at.id);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (!leaveOut.contains(nodes_.value(*it).type)) stack.push_back({*it, at.depth + 1});
    }
    return out;
}

QStringList Catalogue::object(int number, const QSet<int>& leaveOut) const {
    // An unknown number gives id 0, and the result is empty when no node has that id.
    return subtree(anchors_.value(number), leaveOut);
}

QString Catalogue::exportText() const {
    QString out;
    const std::map<int32_t, Node> byId(nodes_.keyValueBegin(), nodes_.keyValueEnd());
    for (const auto& [id, n] : byId)
        out += QStringLiteral("N\t%1\t%2\t%3\t%4\t%5\t%6\n")
                   .arg(id)
                   .arg(n.owner)
                   .arg(n.type)
                   .arg(escaped(n.caption), escaped(n.captionEn), escaped(n.value));
    // The three texts above go into one arg() call so that a "%5" inside a caption is not taken
    // for a placeholder.
    const std::map<int, int32_t> objects(anchors_.keyValueBegin(), anchors_.keyValueEnd());
    for (const auto& [number, param] : objects) out += QStringLiteral("A\t%1\t%2\n").arg(number).arg(param);
    return out;
}

std::vector<Catalogue::NodeInfo> Catalogue::nodes() const {
    std::vector<NodeInfo> out;
    out.reserve(size_t(nodes_.size()));
    for (auto it = nodes_.cbegin(); it != nodes_.cend(); ++it) out.push_back({it.key(), it->owner, it->type, it->caption});
    return out;
}

// Nodes are described by path, type and value instead of their own ids, so equal trees match even
// where their ids differ. An anchor whose node is not loaded falls back to the bare number.
QStringList Catalogue::comparable() const {
    QStringList out;
    for (auto it = nodes_.cbegin(); it != nodes_.cend(); ++it) {
        out << pathOf(it.key()) + QStringLiteral(" [") + QString::number(it->type) + QStringLiteral("]: ") + it->value;
    }
    for (auto it = anchors_.cbegin(); it != anchors_.cend(); ++it)
        out << QStringLiteral("objekt ") + QString::number(it.key()) + QStringLiteral(" → ") +
                   (nodes_.contains(it.value()) ? pathOf(it.value()) : QString::number(it.value()));
    std::sort(out.begin(), out.end());
    return out;
}

QStringList catalogueDifferences(const Catalogue& a, const Catalogue& b) {
    const QStringList left = a.comparable();
    const QStringList right = b.comparable();
    // Both sorted: one merge walk, a line given n times on one side and m on the other differs |n - m| times.
    QStringList out;
    // For A, A, B against A, C the first pair cancels out, then "- A", "- B" and "+ C" follow.
    qsizetype i = 0, j = 0;
    while (i < left.size() || j < right.size()) {
        if (j == right.size() || (i < left.size() && left[i] < right[j]))
            out << QStringLiteral("- ") + left[i++];
        else if (i == left.size() || right[j] < left[i])
            out << QStringLiteral("+ ") + right[j++];
        else
            ++i, ++j;
    }
    return out;
}
