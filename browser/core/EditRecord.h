#pragma once
// How one row of the property list is written back: the update's head and condition (the value
// goes between them), the chooser kind, the input kind and, for a row that refers to a stock
// card, the reference mark and the card's identifier. A row without a record has an empty one.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

struct EditRecord {
    bool written = false;  // false: the row has no record
    QString head;          // "update " + table + " set HODN = "
    QString condition;     // " where ID_HODN = " + number
    int32_t chooser = 0;   // 0: the value is typed; else the list it is chosen from
    int32_t input = 0;     // the input kind for typing: 2 whole, 3 text, 4 decimal, 5 yes/no
    int32_t refMark = 0;   // 1: the row refers to a stock card; 0: no reference
    int32_t refId = 0;     // the referenced card (with a reference mark)

    // The record's texts in their order: head, condition, chooser, input and, with a reference
    // mark, the mark and the identifier; nothing for a row without a record.
    QStringList texts() const;
    // Editable: a record whose head and condition are not blank.
    bool editable() const;
    // The record names a card to jump to: a reference mark of 1 and a parameter's identifier.
    bool namesCard() const;
    // A kind as the editing uses it (one byte); -1 outside 0..255, which opens no chooser and
    // asks nothing.
    static int kindByte(int32_t kind) { return kind >= 0 && kind <= 255 ? int(kind) : -1; }
};

using EditRecords = QList<EditRecord>;
