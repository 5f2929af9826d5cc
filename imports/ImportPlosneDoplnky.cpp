// Area accessories: under the group a DOP_PLOS_TYPY row names, one type node per accessory type
// and under it one variant per row, each with an empty price raster whose node is written back
// into DOP_PLOS_TYPY.ID_RASTER for the import of their prices.
#include "imports/ImportRun.h"
#include "imports/Importy.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "store/Store.h"

bool Importy::plosneDoplnky() {
    // The system shows the piece accessories' text for this import too.
    ImportRun run(db_, store_, QStringLiteral("Prebieha import kusových doplnkov"), &outcome_);
    if (!run.openImp()) return false;
    OpeningQuery opening(run.tables());
    opening.valueTable(run.tables().HODN_010);
    if (!run.open(opening)) return false;
    if (!run.openSource(QStringLiteral("select * from DOP_PLOS_TYPY ORDER BY SKUPINA, C_TYP, PORADIE1, PORADIE2")))
        return false;
    const QString key = QStringLiteral("C_PODTYP");
    if (!run.checkSource(QStringLiteral("DOP_PLOS_TYPY"), key, {{QStringLiteral("SKUPINA"), QString(), 0}}))
        return false;

    try {
        DbQuery& q = run.source();
        // Types and variants keep orders of their own: a type goes after its group's types, a
        // variant after its type's variants.
        int32_t group = 0, typ = 0, typeNode = 0, typeOrder = 0, variantOrder = 0;
        for (q.first(); !q.eof(); q.next()) {
            const int32_t skupina = run.integer(QStringLiteral("SKUPINA"));
            if (skupina != group || group == 0) {
                if (!run.ownerGroup(skupina)) return false;
                group = skupina;
                typ = typeNode = typeOrder = variantOrder = 0;
            }
            const int32_t cTyp = run.integer(QStringLiteral("C_TYP"));
            if (typ == 0 || cTyp != typ) {
                run.order = typeOrder;
                if (!run.ordered(group, 16, run.text(QStringLiteral("NAZOV")), 0, &typeNode)) return false;
                typeOrder = run.order;
                const int32_t rozmer = run.integer(QStringLiteral("TYP3ROZM"));
                if (rozmer > 0 && !run.node(typeNode, 140, rozmer)) return false;
                typ = cTyp;
                variantOrder = 0;
            }
            int32_t variant = 0, raster = 0;
            run.order = variantOrder;
            if (!run.ordered(typeNode, 16, run.text(QStringLiteral("FARBA")), 0, &variant)) return false;
            variantOrder = run.order;
            const int32_t kategoria = run.integer(QStringLiteral("KATEGORIA"));
            if (kategoria > 0 && !run.node(variant, 135, kategoria)) return false;
            if (!run.node(variant, 89, 49, 0, &raster)) return false;
            // The key as the source holds it, bound.
            if (!run.writeBack(QStringLiteral("DOP_PLOS_TYPY"), QStringLiteral("ID_RASTER"), raster,
                                   QStringLiteral("C_PODTYP=?"),
                               {q.field(key)}))
                return false;
        }
    } catch (const DbError& e) {
        return run.failed(e);
    }
    return run.finish();
}
