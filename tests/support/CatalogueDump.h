#pragma once
// A BKD database file read whole, to compare catalogues written by different roads node by node:
// each node as its type and value, references to other nodes as the path of captions of the node
// they name (so two databases with other identifiers compare equal), children in the order of
// their identifiers.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

class CatalogueDump {
public:
    explicit CatalogueDump(const QString& path);

    // The node and everything under it, one line per node, indented by depth. Nodes of the
    // types given are left out with their subtrees.
    QStringList subtree(int32_t root, const QSet<int>& leaveOut = {}) const;
    // The same for the node an object of OBJEKTY anchors; empty when it has none.
    QStringList object(int number, const QSet<int>& leaveOut = {}) const;
    int32_t anchor(int number) const { return anchors_.value(number); }
    // The captions from the table's root down to the node: labels, or the type and the place
    // among the siblings of that type ("89#1") for a node without one.
    QString pathOf(int32_t id) const;
    bool exists(int32_t id) const { return nodes_.contains(id); }
    // The node's line without indentation: "type: value".
    QString line(int32_t id) const;

private:
    struct Node {
        int32_t owner = 0;
        int type = 0;
        qint64 hodn = 0;
    };
    QString caption(int32_t id) const;
    QString valueText(const QVariant& v) const;
    void walk(int32_t id, int depth, const QSet<int>& leaveOut, QStringList& out) const;

    QHash<int32_t, Node> nodes_;
    QHash<int32_t, std::vector<int32_t>> children_;  // by identifier
    QHash<int, QString> zdroj_;                        // parameter type -> its value table
    QHash<QString, QHash<qint64, std::vector<QVariant>>> values_;  // table -> ID_HODN -> fields
    QHash<int, int32_t> anchors_;
};
