#include "imports/Importy.h"

#include "db/Databases.h"

Outcome Importy::told(bool ok) {
    Outcome& o = outcome_;
    o.ok = ok;
    if (ok) {
        // A run that ended well has nothing to explain.
        o.message.clear();
        o.reason.clear();
    } else if (o.message.isEmpty()) {
        // A fault caught below the run (a writer, a query) said nothing but left its text.
        o.because(db_.lastError());
    }
    return o;
}
