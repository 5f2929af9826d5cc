/*
 * Runs seven numbered bulk adjustments of the parameter tree and the emptying of a whole database.
 * UPRAVAClick picks an adjustment, whose Uprava_Dat method hands the matching adjust method to
 * run, and run wraps it in one operation scope that is committed only when the method returns
 * true. The adjust methods first read their rows into memory with read, then change the tables
 * through exec, writers_ and branches_, so changes made on the way do not alter the list being
 * worked through. Adjustment 5 also depends on rename_, which must be set before run starts.
 * TRUNCClick stands apart, with its own questions and its own scope.
 */
#include "store/Upravy.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "base/Interaction.h"
#include "db/Konverzie.h"
#include "db/OperationScope.h"
#include "base/Trim.h"
#include "store/Store.h"
#include "store/StoreSql.h"
#include "store/TableRules.h"

#include <map>
#include <set>

using storesql::num;

namespace {
const QString kCaption = QStringLiteral("Úpravy");
const QString kP03 = QStringLiteral("PARAM_03");
const QString kP02 = QStringLiteral("PARAM_02");
const QString kDeleteTitle = QStringLiteral("Mazanie databázy");

// The index is the position in the column list given to read, not in the select.
// QVariantList::value gives an invalid variant for a position outside the row instead of failing.
int32_t intAt(const QVariantList& row, int i) { return Hodn_Int(row.value(i)); }
QString textAt(const QVariantList& row, int i) { return trimBlanks(storesql::fieldText(row.value(i))); }
}  // namespace

Upravy::Upravy(Store& store)
    : params_(store.params),
      writers_(store.writers),
      branches_(store.branches),
      db_(store.params.db()),
      ui_(store.params.db().ui()) {}

// Nothing means the statement failed, while an empty Rows means it ran and matched no row; the
// callers fail on the first and simply have no work on the second. Each row holds just the named
// columns, in the order of columns, so {"PROFIL", "ARTIKEL"} puts PROFIL at 0 even if the select
// lists more.
std::optional<Upravy::Rows> Upravy::read(QuerySlot slot, const QString& sql, const QStringList& columns) {
    if (!db_.Query(slot, sql)) return std::nullopt;
    DbQuery& q = *db_.slot(slot);
    Rows rows;
    rows.reserve(size_t(q.recordCount()));
    // The rows are taken off the slot at once: the work on them reuses the slots.
    for (q.first(); !q.eof(); q.next()) {
        QVariantList row;
        for (const QString& c : columns) row << q.field(c);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Runs on slot 13, while the reads here use slots 11 and 12. The params fill the question marks of
// the statement in order.
void Upravy::exec(const QString& statement, const QVariantList& params) {
    db_.Exec(db_.ADOQuery13, statement, params);
}

template <class F>
Outcome Upravy::run(int cislo, F&& body) {
    ui_.progressShow(kCaption, QStringLiteral("Prebieha úprava dát č. ") + num(cislo));
    // The last error is cleared first because it is used as the reason after a failure; an older
    // error would otherwise be reported for this adjustment.
    db_.clearLastError();
    Outcome out;
    // Only a database made current through the tree is adjusted: the connection may still be
    // open on a database that failed its version check. The adjustment, with the copies and
    // deletions it calls, ends whole: whatever fails takes all of it back.
    if (!db_.AktBKD.name.isEmpty() && db_.ADOQuery13.connection()) {
        try {
            OperationScope scope(*db_.ADOQuery13.connection());
            // The commit is reached only when body returned true. On false, or on an exception,
            // the scope ends uncommitted and the changes are taken back.
            out.ok = body() && scope.commit();
        } catch (const DbError& e) {
            out.because(e.text());
        } catch (const std::exception&) {
            out.ok = false;
        }
        // A step that returned false after catching the database's error left its text.
        if (!out.ok) out.because(db_.lastError());
    }
    ui_.progressHide();
    return out;
}

// An outcome without a text opens no dialog but is marked as shown all the same. The same object
// is returned, so callers can end with return show(out).
Outcome& Upravy::show(Outcome& out) {
    if (!out.text().isEmpty()) {
        if (out.ok)
            ui_.message(out.text());
        else
            ui_.failure(out.text());
    }
    out.shown = true;
    return out;
}

Outcome Upravy::UPRAVAClick(int cislo) {
    // Without a database made current nothing ran that could have changed one.
    const bool current = !db_.AktBKD.name.isEmpty();
    Outcome out;
    switch (cislo) {
        case 1: out = Uprava_Dat1(); break;
        case 2: out = Uprava_Dat2(); break;
        case 3: out = Uprava_Dat3(); break;
        case 4: out = Uprava_Dat4(); break;
        case 5: out = Uprava_Dat5(); break;
        case 6: out = Uprava_Dat6(); break;
        case 7: out = Uprava_Dat7(); break;
        // A number outside 1 to 7 runs nothing, and out keeps its default state for the message
        // below.
        default: break;
    }
    ui_.progressHide();
    // The general sentence goes into message, beside any reason that run recorded. The failure
    // sentence passes through storesql::unchanged only when a database was current, since only
    // then was there a scope to take changes back.
    out.message = out.ok    ? QStringLiteral("Dáta boli upravené.")
                  : current ? storesql::unchanged(QStringLiteral("Nastala chyba pri úprave dát."))
                            : QStringLiteral("Nastala chyba pri úprave dát.");
    return show(out);
}

Outcome Upravy::Uprava_Dat1() { return run(1, [this] { return adjust1(); }); }
Outcome Upravy::Uprava_Dat2() { return run(2, [this] { return adjust2(); }); }
Outcome Upravy::Uprava_Dat3() { return run(3, [this] { return adjust3(); }); }
Outcome Upravy::Uprava_Dat4() { return run(4, [this] { return adjust4(); }); }
Outcome Upravy::Uprava_Dat5() {
    // The question comes before the progress window, which no dialog may cover.
    rename_ = ui_.question(QStringLiteral("Mám rozšíriť názov artikla o prvý pridaný profilový systém ?"),
                           QStringLiteral("Úprava dát č. 5"));
    // adjust5 takes no arguments and reads the answer from rename_ for each item, so the question
    // has to be answered before this call.
    return run(5, [this] { return adjust5(); });
}
Outcome Upravy::Uprava_Dat6() { return run(6, [this] { return adjust6(); }); }
Outcome Upravy::Uprava_Dat7() { return run(7, [this] { return adjust7(); }); }

// Checks that the database is far enough along for an adjustment and returns the highest
// identifiers in the parameter and value tables, from which new ones are counted. The value types
// must reach 40, the parameter types 148 and the parameters minParam; the highest value identifier
// is returned without a lower limit. With minParam 300000000, a highest parameter of 299999999
// gives nothing.
std::optional<Upravy::Maxima> Upravy::readMaxima(QuerySlot slot, const QString& paramTable,
                                                 const QString& valueTable, int32_t minParam) {
    const AktTabulkyT& t = params_.AktTabulky;
    // The constant ID marks which maximum a row carries. It also keeps the four rows distinct,
    // because union drops equal rows and two tables may well share the same maximum.
    const auto rows =
        read(slot,
             QStringLiteral("select MAX(ID_TYP_HODN) as MAX, 1 AS ID from ") + t.TYP_HODN +
                 QStringLiteral(" union select MAX(ID_TYP_PARAM) as MAX, 2 AS ID from ") + t.TYP_PARAM +
                 QStringLiteral(" union select MAX(ID_PARAM) as MAX, 3 AS ID from ") + paramTable +
                 QStringLiteral(" union select MAX(ID_HODN) as MAX, 4 AS ID from ") + valueTable +
                 QStringLiteral(" ORDER BY ID"),
             {QStringLiteral("MAX"), QStringLiteral("ID")});
    if (!rows || rows->size() != 4) return std::nullopt;
    // Indexed by the ID of the row, 1 to 4; place 0 is unused. The range check below guards this
    // index.
    int32_t max[5] = {};
    for (const QVariantList& r : *rows) {
        const int32_t id = intAt(r, 1);
        if (id < 1 || id > 4) return std::nullopt;
        max[id] = intAt(r, 0);
    }
    if (max[1] < 40 || max[2] < 148 || max[3] < minParam) return std::nullopt;
    return Maxima{max[3], max[4]};
}

// Every child of every list becomes an ordered label numbered within its list in identifier
// order; its former value is carried by a new article child.
bool Upravy::adjust1() {
    const QString& h010 = params_.AktTabulky.HODN_010;
    const auto maxima = readMaxima(12, kP03, h010, 300000000);
    if (!maxima) return false;
    // p and h hold the last identifiers used, not the next free ones, hence p + 1 and ++h in the
    // loop.
    int32_t p = maxima->param;
    int32_t h = maxima->hodn;
    // a is a list, a node of type 77, and b one of its children. The sort by SKUPINA keeps the
    // children of one list together, which the counter relies on to restart only once per list.
    const auto rows = read(12,
                           QStringLiteral("select b.ID_PARAM, b.ID_HODN, a.ID_PARAM as SKUPINA from PARAM_03 a, "
                                          "PARAM_03 b WHERE (a.ID_TYP_PARAM = 77) and (a.ID_PARAM = "
                                          "b.ID_MAJ_PARAM) ORDER BY SKUPINA, b.ID_PARAM"),
                           {QStringLiteral("ID_PARAM"), QStringLiteral("ID_HODN"), QStringLiteral("SKUPINA")});
    if (!rows) return false;
    int32_t list = 0;
    int32_t counter = 0;
    for (const QVariantList& r : *rows) {
        const int32_t child = intAt(r, 0);
        // A new list restarts the numbering: three children in one list and two in the next get 1,
        // 2, 3, 1, 2.
        if (intAt(r, 2) != list) {
            list = intAt(r, 2);
            counter = 0;
        }
        NodeIds ids;
        // The new node of type 64 goes below the child and takes over its old ID_HODN, read before
        // the child is given a new one.
        if (!writers_.Napln_Parameter_Hodn({kP03, QStringLiteral("64"), child, 0, p + 1, 0}, intAt(r, 1), &ids))
            return false;
        // Counts on from the identifier the writer reports rather than from the one asked for, so
        // the next request follows what was really used.
        p = ids.idParam;
        ++counter;
        // The label row is inserted here directly, so its identifier is counted by hand: with a
        // highest value of 500 the first label gets 501.
        ++h;
        exec(QStringLiteral("INSERT INTO ") + h010 + QStringLiteral(" (ID_HODN,HODN1,HODN2) VALUES(") + num(h) +
                 QStringLiteral(",?,") + num(counter) + ')',
             {QStringLiteral(" ")});
        // Only now does the child point to the label inserted just above and change its type to
        // 16. Its position in the tree stays the same.
        exec(QStringLiteral("UPDATE PARAM_03 SET ID_TYP_PARAM=16, ID_HODN = ") + num(h) +
             QStringLiteral(" WHERE ID_PARAM=") + num(child));
    }
    return true;
}

// The lists of the window boards, mounting profiles and additional profiles lose their
// contents; the lists themselves stay.
bool Upravy::adjust2() {
    const ObjektyBKDT& o = params_.ObjektyBKD;
    // a is a child of one of the four groups and b its list of type 77. The lists are gathered
    // before the first deletion starts.
    const auto rows = read(12,
                           QStringLiteral("select b.ID_PARAM from PARAM_03 a, PARAM_03 b WHERE ((a.ID_MAJ_PARAM = ") +
                               num(o[47]) + QStringLiteral(") or (a.ID_MAJ_PARAM = ") + num(o[46]) +
                               QStringLiteral(") or (a.ID_MAJ_PARAM = ") + num(o[45]) +
                               QStringLiteral(") or (a.ID_MAJ_PARAM = ") + num(o[43]) + QStringLiteral("))") +
                               QStringLiteral(" and (a.ID_PARAM = b.ID_MAJ_PARAM) and (b.ID_TYP_PARAM = 77)"),
                           {QStringLiteral("ID_PARAM")});
    if (!rows) return false;
    for (const QVariantList& r : *rows) {
        const int32_t list = intAt(r, 0);
        // The false keeps the list node itself and deletes what lies below it; adjustment 6 passes
        // true to remove the node as well. One failed deletion ends the adjustment, and run takes
        // the earlier ones back.
        if (list > 0 && !branches_.Zmaz_Vetvu(list, false)) return false;
    }
    return true;
}

// Each list of each profile of six kinds gets a copy of its first item, named "Biela", in white,
// with three articles exchanged for their white counterparts.
bool Upravy::adjust3() {
    const QString& h010 = params_.AktTabulky.HODN_010;
    // The numbers are positions in ObjektyBKD, which gives the group node of each kind in the
    // current database.
    for (int kind : {40, 35, 36, 34, 41, 88}) {
        // One row per list item, sorted by list and then by the item's order HODN2, so the first
        // row of each list is its lowest item. HODN2 is selected for sorting and not taken into
        // the rows.
        const auto rows =
            read(11,
                 QStringLiteral("select b.ID_PARAM AS SKUPINA, c.ID_PARAM as PROFIL, d.HODN2 from PARAM_03 a, "
                                "PARAM_03 b, PARAM_03 c, ") +
                     h010 + QStringLiteral(" d  WHERE (a.ID_MAJ_PARAM = ") + num(params_.ObjektyBKD[kind]) +
                     QStringLiteral(") and (a.ID_PARAM = b.ID_MAJ_PARAM) and (b.ID_TYP_PARAM = 77) and "
                                    "(c.ID_MAJ_PARAM = b.ID_PARAM) and (c.ID_HODN = d.ID_HODN) ORDER BY SKUPINA, "
                                    "d.HODN2"),
                 {QStringLiteral("SKUPINA"), QStringLiteral("PROFIL")});
        if (!rows) return false;
        int32_t last = 0;
        for (const QVariantList& r : *rows) {
            const int32_t list = intAt(r, 0);
            if (list == last) continue;  // only the item with the lowest order is copied
            last = list;
            if (!adjust3List(list, intAt(r, 1))) return false;
        }
    }
    return true;
}

// Copies one item within its list and recolours the copy; the original stays as it was. Every
// statement below starts from copy, so the node and its whole branch must exist before the updates
// run.
bool Upravy::adjust3List(int32_t list, int32_t item) {
    int32_t copy = 0;
    // An item that gives no copy leaves its list as it is; a copy that fails fails the whole
    // adjustment, which then takes back every list already done.
    if (!branches_.Kopiruj_Parameter(kP03, item, list, copy)) return false;
    if (copy == 0) return true;
    // Kopiruj_Parameter made the node itself and this call fills in the branch below it. The
    // updates that follow look for children of the copy, so without the branch they would match
    // nothing.
    if (!branches_.Kopiruj_Vetvu(item, copy)) return false;
    // The label is reached through the copy's ID_HODN, and the test for type 16 keeps the name
    // from being written for a node of another type.
    exec(QStringLiteral("UPDATE ") + params_.AktTabulky.HODN_010 +
         QStringLiteral(" SET HODN1='Biela' WHERE (ID_HODN= (SELECT ID_HODN FROM PARAM_03 WHERE (ID_PARAM = ") +
         num(copy) + QStringLiteral(") and (ID_TYP_PARAM = 16)))"));
    const QString c = QStringLiteral("100000010");
    exec(QStringLiteral("UPDATE HODN_030 SET HODN1=") + c + QStringLiteral(", HODN2 = ") + c +
         QStringLiteral(", HODN3=") + c + QStringLiteral(", HODN4 = ") + c +
         QStringLiteral(" WHERE (ID_HODN= (SELECT ID_HODN FROM PARAM_03 WHERE (ID_MAJ_PARAM = ") + num(copy) +
         QStringLiteral(") and (ID_TYP_PARAM = 79)))"));
    // Walks from the copy through a node of type 63 to its articles of type 64 and on to their
    // quantities of type 124. An article without a quantity gives no row and is therefore not
    // exchanged. The descending sort decides whether article 100004901 is met before 100004900,
    // which takes over its quantity.
    const auto articles =
        read(12,
             QStringLiteral("SELECT d.ID_HODN as ID_ARTIKEL, d.HODN1 as ARTIKEL, e.ID_HODN as ID_MNOZSTVO, e.HODN as "
                            "MNOZSTVO FROM PARAM_03 a, PARAM_03 b, PARAM_03 c, HODN_011 d, HODN_002 e WHERE "
                            "(a.ID_MAJ_PARAM = ") +
                 num(copy) +
                 QStringLiteral(") and (a.ID_TYP_PARAM = 63) and (a.ID_PARAM = b.ID_MAJ_PARAM) and (b.ID_TYP_PARAM "
                                "= 64) and (b.ID_PARAM = c.ID_MAJ_PARAM) and (c.ID_TYP_PARAM = 124) and (b.ID_HODN "
                                "= d.ID_HODN) and (c.ID_HODN = e.ID_HODN) order by d.ID_HODN DESC"),
             {QStringLiteral("ID_ARTIKEL"), QStringLiteral("ARTIKEL"), QStringLiteral("ID_MNOZSTVO"),
              QStringLiteral("MNOZSTVO")});
    if (!articles) return false;
    float q = 0;  // the quantity of the last article 100004901 met
    for (const QVariantList& a : *articles) {
        const QString idArtikel = num(intAt(a, 0));
        // 100004899 becomes 100005247, 100004900 becomes 100005248 and 100004901 becomes
        // 100005249; other articles stay.
        switch (intAt(a, 1)) {
            case 100004899:
                exec(QStringLiteral("UPDATE HODN_011 SET HODN1=100005247 WHERE ID_HODN= ") + idArtikel);
                break;
            case 100004900:
                exec(QStringLiteral("UPDATE HODN_011 SET HODN1=100005248 WHERE ID_HODN= ") + idArtikel);
                // If 100004901 came earlier with quantity 2.5, the quantity row of this article is
                // set to 2.5 too. If none came before, q is still 0 and the article keeps its own
                // quantity.
                if (q > 0)
                    exec(QStringLiteral("UPDATE HODN_002 SET HODN=") + Real_Text(4, QStringLiteral("."), true, q) +
                         QStringLiteral(" WHERE ID_HODN= ") + num(intAt(a, 2)));
                break;
            case 100004901:
                // Kept for the articles that follow in the sort order; it stays in force until
                // another 100004901 replaces it.
                q = Hodn_Real(a.value(3));
                exec(QStringLiteral("UPDATE HODN_011 SET HODN1=100005249 WHERE ID_HODN= ") + idArtikel);
                break;
            default: break;
        }
    }
    return true;
}

// Every profile of ten kinds that belongs to system 100005382 and uses one of two articles gets a
// copy for system 100005383 with the article replaced.
bool Upravy::adjust4() {
    // Article in the source system on the left, its counterpart for the copy on the right. Rows
    // with other articles are skipped by the lookup below.
    const std::map<int32_t, int32_t> replacement = {{100005385, 100005406}, {100005392, 100005413}};
    for (int kindNo : {40, 35, 36, 34, 41, 88, 37, 38, 39, 42}) {
        const int32_t kind = params_.ObjektyBKD[kindNo];
        const QString t = Tabulka_Parametra(kind);
        // The grouping folds repeated uses of one article in a profile into one row, so they lead
        // to a single copy. A profile that uses both articles gives two rows and gets two copies,
        // each with one of the articles replaced.
        const auto rows =
            read(11,
                 QStringLiteral("select a.ID_PARAM as PROFIL, e.HODN1 as ARTIKEL, g.HODN2 as PORAD from PARAM_03 a, "
                                "PARAM_03 b, PARAM_03 c, PARAM_03 d, HODN_011 e, PARAM_03 f, ") +
                     params_.AktTabulky.HODN_010 + QStringLiteral(" g  WHERE (a.ID_MAJ_PARAM = ") + num(kind) +
                     QStringLiteral(") and (a.ID_PARAM = b.ID_MAJ_PARAM) and (b.ID_TYP_PARAM = 77) and "
                                    "(c.ID_MAJ_PARAM = b.ID_PARAM) and (d.ID_MAJ_PARAM = c.ID_PARAM) and "
                                    "(d.ID_TYP_PARAM = 64) and (d.ID_HODN = e.ID_HODN) and (a.ID_PARAM = "
                                    "f.ID_MAJ_PARAM) and (f.ID_TYP_PARAM = 54) and (f.ID_HODN = 100005382) and "
                                    "(a.ID_HODN = g.ID_HODN) GROUP by a.ID_PARAM,e.HODN1,g.HODN2 ORDER BY g.HODN2, "
                                    "a.ID_PARAM"),
                 {QStringLiteral("PROFIL"), QStringLiteral("ARTIKEL")});
        if (!rows) return false;
        for (const QVariantList& r : *rows) {
            const int32_t article = intAt(r, 1);
            const auto found = replacement.find(article);
            if (found == replacement.end()) continue;
            const int32_t profile = intAt(r, 0);
            int32_t copy = 0;
            // As in adjustment 3: a profile that gives no copy is passed over, a failed copy
            // fails the adjustment.
            if (!branches_.Kopiruj_Parameter(t, profile, kind, copy)) return false;
            if (copy == 0) continue;
            if (!branches_.Kopiruj_Vetvu(profile, copy)) return false;
            // The system reference is the copy's child of type 54. Only children of the copy are
            // touched, so the source profile stays with system 100005382.
            exec(QStringLiteral("UPDATE ") + t +
                 QStringLiteral(" SET ID_HODN=100005383 WHERE (ID_PARAM IN (SELECT ID_PARAM FROM ") + t +
                 QStringLiteral(" WHERE (ID_MAJ_PARAM = ") + num(copy) + QStringLiteral(") and (ID_TYP_PARAM = 54)))"));
            // Follows the copy's lists to their items and on to the article nodes of type 64, and
            // changes only the values equal to the article of this row. IN is needed because
            // several items of the copy may use the same article.
            exec(QStringLiteral("UPDATE HODN_011 SET HODN1 = ") + num(found->second) +
                 QStringLiteral(" WHERE (ID_HODN IN (SELECT d.ID_HODN FROM ") + t + QStringLiteral(" a, ") + t +
                 QStringLiteral(" b, ") + t + QStringLiteral(" c, HODN_011 d WHERE (a.ID_MAJ_PARAM = ") + num(copy) +
                 QStringLiteral(") and (a.ID_TYP_PARAM = 77) and (a.ID_PARAM = b.ID_MAJ_PARAM) and (b.ID_PARAM = "
                                "c.ID_MAJ_PARAM) and (c.ID_TYP_PARAM = 64) and (c.ID_HODN = d.ID_HODN) and "
                                "(d.HODN1 = ") +
                 num(article) + QStringLiteral(")))"));
        }
    }
    return true;
}

// The first item of each description's lists takes over the description's system references;
// every later item gets its own references to the same systems.
bool Upravy::adjust5() {
    const QString& h010 = params_.AktTabulky.HODN_010;
    // One row per item, with the items of a description together and in their order HODN2 across
    // all its lists. ZOZNAM is selected but not taken, so position 2 is the address of the label
    // and position 3 its text.
    const auto rows =
        read(11,
             QStringLiteral("select b.ID_PARAM as POPIS, c.ID_PARAM as ZOZNAM, d.ID_PARAM as PROFIL, e.ID_HODN as "
                            "NAZOV_ADR, e.HODN1 as NAZOV_ART from PARAM_03 a, PARAM_03 b, PARAM_03 c, PARAM_03 d, ") +
                 h010 +
                 QStringLiteral(" e  WHERE (a.ID_MAJ_PARAM = 300000001) and (a.ID_PARAM = b.ID_MAJ_PARAM) and "
                                "(b.ID_PARAM = c.ID_MAJ_PARAM) and (c.ID_TYP_PARAM = 77) and (d.ID_MAJ_PARAM = "
                                "c.ID_PARAM) and (d.ID_HODN = e.ID_HODN) ORDER BY b.ID_PARAM, e.HODN2"),
             {QStringLiteral("POPIS"), QStringLiteral("PROFIL"), QStringLiteral("NAZOV_ADR"),
              QStringLiteral("NAZOV_ART")});
    if (!rows) return false;
    int32_t last = 0;  // the last description whose systems were found
    Rows systems;      // SYSTEM, SYSTEM_ADR, NAZOV of that description
    for (const QVariantList& r : *rows) {
        const int32_t popis = intAt(r, 0);
        const int32_t item = intAt(r, 1);
        // True for the first item of a description. With systems S1 and S2 and items A, B and C,
        // the existing nodes of S1 and S2 move below A, while B and C each get two new ones.
        if (popis != last) {
            auto found =
                read(12,
                     QStringLiteral("select a.ID_PARAM as SYSTEM, a.ID_HODN as SYSTEM_ADR, c.HODN1 as NAZOV from "
                                    "PARAM_03 a, PARAM_01 b, ") +
                         h010 + QStringLiteral(" c  WHERE (a.ID_MAJ_PARAM = ") + num(popis) +
                         QStringLiteral(") and (a.ID_TYP_PARAM = 54) and (a.ID_HODN = b.ID_PARAM) and (b.ID_HODN = "
                                        "c.ID_HODN) ORDER BY c.HODN2"),
                     {QStringLiteral("SYSTEM"), QStringLiteral("SYSTEM_ADR"), QStringLiteral("NAZOV")});
            if (!found) return false;
            // A description without systems leaves last unchanged, so its items are neither given
            // references nor renamed, and systems never becomes empty once it has been filled.
            if (found->empty()) continue;
            last = popis;
            systems = std::move(*found);
            // The nodes are moved, not copied, by changing their parent. From here on the
            // description itself has no system references, and systems in memory is the source for
            // its later items.
            for (const QVariantList& s : systems)
                exec(QStringLiteral("UPDATE PARAM_03 SET ID_MAJ_PARAM=") + num(item) +
                     QStringLiteral(" WHERE ID_PARAM = ") + num(intAt(s, 0)));
        } else {
            for (const QVariantList& s : systems)
                if (!writers_.Napln_Parameter_Hodn({kP03, QStringLiteral("54"), item}, intAt(s, 1))) return false;
        }
        if (!rename_) continue;
        // The first entry exists because empty results were passed over above. It is the system
        // with the lowest order, as the query sorts by HODN2.
        QString name = textAt(systems.front(), 2);
        // A name longer than 25 characters loses its first 25: one of 30 keeps its last 5, while
        // one of exactly 25 stays whole.
        if (name.size() > 25) name = name.mid(25);
        const QString label = textAt(r, 3);
        // The text is bound as a parameter, so quotes in a name cannot break the statement. Label
        // "Okno" and system "Alfa" give "Okno - Alfa"; a blank label becomes just "Alfa".
        exec(QStringLiteral("UPDATE ") + h010 + QStringLiteral(" SET HODN1=? WHERE ID_HODN=") + num(intAt(r, 2)),
             {label.isEmpty() ? name : label + QStringLiteral(" - ") + name});
    }
    return true;
}

// Within a group, a description whose name equals that of the one before gives its list items
// to the first description of that name, at the end of its list, and is deleted.
bool Upravy::adjust6() {
    const QString& h010 = params_.AktTabulky.HODN_010;
    // The sort puts equal names of one group next to each other, which the comparison with the
    // preceding name needs. Among equal names the lowest HODN2 comes first and becomes the keeper.
    const auto rows =
        read(11,
             QStringLiteral("select a.ID_PARAM as SKUPINA, b.ID_PARAM as POPIS, c.ID_PARAM as ZOZNAM, e.HODN1 as "
                            "NAZOV_POPIS from PARAM_03 a, PARAM_03 b, PARAM_03 c, ") +
                 h010 +
                 QStringLiteral(" e  WHERE (a.ID_MAJ_PARAM = 300000001) and (a.ID_PARAM = b.ID_MAJ_PARAM) and "
                                "(b.ID_PARAM = c.ID_MAJ_PARAM) and (c.ID_TYP_PARAM = 77) and (b.ID_HODN = "
                                "e.ID_HODN) ORDER BY a.ID_PARAM, e.HODN1, e.HODN2"),
             {QStringLiteral("SKUPINA"), QStringLiteral("POPIS"), QStringLiteral("ZOZNAM"),
              QStringLiteral("NAZOV_POPIS")});
    if (!rows) return false;
    // A description with several lists has one row per list. A duplicate is deleted after its
    // last row, when all its lists are merged; further lists of the keeper stay where they are.
    std::map<int32_t, size_t> lastRowOf;
    // Later rows overwrite earlier ones: with rows D1, D2, D2 the entry for D2 ends at 2, and D2
    // may be deleted only there.
    for (size_t i = 0; i < rows->size(); ++i) lastRowOf[intAt((*rows)[i], 1)] = i;

    int32_t group = 0;
    // Empty means that no name has been seen in this group yet, which differs from a blank name:
    // two descriptions with blank names in one group do count as equal.
    std::optional<QString> lastName;
    int32_t keeper = 0;
    int32_t target = 0;
    for (size_t i = 0; i < rows->size(); ++i) {
        const QVariantList& r = (*rows)[i];
        const int32_t popis = intAt(r, 1);
        const QString name = textAt(r, 3);
        // The name is forgotten at each new group, so equal names in different groups are never
        // merged.
        if (intAt(r, 0) != group) {
            group = intAt(r, 0);
            lastName.reset();
        }
        // The first description of a name becomes the keeper, and the list in this row is the
        // target for the items of all its duplicates.
        if (!lastName || name != *lastName) {
            lastName = name;
            keeper = popis;
            target = intAt(r, 2);
            continue;
        }
        // A further row of the keeper is another of its own lists, not a duplicate. Without this
        // test its items would be moved and the keeper itself deleted.
        if (popis == keeper) continue;
        // The items come in their old order, and since each is appended at the end, that order is
        // kept in the target list.
        const auto items = read(12,
                                QStringLiteral("select a.ID_PARAM as ARTIKEL, b.ID_HODN as ADRESA from PARAM_03 a, ") +
                                    h010 + QStringLiteral(" b WHERE (a.ID_MAJ_PARAM = ") + num(intAt(r, 2)) +
                                    QStringLiteral(") and (a.ID_HODN = b.ID_HODN) ORDER BY b.HODN2"),
                                {QStringLiteral("ARTIKEL"), QStringLiteral("ADRESA")});
        if (!items) return false;
        for (const QVariantList& it : *items) {
            // Asked again for each item because the one before raised it: with a highest order of
            // 4, two moved items get 5 and 6. It is asked before the move, so the item's old order
            // cannot influence the result.
            int32_t highest = 0;
            if (!writers_.Zist_Porad_Hodn010(kP03, QStringLiteral("16"), target, highest)) return false;
            exec(QStringLiteral("UPDATE PARAM_03 SET ID_MAJ_PARAM=") + num(target) +
                 QStringLiteral(" WHERE ID_PARAM = ") + num(intAt(it, 0)));
            // The addition is done in 64 bits, so the highest 32-bit order does not overflow on
            // the way into the statement.
            exec(QStringLiteral("UPDATE ") + h010 + QStringLiteral(" SET HODN2=") + num(int64_t(highest) + 1) +
                 QStringLiteral(" WHERE ID_HODN = ") + num(intAt(it, 1)));
        }
        // By now the items of all its lists hang below the target and are outside the branch being
        // deleted. Deleting at an earlier row would take the lists not yet merged with it.
        if (lastRowOf[popis] == i && !branches_.Zmaz_Vetvu(popis, true)) return false;
    }
    return true;
}

// Each glass below the glass group gets a second price node at 30 % of its price.
bool Upravy::adjust7() {
    // The same check as in adjustment 1, here for the PARAM_02 tree with its identifiers from
    // 200000000 and the prices in HODN_004.
    const auto maxima = readMaxima(11, kP02, QStringLiteral("HODN_004"), 200000000);
    if (!maxima) return false;
    int32_t p = maxima->param;
    int32_t h = maxima->hodn;
    // b is a glass two levels below node 200000002, c its price node of type 37 and d the price. A
    // glass without such a node gives no row and gets no second price.
    const auto rows = read(11,
                           QStringLiteral("select b.ID_PARAM as SKLO, d.HODN as CENA from PARAM_02 a, PARAM_02 b, "
                                          "PARAM_02 c, HODN_004 d  WHERE (a.ID_MAJ_PARAM = 200000002) and "
                                          "(a.ID_PARAM = b.ID_MAJ_PARAM) and (b.ID_PARAM = c.ID_MAJ_PARAM) and "
                                          "(c.ID_TYP_PARAM = 37) and (c.ID_HODN = d.ID_HODN)"),
                           {QStringLiteral("SKLO"), QStringLiteral("CENA")});
    if (!rows) return false;
    for (const QVariantList& r : *rows) {
        // Computed in double and narrowed once at the end: a price of 250 gives 75.
        const float price = float(double(Hodn_Real(r.value(1))) * 0.3);
        NodeIds ids;
        // The new node of type 136 goes below the glass, beside the price it was derived from.
        // Unlike in adjustment 1, the value identifier is passed along as well, so the writer
        // handles both the node and its value.
        if (!writers_.Napln_Parameter_HODN_004({kP02, QStringLiteral("136"), intAt(r, 0), 0, p + 1, h + 1}, price,
                                               &ids))
            return false;
        // Both counters follow the identifiers the writer reports, ready for the next glass.
        p = ids.idParam;
        h = ids.idHodn;
    }
    return true;
}

// Empties the current database after two confirmations that both name it. A refusal returns a
// failure without a text and without a call to show, so a cancelled request opens no error dialog.
Outcome Upravy::TRUNCClick() {
    const QString error = QStringLiteral("Nastala chyba pri premazávaní databáz.");
    const QString name = db_.AktBKD.name;
    // Without a database made current there is nothing the questions could name.
    if (name.isEmpty()) {
        ui_.progressHide();
        Outcome out = Outcome::failure(error);
        return show(out);
    }
    if (!ui_.question(QStringLiteral("Naozaj si prajete premazať databázu: ") + name, kDeleteTitle))
        return Outcome::failure();
    if (!ui_.question(QStringLiteral("Všetky záznamy vo všetkých tabuľkách vybranej databázy budú zrušené - "
                                     "Naozaj si prajete premazať databázu: ") +
                          name,
                      kDeleteTitle))
        return Outcome::failure();
    // On the embedded engine the emptying runs in an operation scope and empties all tables or
    // none. On SQL Server it stays one call of the database's own procedure, with no transaction
    // around it: what the procedure leaves after a fault is its own.
    DbConnection* c = db_.ADOQuery13.connection();
    // Without a connection this is false as well, so the failure text then makes no promise about
    // the data.
    const bool embedded = c && c->engine() == Engine::Embedded;
    // Starts as a failure and turns into a success only after the emptying, and on the embedded
    // engine its commit, has gone through. The text passes through storesql::unchanged only where
    // the scope can take the work back.
    Outcome out = Outcome::failure(embedded ? storesql::unchanged(error) : error);
    try {
        if (embedded) {
            OperationScope scope(*c);
            exec(Dialect::truncateProcedure());
            // A refused commit is turned into an exception so that it skips the success below and
            // ends in the same handler as a failed statement.
            if (!scope.commit()) throw DbError(QString());
        } else {
            exec(Dialect::truncateProcedure());
        }
        out = Outcome::success(QStringLiteral("Databázy premazané."));
    } catch (const DbError& e) {
        // Adds the database's reason to the failure prepared above. Any other standard exception
        // leaves that failure as it is, without a reason.
        out.because(e.text());
    } catch (const std::exception&) {
    }
    ui_.progressHide();
    return show(out);
}
