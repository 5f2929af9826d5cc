#pragma once
// The browser's history of commands: texts oldest first and a position in them (or none). It
// lives only in memory.
#include <QString>
#include <QStringList>

class CommandHistory {
public:
    static constexpr int none = -1;

    // Remembers a command unless it equals the last one; the position moves to the last entry.
    void add(const QString& text);
    void clear();

    bool isEmpty() const { return entries_.isEmpty(); }
    int size() const { return int(entries_.size()); }
    int lastIndex() const { return int(entries_.size()) - 1; }
    int position() const { return position_; }
    void setPosition(int position) { position_ = position; }
    QString at(int index) const { return entries_.value(index); }
    const QStringList& entries() const { return entries_; }

private:
    QStringList entries_;
    int position_ = none;
};
