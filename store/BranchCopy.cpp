// Copying nodes and branches: every copy gets new identifiers and a new value row written by the
// writer of its value table; references keep their target. The source is read on slot 12, and a
// copy ends whole in an operation scope on the connection of slot 13.
#include <unordered_set>
#include <vector>

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "db/OperationScope.h"
#include "base/Trim.h"
#include "store/BranchOperations.h"
#include "store/BranchWalk.h"
#include "store/ParameterStore.h"
#include "store/StoreSql.h"
#include "store/TableRules.h"
#include "store/ValueWriters.h"

using storesql::num;

namespace {
// A decimal field read at full precision, so that a copy keeps the number it copies.
double number(const DbQuery& q, const char* column) {
    // NULL counts as 0, but text that is no number throws, so that a copy never stores 0 in place
    // of an unreadable value.
    const QVariant v = q.field(QLatin1String(column));
    if (v.isNull() || !v.isValid()) return 0.0;
    bool ok = false;
    const double x = v.toDouble(&ok);
    if (!ok) throw ConversionError(QStringLiteral("Hodnota nie je číslo: ") + v.toString());
    return x;
}
int32_t integer(const DbQuery& q, const char* column) { return Hodn_Int(q.field(QLatin1String(column))); }
// Trimmed here, because the table name read this way is compared by its prefix and put into SQL.
QString text(const DbQuery& q, const char* column) {
    return trimBlanks(storesql::fieldText(q, QLatin1String(column)));
}
}  // namespace

Outcome BranchOperations::Kopiruj_Parameter(const QString& zdrojTabulka, int32_t zdrojId, int32_t cielMaj,
                                            int32_t& noveId) {
    db_.clearLastError();
    try {
        DbConnection* target = db_.ADOQuery13.connection();
        if (!target) return Outcome::failure();
        OperationScope scope(*target);
        int32_t created = 0;
        if (!copyParameter(zdrojTabulka, zdrojId, cielMaj, created) || !scope.commit()) return ended(false);
        noveId = created;
        return Outcome::success();
    } catch (const DbError& e) {
        return failed(e);
    }
}

bool BranchOperations::copyParameter(const QString& zdrojTabulka, int32_t zdrojId, int32_t cielMaj,
                                     int32_t& noveId) {
    const AktTabulkyT& tab = store_.AktTabulky;
    const QString sid = num(zdrojId);
    try {
        const QString sql =
            QStringLiteral("select c.ZDROJ, a.ID_TYP_PARAM, a.ID_HODN, 1 as ID from ") + zdrojTabulka +
            QStringLiteral(" a, ") + tab.TYP_PARAM + QStringLiteral(" b,") + tab.TYP_HODN +
            QStringLiteral(" c  WHERE (a.ID_PARAM = ") + sid +
            QStringLiteral(") and (a.ID_TYP_PARAM = b.ID_TYP_PARAM) and (b.ID_TYP_HODN = c.ID_TYP_HODN)") +
            QStringLiteral(" union select 'a' as ZDROJ, ID_TYP_PARAM, ID_HODN, 2 as ID from ") +
            zdrojTabulka + QStringLiteral(" WHERE (ID_PARAM = ") + sid + QStringLiteral(") order by ID");
        if (!db_.Query(12, sql)) return false;
        DbQuery& q = db_.ADOQuery12;
        if (q.isEmpty()) return true;
        const QString zdroj = text(q, "ZDROJ");
        const int32_t h = integer(q, "ID_HODN");
        const bool typHodnNajdeny = integer(q, "ID") == 1;

        NodeSpec n;
        n.table = Tabulka_Parametra(cielMaj);
        n.type = text(q, "ID_TYP_PARAM");
        n.owner = cielMaj;
        if (n.table.isEmpty()) return false;
        NodeIds ids;
        auto done = [&](bool ok) {
            if (ok) noveId = ids.idParam;
            return ok;
        };

        if (!typHodnNajdeny || h < 1 || zdroj.isEmpty())
            return done(writers_.Napln_Parameter_Hodn(n, h, &ids));
        if (!zdroj.startsWith(QLatin1String("HODN_"))) return true;  // no value table: nothing to copy
        if (!tables::isPlainTableName(zdroj)) return false;
        if (!db_.Query(12, QStringLiteral("select * from ") + zdroj + QStringLiteral(" WHERE (ID_HODN = ") +
                               num(h) + ')'))
            return false;
        if (q.isEmpty()) return true;
        // The table's number must read as a whole number; HODN_ABC is a fault, not a table to skip.
        const std::optional<int> cislo = tables::valueTableNumber(zdroj);
        if (!cislo) return false;

        switch (*cislo) {
            case 1: return done(writers_.Napln_Parameter_HODN_001(n, text(q, "HODN"), &ids));
            case 2: return done(writers_.Napln_Parameter_HODN_002(n, number(q, "HODN"), &ids));
            case 4: return done(writers_.Napln_Parameter_HODN_004(n, number(q, "HODN"), &ids));
            case 10: return done(writers_.Napln_Parameter_HODN_010(n, text(q, "HODN1"), 0, &ids));
            case 11:
                return done(
                    writers_.Napln_Parameter_HODN_011(n, integer(q, "HODN1"), integer(q, "HODN2"), &ids));
            case 12:
                return done(
                    writers_.Napln_Parameter_HODN_012(n, number(q, "HODN1"), number(q, "HODN2"), &ids));
            case 13:
                return done(
                    writers_.Napln_Parameter_HODN_013(n, integer(q, "HODN1"), number(q, "HODN2"), &ids));
            case 20:
                return done(writers_.Napln_Parameter_HODN_020(n, number(q, "HODN1"), number(q, "HODN2"),
                                                              number(q, "HODN3"), &ids));
            case 21:
                return done(writers_.Napln_Parameter_HODN_021(n, integer(q, "HODN1"), integer(q, "HODN2"),
                                                              integer(q, "HODN3"), &ids));
            case 30:
                return done(writers_.Napln_Parameter_HODN_030(n, integer(q, "HODN1"), integer(q, "HODN2"),
                                                              integer(q, "HODN3"), integer(q, "HODN4"),
                                                              &ids));
            case 31:
                return done(writers_.Napln_Parameter_HODN_031(n, number(q, "HODN1"), number(q, "HODN2"),
                                                              number(q, "HODN3"), number(q, "HODN4"), &ids));
            case 32:
                return done(writers_.Napln_Parameter_HODN_032(n, integer(q, "HODN1"), integer(q, "HODN2"),
                                                              number(q, "HODN3"), number(q, "HODN4"), &ids));
            case 40:
                return done(writers_.Napln_Parameter_HODN_040(
                    n, Hodn_Int64(q.field(QStringLiteral("KARTA"))), text(q, "MATER_C"), text(q, "NAZOV"),
                    number(q, "JEDN_CENA"), text(q, "M_J"), uint16_t(integer(q, "DODAVATEL")),
                    uint16_t(integer(q, "ART_SKUP")), &ids));
            default: return true;  // a value table no writer knows: nothing is created
        }
    } catch (const DbError& e) {
        db_.noteError(e);
        return false;
    }
}

Outcome BranchOperations::Kopiruj_Vetvu(int32_t zdrojId, int32_t cielMaj) {
    db_.clearLastError();
    try {
        DbConnection* target = db_.ADOQuery13.connection();
        if (!target) return Outcome::failure();
        // Within one database a target inside the source's own branch would be listed again as
        // a child of the source and copied without end: such a copy is refused.
        if (db_.ADOQuery12.connection() == target && liesInBranch(cielMaj, zdrojId)) return Outcome::failure();
        OperationScope scope(*target);
        return ended(copyBranch(zdrojId, cielMaj) && scope.commit());
    } catch (const DbError& e) {
        return failed(e);
    }
}

// Pre-order, as the recursion this walk replaced: a node's children are listed right after the
// node was copied, and each child's branch is copied before its next sibling, so the new
// identifiers come out in the same order. One frame per node whose children are being copied;
// the depth of the tree costs heap, not stack.
bool BranchOperations::copyBranch(int32_t zdrojId, int32_t cielMaj) {
    struct Frame {
        QString table;  // the source node's table: its children are listed and read there
        std::vector<int32_t> children;
        size_t next = 0;
        int32_t target;  // the copy the children go under
    };
    std::vector<Frame> stack;
    branchwalk::Visits visits(zdrojId);
    auto enter = [&](int32_t source, int32_t target) {
        Frame f{Tabulka_Parametra(source), {}, 0, target};
        if (f.table.isEmpty() || !branchwalk::listChildren(db_, 12, f.table, source, f.children)) return false;
        stack.push_back(std::move(f));
        return true;
    };
    if (!enter(zdrojId, cielMaj)) return false;
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next == f.children.size()) {
            stack.pop_back();
            continue;
        }
        const int32_t dieta = f.children[f.next++];
        visits.enter(dieta);
        int32_t noveId = 0;
        if (!copyParameter(f.table, dieta, f.target, noveId) || noveId == 0) return false;
        if (!enter(dieta, noveId)) return false;  // f may move here
    }
    return true;
}

// Reads on slot 13, so both numbers are looked up in the database being written to.
bool BranchOperations::liesInBranch(int32_t node, int32_t root) {
    // Up the owners from the node; a loop in broken data ends the walk.
    std::unordered_set<int32_t> seen;
    // The walk ends at an owner of 0 or less, or at a number already seen. The root is compared
    // before the query, so a node given as its own root is found without reading anything.
    for (int32_t cur = node; cur > 0 && seen.insert(cur).second;) {
        if (cur == root) return true;
        const QString t = Tabulka_Parametra(cur);
        if (t.isEmpty()) return false;
        // A failed read throws instead of answering false, which Kopiruj_Vetvu would take as leave
        // to copy.
        if (!db_.Query(13, QStringLiteral("select ID_MAJ_PARAM from ") + t + QStringLiteral(" WHERE (ID_PARAM = ") +
                               num(cur) + ')'))
            throw DbError(QStringLiteral("Chyba SQL pri hľadaní záznamu pre ID_PARAM = ") + num(cur));
        DbQuery& q = db_.ADOQuery13;
        if (q.isEmpty()) return false;
        cur = Hodn_Int(q.field(QStringLiteral("ID_MAJ_PARAM")));
    }
    return false;
}
