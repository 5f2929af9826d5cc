// Colours: one ordered item under "Farby" per SYS_FARB row, numbered after the colours already
// there, with its RGB child and, where the row has one, its RAL number.
#include "imports/ImportRun.h"
#include "imports/Importy.h"

#include "db/DbError.h"
#include "db/DbQuery.h"
#include "store/Store.h"

#include <cstdint>

namespace {
// A colour component as the unsigned byte it is stored as.
int32_t byteOf(int32_t value) { return int32_t(uint8_t(value)); }
}  // namespace

bool Importy::farby() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import farieb"), &outcome_);
    if (!run.openImp()) return false;
    const AktTabulkyT& t = run.tables();
    OpeningQuery opening(t);
    opening.valueTable(t.HODN_010).valueTable(QStringLiteral("HODN_030")).anchor(76);
    if (!run.open(opening)) return false;
    if (!run.continueWithOrder(QStringLiteral("((a.ID_TYP_PARAM = 2) or (a.ID_TYP_PARAM = 16))"))) return false;
    if (!run.openSource(QStringLiteral("select * from SYS_FARB ORDER BY C_FARBY"))) return false;

    try {
        DbQuery& q = run.source();
        for (q.first(); !q.eof(); q.next()) {
            int32_t item = 0;
            if (!run.ordered(run.anchor(), 16, run.text(QStringLiteral("NAZOV")), 0, &item)) return false;
            if (!run.writeBack(QStringLiteral("SYS_FARB"), QStringLiteral("ID_PARAM"), item,
                               QStringLiteral("C_FARBY=") + QString::number(run.integer(QStringLiteral("C_FARBY")))))
                return false;
            const int32_t red = byteOf(run.integer(QStringLiteral("RED")));
            const int32_t green = byteOf(run.integer(QStringLiteral("GREEN")));
            const int32_t blue = byteOf(run.integer(QStringLiteral("BLUE")));
            if (!run.hodn030(item, 45, red, green, blue, red * 1000000 + green * 1000 + blue)) return false;
            const int32_t ral = run.integer(QStringLiteral("RAL"));
            if (ral > 0 && !run.node(item, 154, ral)) return false;
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}
