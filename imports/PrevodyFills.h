#pragma once
// The fills the check of PREVODY finds for the columns a new database's walk-through fills: the
// nodes an import wrote back into PREVODY, and the nodes of step 2 under the identifiers this
// BKD gave them.
#include "imports/PrevodyCheck.h"
#include "imports/PrevodyNodes.h"

#include <QHash>
#include <QSet>

namespace prevodycheck {

// A column that holds the source's own number until an import writes the node back: the value
// is the key of a row of the source table, whose written column names the node.
struct WriteBack {
    const char *table, *column, *source, *key, *written;
};
// The write-back that fills the column; nullptr when none does.
const WriteBack* writeBackOf(const QString& table, const QString& column);
// Each wrong value whose node was written back, as a statement; the values without one (or
// whose node is not of the kind in this BKD) in the note; before the import wrote anything, the
// import that fills the column.
void fillFromWriteBack(Finding& f, const WriteBack& w, const std::vector<qint64>& wrong, const Nodes& nodes,
                       const Catalogue::Rows& prevody, const refkinds::Kind& kind);

// The nodes of step 2 (imports/HandEnteredNodes) as this BKD has them, found by caption under
// their parent (a node without a caption by its place among its siblings of its type), and
// whether PREVODY still names them by the identifiers of a fresh PREVODY.
class HandMapping {
public:
    enum class State {
        None,       // PREVODY names the nodes as this BKD has them
        Due,        // PREVODY still holds the fresh identifiers: map every column that names them
        Undecided,  // the identifiers were only exchanged among nodes of one kind: PREVODY reads
                    // right either way, so whether it was mapped already cannot be told
    };
    HandMapping(const Nodes& nodes, const Catalogue::Rows& prevody);
    State state() const { return state_; }
    // The column's statement (Due) or the statement it would take, as a note (Undecided);
    // nothing when its values need no mapping.
    void fill(Finding& f, const Catalogue::Rows& prevody) const;
    // The path of the node of step 2 the value names in a fresh PREVODY when this BKD lacks it;
    // empty otherwise.
    QString missing(qint64 value) const { return missing_.value(value); }
    // Whether the value is the identifier a fresh PREVODY names a node of step 2 by.
    bool fresh(qint64 value) const { return found_.contains(value) || missing_.contains(value); }

private:
    QString statement(const QString& table, const QString& column, const Catalogue::Rows& prevody) const;
    QHash<qint64, int32_t> found_;    // fresh identifier -> the identifier in this BKD
    QHash<qint64, QString> missing_;  // fresh identifier -> path of a node this BKD lacks
    State state_ = State::None;
};

}  // namespace prevodycheck
