#pragma once
// The list of the list chooser: one flat level of captions, each standing for an identifier. The
// database form places it, shows it and drives it through these calls; the window that builds the
// form hands it in (the basic view's caption list, so both lists look and size alike).
#include "base/Interaction.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class QTreeView;

class ChooserList {
public:
    virtual ~ChooserList() = default;

    // The component Zoznam_V; the form takes it as its child.
    virtual QTreeView* view() = 0;
    virtual void setEntries(const QList<ChooserEntry>& entries) = 0;
    virtual void clear() = 0;
    // Focuses, selects and scrolls to the entry; -1 leaves no entry focused, another row outside
    // the list changes nothing.
    virtual void focusRow(int row) = 0;
    // The identifier of the focused entry; nothing when no entry is focused.
    virtual std::optional<int32_t> focusedId() const = 0;
    // Focuses the next entry after the focused one whose caption contains the text, both with
    // their letters a to z upper-cased (no other letter); false when no entry follows that does.
    virtual bool findNext(const QString& text) = 0;
};
