#pragma once
// The opening query of an import: the highest value type and parameter type of the database,
// then one maximum per value table the import writes and, for an import that writes under a
// fixed object, that object's anchor. Each piece is one row, numbered by its "ID" column.
#include "store/StoreTypes.h"

#include <QString>
#include <vector>

class OpeningQuery {
public:
    enum class Kind { ValueType, ParamType, ValueTable, Identifier, Anchor };
    struct Piece {
        Kind kind;
        QString table;  // value table or parameter table; empty for the other kinds
        int object = 0;
        bool checkAnchor = true;
    };

    // Rows 1 and 2: the value-type and the parameter-type table in force.
    explicit OpeningQuery(const AktTabulkyT& tables);

    // " union select MAX(ID_HODN) as MAX, n AS ID from " + table + tail. The row becomes the
    // counter of that value table.
    OpeningQuery& valueTable(const QString& table, const QString& tail = QString());
    // " union select MAX(ID_PARAM) as MAX, n AS ID from " + table + tail. The row becomes the
    // identifier counter and the table the table in use.
    OpeningQuery& identifier(const QString& table, const QString& tail = QString());
    // " union select (PARAM) as MAX, n AS ID from OBJEKTY WHERE (ID_PARAM=k)". The row is the
    // anchor; unless told otherwise it must name a node (100000000 or more).
    OpeningQuery& anchor(int object, bool checked = true);

    // The pieces joined, with " ORDER BY ID" at the end.
    QString sql() const;
    const std::vector<Piece>& pieces() const { return pieces_; }

private:
    OpeningQuery& add(Piece piece, const QString& text);

    QString sql_;
    std::vector<Piece> pieces_;
};
