/*
 * Appends commands to a list; only a direct repeat is skipped, so A, B, A gives three entries.
 */
#include "sqlbrowser/CommandHistory.h"

void CommandHistory::add(const QString& text) {
    if (entries_.isEmpty() || entries_.last() != text) entries_.append(text);
    position_ = lastIndex();
}

void CommandHistory::clear() {
    entries_.clear();
    position_ = none;
}
