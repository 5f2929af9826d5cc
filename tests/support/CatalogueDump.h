#pragma once
// A BKD catalogue read whole, to compare catalogues written by different roads node by node:
// each node as its type and value, references to other nodes as the path of captions of the node
// they name (so two databases with other identifiers compare equal), children in the order of
// their identifiers. Read from a database file, or from its text export (exportText), which
// keeps a catalogue as expected data independent of the code that wrote it.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class CatalogueDump {
public:
    // The catalogue of a BKD database file.
    explicit CatalogueDump(const QString& path);
    // The catalogue an exportText() holds; throws std::runtime_error on a malformed line.
    static CatalogueDump fromExport(const QString& text);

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

private:
    CatalogueDump() = default;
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

// BKD_DEMO's catalogue as checked in (tests/data/BKD_DEMO.catalogue): the expected data of the
// demo generator and of the imports. Read once per process; throws when the file is missing.
const QString& demoCatalogueText();  // without its comment lines
// The types of the nodes BKD_DEMO carries from its browser session after the imports (types no
// import writes): left out where a catalogue the imports wrote is compared with it.
inline const QSet<int> kDemoBrowserTypes = {134, 141, 48, 150, 142, 148, 39, 124, 129, 144, 38, 51, 52};
const CatalogueDump& demoCatalogue();
QString demoCataloguePath();
