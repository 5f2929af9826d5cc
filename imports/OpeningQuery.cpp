/*
 * Builds one union select that fetches the highest identifiers of the type tables and of chosen
 * value and parameter tables, together with anchors from OBJEKTY. Each added select is numbered
 * and recorded as a piece at the same time, so select n belongs to pieces_[n - 1]. The constructor
 * takes numbers 1 and 2.
 */
#include "imports/OpeningQuery.h"

OpeningQuery::OpeningQuery(const AktTabulkyT& tables) {
    sql_ = QStringLiteral("select MAX(ID_TYP_HODN) as MAX, 1 AS ID from ") + tables.TYP_HODN +
           QStringLiteral(" union select MAX(ID_TYP_PARAM) as MAX, 2 AS ID from ") + tables.TYP_PARAM;
    pieces_.push_back({Kind::ValueType, {}, 0, false});
    pieces_.push_back({Kind::ParamType, {}, 0, false});
}

OpeningQuery& OpeningQuery::add(Piece piece, const QString& text) {
    pieces_.push_back(std::move(piece));
    sql_ += text;
    return *this;
}

OpeningQuery& OpeningQuery::valueTable(const QString& table, const QString& tail) {
    // Taken before add stores the piece, hence the + 1: the first table after the constructor gets
    // 2 + 1 = 3.
    const QString n = QString::number(pieces_.size() + 1);
    return add({Kind::ValueTable, table, 0, false},
               QStringLiteral(" union select MAX(ID_HODN) as MAX, ") + n + QStringLiteral(" AS ID from ") + table +
                   tail);
}

OpeningQuery& OpeningQuery::identifier(const QString& table, const QString& tail) {
    const QString n = QString::number(pieces_.size() + 1);
    return add({Kind::Identifier, table, 0, false},
               QStringLiteral(" union select MAX(ID_PARAM) as MAX, ") + n + QStringLiteral(" AS ID from ") + table +
                   tail);
}

OpeningQuery& OpeningQuery::anchor(int object, bool checked) {
    const QString n = QString::number(pieces_.size() + 1);
    return add({Kind::Anchor, {}, object, checked},
               QStringLiteral(" union select (PARAM) as MAX, ") + n +
                   QStringLiteral(" AS ID from OBJEKTY WHERE (ID_PARAM=") + QString::number(object) + ')');
}

// A union promises no row order, so the sorting is added last, after all selects.
QString OpeningQuery::sql() const { return sql_ + QStringLiteral(" ORDER BY ID"); }
