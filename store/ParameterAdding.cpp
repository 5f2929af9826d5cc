/*
 * Adds nodes under a parameter by hand: a single child, or an article with its card, marker and
 * kind nodes. Both public calls hand a lambda to whole, which opens the operation scope, runs add
 * or addSkeleton inside it and commits only when that returns true. The type text picks the
 * writer, and the parameter table follows from the owner's identifier.
 */
#include "store/ParameterAdding.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/OperationScope.h"

#include "store/StoreTypes.h"
#include "store/TableRules.h"
#include "store/ValueWriters.h"

#include <QStringList>

namespace {
const QStringList kWithoutValue{"68", "89", "119", "126", "134", "135"};
const QStringList kNumber{"30", "127", "148"};

// The node goes into its owner's table: owner 300000012 gives PARAM_03. An idParam or idHodn left
// at 0 is allocated by the writer.
NodeSpec under(int32_t owner, const QString& type, int32_t idParam = 0, int32_t idHodn = 0) {
    NodeSpec n;
    n.table = Tabulka_Parametra(owner);
    n.type = type;
    n.owner = owner;
    n.idParam = idParam;
    n.idHodn = idHodn;
    return n;
}
}  // namespace

// Keep this in step with add: a type accepted here without a branch there would reach its last
// return and go through the HODN_031 writer meant for 115.
bool ParameterAdding::canAdd(const QString& type) {
    return kWithoutValue.contains(type) || kNumber.contains(type) ||
           QStringList{"16", "22", "144", "128", "115"}.contains(type);
}

template <class F>
bool ParameterAdding::whole(F&& add) {
    // An addition ends whole, in one operation scope: on SQL Server that takes the module's write
    // lock before the first "largest plus one", so two administrators never take one identifier.
    DbConnection* c = writers_.db().ADOQuery13.connection();
    if (!c) return false;
    try {
        OperationScope scope(*c);
        // commit is reached only after add returned true; otherwise the scope ends uncommitted and
        // the rows already inserted are rolled back.
        return add() && scope.commit();
    } catch (const DbError&) {
        return false;
    }
}

bool ParameterAdding::Pridaj_Parameter(int32_t owner, const QString& type) {
    return whole([&] { return add(owner, type); });
}

bool ParameterAdding::Pridaj_Prof_Kostru(int32_t owner, int kind, int marker) {
    return whole([&] { return addSkeleton(owner, kind, marker); });
}

bool ParameterAdding::add(int32_t owner, const QString& type) {
    if (!canAdd(type)) return false;
    const NodeSpec n = under(owner, type);
    if (n.table.isEmpty()) return false;
    if (kWithoutValue.contains(type)) return writers_.Napln_Parameter_Hodn(n, 0);
    if (kNumber.contains(type)) return writers_.Napln_Parameter_HODN_002(n, 0);
    if (type == QLatin1String("16")) return writers_.Napln_Parameter_HODN_010(n, QStringLiteral("Pridaná položka"), 0);
    if (type == QLatin1String("22")) return writers_.Napln_Parameter_HODN_010(n, QStringLiteral("Pridaná skupina"), 0);
    if (type == QLatin1String("144")) return writers_.Napln_Parameter_HODN_012(n, 0, 0);
    if (type == QLatin1String("128")) return writers_.Napln_Parameter_HODN_020(n, 0, 0, 0);
    return writers_.Napln_Parameter_HODN_031(n, 0, 0, 0, 0);  // 115
}

bool ParameterAdding::addSkeleton(int32_t owner, int kind, int marker) {
    if (Tabulka_Parametra(owner).isEmpty()) return false;
    NodeIds article;
    if (!writers_.Napln_Parameter_HODN_010(under(owner, QStringLiteral("16")), QStringLiteral("Pridaná nová položka"), 0,
                                           &article))
        return false;
    const int32_t a = article.idParam;
    NodeIds card;
    if (!writers_.Napln_Parameter_HODN_011(under(a, QStringLiteral("64"), a + 1), 0, marker, &card)) return false;
    // last is the highest ID_PARAM used so far. With article 100000050 the card is 100000051; a
    // marker takes 100000052 and moves the kind node to 100000053, without one the kind node takes
    // 100000052.
    int32_t last = a + 1;
    if (marker != 0) {
        if (!writers_.Napln_Parameter_Hodn(under(a + 1, QString::number(marker), a + 2), 0)) return false;
        last = a + 2;
    }
    switch (kind) {
    case 1: return writers_.Napln_Parameter_HODN_030(under(a, QStringLiteral("79"), last + 1), 0, 0, 0, 0);
    // Kinds 2 and 3 use the card's writer, so their value row takes the identifier after the
    // card's; the marker node between them uses no ID_HODN. Kind 1 has its own allocated.
    case 2: return writers_.Napln_Parameter_HODN_011(under(a, QStringLiteral("80"), last + 1, card.idHodn + 1), 0, 0);
    case 3: return writers_.Napln_Parameter_HODN_011(under(a, QStringLiteral("81"), last + 1, card.idHodn + 1), 0, 0);
    default: return true;
    }
}
