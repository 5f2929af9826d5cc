#pragma once
// The list chooser's list as a view of the tree's own kind: the tree model holding one flat level
// of entries (an empty caption shown as "---") and the caption column that follows the widest
// caption painted.
#include "dialogs/ChooserList.h"

#include <QTreeView>

class ParameterTreeModel;
struct TreeNode;

class ChooserView : public QTreeView, public ChooserList {
    Q_OBJECT

public:
    explicit ChooserView(QWidget* parent = nullptr);

    QTreeView* view() override { return this; }
    void setEntries(const QList<ChooserEntry>& entries) override;
    void clear() override;
    void focusRow(int row) override;
    std::optional<int32_t> focusedId() const override;
    bool findNext(const QString& text) override;

    void Zoznam_VInitNode(TreeNode* node);
    QString Zoznam_VGetText(TreeNode* node);

private:
    TreeNode* focusedEntry() const;
    void focusEntry(TreeNode* node);

    ParameterTreeModel* zoznam_;  // the entries, one flat level
};
