// The object anchors of the open BKD database: OBJEKTY read into ObjektyBKD.
#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "store/ParameterStore.h"

bool ParameterStore::Nacitaj_Objekty_BKD() {
    if (!db_.Query(13, QStringLiteral("SELECT * FROM OBJEKTY ORDER BY ID_PARAM"))) return false;
    DbQuery& q = db_.ADOQuery13;
    if (q.isEmpty()) return false;
    try {
        for (q.first(); !q.eof(); q.next()) {
            const int32_t cislo = Hodn_Int(q.field(QStringLiteral("ID_PARAM")));
            const int32_t param = Hodn_Int(q.field(QStringLiteral("PARAM")));
            // ID_PARAM is used directly as the array index, so numbers outside 1 to kPocet are
            // skipped. An anchor without a row keeps its earlier value.
            if (cislo >= 1 && cislo <= ObjektyBKDT::kPocet) ObjektyBKD.param[size_t(cislo)] = param;
        }
    } catch (const DbError&) {
        return false;
    }
    // Set only after the last row; a read that breaks off may already have replaced some anchors.
    db_.ObjektyNacitane = true;
    return true;
}
