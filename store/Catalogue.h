#pragma once
// A BKD catalogue read whole, to compare catalogues written by different roads node by node:
// each node as its type and value, references to other nodes as the path of captions of the node
// they name (so two databases with other identifiers compare equal), children in the order of
// their identifiers. Read from a database through a row source, or from its text export
// (exportText), which keeps a catalogue as a file independent of the code that wrote it.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <vector>

class Catalogue {
public:
    // The rows of a statement on the BKD, each as its fields; throws (DbError, std::runtime_error)
    // when the database cannot be read.
    using Rows = std::function<std::vector<std::vector<QVariant>>(const QString& sql)>;
    // Where the names of the tables are listed.
    enum class Engine { Embedded, SqlServer };

    // The catalogue of a BKD read through the rows.
    Catalogue(const Rows& rows, Engine engine);
    // The catalogue an exportText() holds; throws std::runtime_error on a malformed line.
    static Catalogue fromExport(const QString& text);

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

    // Every node, in the order of its identifier, as "N" identifier, owner, type, caption, the
    // caption in the language mutation, value (references as the path of the node they name);
    // then every object of OBJEKTY as "A" number, anchor. Fields are separated by tabs.
    QString exportText() const;

    // A node as the checks read it: its identifier, owner, type and caption in the base language.
    struct NodeInfo {
        int32_t id = 0, owner = 0;
        int type = 0;
        QString caption;
    };
    // Every node, in no particular order.
    std::vector<NodeInfo> nodes() const;
    // The anchors of the objects of OBJEKTY, by number.
    const QHash<int, int32_t>& anchors() const { return anchors_; }

    // Every node as "path [type]: value" (the path of captions in the base language; the
    // language mutations are no part of the catalogue's structure), and every object as
    // "objekt N → path": what two catalogues are compared by, identifiers left out. Sorted; a
    // path given twice keeps each.
    QStringList comparable() const;

protected:
    Catalogue() = default;

private:
    struct Node {
        int32_t owner = 0;
        int type = 0;
        QString caption, captionEn, value;
        bool named = false;  // caption from a label or a card, not from the place
    };
    void link();

    QHash<int32_t, Node> nodes_;
    QHash<int32_t, std::vector<int32_t>> children_;  // by identifier
    QHash<int, int32_t> anchors_;
};

// What two catalogues differ by: the lines of comparable() only one of them has, "- " for those
// of the first and "+ " for those of the second, in the order of the lines.
QStringList catalogueDifferences(const Catalogue& a, const Catalogue& b);
