#include "session/Davka.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "base/Trim.h"

ZalohaVysledok Davkove_Spracovanie(AppModeT mode, Databases& db, Zalohy& zalohy) {
    if (!appmode::isBatchBackup(mode)) return {true, QString(), false};
    ModuleSettings& s = db.settings();
    db.OpenBDS(s.BDS, mode);
    if (!db.Query(51, QStringLiteral("SELECT * FROM BKDS ORDER BY ID_BKD")))
        return {false, QStringLiteral("Zoznam BKD databáz sa nepodarilo načítať."), false};
    try {
        DbQuery& q = db.ADOQuery51;
        for (q.first(); !q.eof(); q.next())
            if (Hodn_Int(q.field(QStringLiteral("ID_BKD"))) == s.BKD)
                s.BKD_DATABAZA = trimBlanks(q.field(QStringLiteral("DATABAZA")).toString());
    } catch (const DbError&) {
        return {false, QStringLiteral("Zoznam BKD databáz sa nepodarilo načítať."), false};
    }
    return zalohy.Zalohuj_Vsetky();
}
