#include "imports/Importy.h"

#include "db/Databases.h"
#include "imports/ImportRun.h"

Outcome Importy::told(bool ok) {
    Outcome& o = outcome_;
    o.ok = ok;
    if (ok) {
        // A run that ended well has nothing to explain.
        o.message.clear();
        o.reason.clear();
    } else if (o.message.isEmpty()) {
        // A fault caught below the run (a writer, a query) said nothing but left its text; a
        // source table that is missing is named as such.
        const QString missing = ImportRun::missingTable(db_.lastError());
        if (!missing.isEmpty())
            o.message = missing;
        else
            o.because(db_.lastError());
    }
    return o;
}
