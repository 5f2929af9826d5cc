#pragma once
// The check of PREVODY against a BKD before the imports: for every column that must name a node
// of the BKD (the table of reference kinds, and the fills of a new database's walk-through), the
// values that name no node of the right kind, and what fills them: the statements, with the
// identifiers found in the BKD by caption, a later import, or the administrator where no caption
// rule says which node. Reads both databases, writes neither.
#include "store/Catalogue.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace prevodycheck {

struct Finding {
    QString table, column;
    QString noun;            // the kind of node the column must name
    QStringList statements;  // the fills, to run on PREVODY
    QString filledBy;        // a later import fills it (no statements)
    QString note;            // why no statement could be given; empty otherwise
    bool advisory = false;   // the note only advises: nothing is known to be missing
    // Something the administrator must fill: statements to run or a note.
    bool missing() const { return filledBy.isEmpty() && !advisory; }
};

// The columns that name no node of their kind in the BKD, in the order of the imports. prevody
// runs a statement on PREVODY (throws when it cannot be read); a table or column PREVODY does not
// have is skipped.
std::vector<Finding> check(const Catalogue& bkd, const Catalogue::Rows& prevody);

// The findings as the command prints them.
QString report(const std::vector<Finding>& findings, const QString& bkdName);

}  // namespace prevodycheck
