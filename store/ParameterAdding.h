#pragma once
// The additions the browser offers under a parameter: a single child of one of the types users
// add by hand, with its empty value row, and the small skeleton of a new article. Every insert
// goes through the writers; identifiers are allocated, those after the first of a skeleton are
// consecutive. Each addition runs in one operation scope: it is added whole or not at all.
#include <QString>
#include <cstdint>

class ValueWriters;

class ParameterAdding {
public:
    explicit ParameterAdding(ValueWriters& writers) : writers_(writers) {}

    // Whether a child of the type (decimal text) can be added.
    static bool canAdd(const QString& type);
    // Adds a child of the type under owner; false for a type that cannot be added or a failed
    // insert (nothing stays).
    bool Pridaj_Parameter(int32_t owner, const QString& type);
    // Adds an article skeleton under owner: an ordered label, under it a type-64 card reference
    // (with the marker type 0 or 125, and under it a node of the marker type) and, by kind, a
    // type 79 (1), 80 (2) or 81 (3) node; kind 0 adds nothing more. A failed insert rolls the
    // whole skeleton back.
    bool Pridaj_Prof_Kostru(int32_t owner, int kind, int marker);

private:
    template <class F>
    bool whole(F&& add);
    bool add(int32_t owner, const QString& type);
    bool addSkeleton(int32_t owner, int kind, int marker);

    ValueWriters& writers_;
};
