/*
 * Carries out the batch start: it opens the system database, finds the database name of the
 * configured BKD and runs the backup row of the function table. Other modes return success before
 * anything is opened.
 */
#include "session/Davka.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "base/Trim.h"
#include "session/FunctionTable.h"

Outcome Davkove_Spracovanie(AppModeT mode, Databases& db, Zalohy& zalohy) {
    if (!appmode::isBatchBackup(mode)) return Outcome::success();
    ModuleSettings& s = db.settings();
    db.OpenBDS(s.BDS, mode);
    const QString unread = QStringLiteral("Zoznam BKD databáz sa nepodarilo načítať.");
    db.clearLastError();
    if (!db.Query(51, QStringLiteral("SELECT * FROM BKDS ORDER BY ID_BKD"))) return Outcome::failure(unread, db.lastError());
    try {
        DbQuery& q = db.ADOQuery51;
        // If no row has the configured number, BKD_DATABAZA keeps its earlier value.
        for (q.first(); !q.eof(); q.next())
            if (Hodn_Int(q.field(QStringLiteral("ID_BKD"))) == s.BKD)
                s.BKD_DATABAZA = trimBlanks(q.field(QStringLiteral("DATABAZA")).toString());
    } catch (const DbError& e) {
        return Outcome::failure(unread, e.text());
    }
    FunctionContext context;
    context.zalohy = &zalohy;
    // byKind() gives nullptr for an unknown kind, so this text must change together with the
    // table's.
    return functiontable::run(*functiontable::byKind(QStringLiteral("zaloha-vsetky")), context, db.ui());
}
