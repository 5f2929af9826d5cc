#pragma once
// Where a node's children are read: the databases of the system database (the root level), the
// languages of a database, the table roots of a language and the children of a parameter, each
// straight into the nodes of the level; and the captions of nodes shown without one, read in
// the node's own database and language. The tree model only keeps what this returns.
#include "settings/ModuleSettings.h"
#include "browser/core/TreeNode.h"

#include <QObject>
#include <QString>
#include <vector>

class Databases;
class ParameterStore;

class ChildReader : public QObject {
    Q_OBJECT

public:
    ChildReader(Databases& db, ParameterStore& store, ModuleSettings& settings, QObject* parent = nullptr);

    // The root level, the system database opened again in the mode first: one node per BKDS row
    // on slot 51 (kept open there), the configured database's name noted in BKD_DATABAZA. False
    // when the list cannot be read.
    bool readDatabases(AppModeT mode, std::vector<TreeNode>& out);
    // The children of a node of the tree (level 0 and deeper); false when any step failed.
    // Throws what the database layer throws.
    bool readChildren(const TreeNode* node, std::vector<TreeNode>& out);
    // Makes the database and language of the node's level-1 ancestor current.
    bool makeLanguageCurrent(const TreeNode* node);

    // Nazov_Parametra mode 3 of a node (with its parent as the owner), in its own language.
    QString caption(const TreeNode* node);
    // The caption of a node shown without one ("---" for a placeholder or a non-parameter), read
    // without moving the database and language in force.
    void initCaption(TreeNode* node);
    // The same for the nodes of one paint: the children of one parent are read together.
    void initCaptions(const std::vector<TreeNode*>& nodes);

signals:
    // A language list was read on slot 52: the property list's note of which database's list
    // it holds is stale.
    void languagesRead();

private:
    bool readLanguages(const TreeNode* node, std::vector<TreeNode>& out);
    bool readTableRoots(std::vector<TreeNode>& out);
    bool readParameters(const TreeNode* node, std::vector<TreeNode>& out);
    void restoreCurrent(uint16_t bkd, uint16_t mutacia);

    Databases& db_;
    ParameterStore& store_;
    ModuleSettings& settings_;
};
