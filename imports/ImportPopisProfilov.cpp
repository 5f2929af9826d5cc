// Profile descriptions: one ordered item per SYS_PRO2 row under the profile type the row names,
// with its references, the block of its profile type, its end caps, its reinforcements and an
// empty profile list, whose node is written back into SYS_PRO2.ID_PARAMETER for the profile
// lists and the profile accessories.
#include "imports/ImportRun.h"
#include "imports/Importy.h"
#include "imports/NumberedColumns.h"
#include "imports/ProfileKinds.h"
#include "imports/SourcePieces.h"

#include "db/Databases.h"
#include "db/DbError.h"
#include "db/DbQuery.h"
#include "store/Store.h"

namespace {

// The loops below index these from 1, so kKoncovka[1] pairs with kPocKonc[1], and kVystuz[2] with
// kNazVystuz[2] and kSkrVyst[2].
const NumberedColumns kKoncovka("KONCOVKA", 6), kPocKonc("POC_KONC", 6), kVystuz("VYSTUZ", 2),
    kNazVystuz("NAZ_VYSTUZ", 2), kSkrVyst("SKR_VYST", 2);

const QString kTable = QStringLiteral("SYS_PRO2");
// Must stay the same as the ORDER BY written out in the source query, so that the checks and the
// import go through the rows in one order.
const QString kOrder = QStringLiteral("C_SKUPINY, C_SYSTEMU, NAZOV");
// Used for the conversion checks, the converted columns and, without conversion, the reference
// check. The plain column list in popisProfilov repeats these names as text, so a column added
// here has to be added there too: reading a column the result lacks throws.
const QString kArticles[] = {QStringLiteral("DORAZ_TESN"), QStringLiteral("KONCOVKA1"), QStringLiteral("KONCOVKA2"),
                             QStringLiteral("KONCOVKA3"),  QStringLiteral("KONCOVKA4"), QStringLiteral("KONCOVKA5"),
                             QStringLiteral("KONCOVKA6"),  QStringLiteral("SKRUTKA_V")};

// "(CASE c WHEN 0 THEN <zero> ELSE (SELECT MIN(<value>) FROM <table> WHERE <key> = c) END) AS <as>, "
QString converted(const Dialect& /*d*/, const QString& column, const QString& zero, const QString& value,
                  const QString& table, const QString& key, const QString& as) {
    // A 0 in the source means no reference and skips the lookup. Any other number is replaced by
    // what the lookup finds: DORAZ_TESN = 7 becomes the ID_ARTIKEL of the SKLAD row whose KARTA is
    // 7. MIN keeps the subquery to a single value when several rows share the key, and gives NULL
    // when no row has it.
    return QStringLiteral("(CASE ") + column + QStringLiteral(" WHEN 0 THEN ") + zero + QStringLiteral(" ELSE (") +
           sourcepieces::lookup(value, QStringLiteral("FROM ") + table + QStringLiteral(" WHERE ") + key +
                                   QStringLiteral(" = ") + column) +
           QStringLiteral(") END) AS ") + as;
}

// Writes the nodes of one source row. It reads the run's current row directly, so the source must
// not move between construction and the end of write(), and each row needs an object of its own.
class Description {
public:
    Description(ImportRun& run, const ObjektyBKDT& kinds) : r_(run), kinds_(kinds) {}

    // The item comes first because the other nodes hang under it, directly or through a group. The
    // first failure ends the row with false; nodes already written are not removed here but roll
    // back with the run.
    bool write(int32_t owner) {
        if (!r_.ordered(owner, 16, r_.text(QStringLiteral("NAZOV")), 0, &item_)) return false;
        const struct {
            QString column;
            int32_t type;
            int32_t from;  // written when the value is at least this; 0: when it is not 0
        } references[] = {{QStringLiteral("C_SYSTEMU"), 54, 1},        {QStringLiteral("DL_TYCE"), 138, 1},
                          {QStringLiteral("ID_REZIA_KONSTR"), 116, 1}, {QStringLiteral("ID_REZIA_DOPL"), 130, 1},
                          {QStringLiteral("SKR_VLAST"), 68, 0},        {QStringLiteral("SKR_SUSED"), 75, 0}};
        for (const auto& ref : references) {
            const int32_t v = integer(ref.column);
            // With from = 1 a value of -2 writes nothing; with from = 0 the same -2 is written and
            // just 0 is left out.
            if ((ref.from == 0 ? v != 0 : v >= ref.from) && !r_.node(item_, ref.type, v)) return false;
        }
        if (!kindBlock(owner) || !endCaps()) return false;
        bool reinforced = false;
        if (!reinforcements(reinforced)) return false;
        // The screw and the two minimum lengths belong to the reinforcements: a row that has
        // SKRUTKA_V but neither VYSTUZ1 nor VYSTUZ2 gets none of them.
        if (reinforced) {
            const struct {
                QString column;
                int32_t type;
            } screws[] = {{QStringLiteral("SKRUTKA_V"), 66},
                          {QStringLiteral("MIN_DL_V_V"), 61},
                          {QStringLiteral("MIN_DL_V_Z"), 62}};
            for (const auto& s : screws) {
                const int32_t v = integer(s.column);
                if (v > 0 && !r_.node(item_, s.type, v)) return false;
            }
        }
        // Written for every row, even one with no other children, because popisProfilov writes
        // this node's identifier back for each row it imports.
        return r_.node(item_, 77, 0, 0, &list_);
    }
    // Holds a node only after write() has returned true; before that it is 0.
    int32_t list() const { return list_; }

private:
    // A value that cannot be converted does not return: the run throws a refusal naming the row
    // and column, which ends in popisProfilov's catch.
    int32_t integer(const QString& column) const { return r_.integer(column); }
    double real(const QString& column) const { return r_.real(column); }
    // Zero or a negative number means there is nothing to refer to. That counts as success, so the
    // && chains in kindBlock go on to the next child.
    bool reference(int32_t type, const QString& column) {
        const int32_t v = integer(column);
        return v <= 0 || r_.node(item_, type, v);
    }

    // The children that depend on the profile type; the first kind that matches decides.
    bool kindBlock(int32_t owner) {
        if (isProfileKind(kinds_, owner, {39})) {  // glazing bead
            if (!reference(65, QStringLiteral("TYP_REZU"))) return false;
            const struct {
                QString table, min, max;
                int32_t range, ref;
            } tables[] = {{QStringLiteral("RAM_ZASK_TAB"), QStringLiteral("MIN_ZASK_RAM"),
                           QStringLiteral("MAX_ZASK_RAM"), 70, 73},
                          {QStringLiteral("KRI_ZASK_TAB"), QStringLiteral("MIN_ZASK_KRI"),
                           QStringLiteral("MAX_ZASK_KRI"), 71, 74}};
            for (const auto& t : tables) {
                const int32_t table = integer(t.table);
                // The range and the table reference are written together or not at all: a table
                // whose maximum is 0 gets neither. The minimum is not tested, so a range may start
                // at 0.
                if (table > 0 && real(t.max) > 0 &&
                    (!r_.hodn012(item_, t.range, real(t.min), real(t.max)) || !r_.node(item_, t.ref, table)))
                    return false;
            }
            // Unlike the ranges above, this pair has no condition: a glazing bead gets it even
            // when both heights are 0.
            return r_.hodn012(item_, 72, real(QStringLiteral("VYSKA3")), real(QStringLiteral("VYSKA4")));
        }
        if (isProfileKind(kinds_, owner, {34, 35, 36, 37, 42})) {  // frame, sash, mullion, false mullion, threshold
            // The && chain is also the order of writing, and it stops at the first node that
            // fails.
            return reference(65, QStringLiteral("TYP_REZU")) && reference(55, QStringLiteral("TYP_ZASK")) &&
                   reference(67, QStringLiteral("DORAZ_TESN")) && heights() &&
                   reference(78, QStringLiteral("MIN_POLOMER"));
        }
        if (isProfileKind(kinds_, owner, {40, 41})) {  // extension, coupling profile
            // Three heights go in one value here, starting at VYSKA2; VYSKA1 is not written for
            // these kinds.
            return reference(65, QStringLiteral("TYP_REZU")) &&
                   r_.hodn020(item_, 91, real(QStringLiteral("VYSKA2")), real(QStringLiteral("VYSKA3")),
                              real(QStringLiteral("VYSKA4"))) &&
                   reference(78, QStringLiteral("MIN_POLOMER"));
        }
        if (isProfileKind(kinds_, owner, {38}))  // glued bead
            return reference(65, QStringLiteral("TYP_REZU")) && heights() &&
                   reference(78, QStringLiteral("MIN_POLOMER"));
        // A profile type of no listed kind is not an error: the description just has no block, and
        // its end caps and reinforcements still follow.
        return true;
    }
    bool heights() {
        // The raster writer serves as a record of four numbers: its width and height limits take
        // VYSKA1 to VYSKA4 in turn, so VYSKA1 lands in sirkaOd and VYSKA4 in vyskaDo.
        return r_.raster(item_, 58, real(QStringLiteral("VYSKA1")), real(QStringLiteral("VYSKA2")),
                         real(QStringLiteral("VYSKA3")), real(QStringLiteral("VYSKA4")));
    }

    // End caps 1 to 4 need a count; 5 and 6 are written without one, and count in another type.
    // Their group is written just before the first of them.
    bool endCaps() {
        // Stays 0 until the first cap that qualifies, so a row without end caps leaves no empty
        // group behind.
        int32_t group = 0;
        for (int n = 1; n <= 6; ++n) {
            const int32_t article = r_.integer(kKoncovka[n]);
            if (article <= 0) continue;
            const int32_t count = r_.integer(kPocKonc[n]);
            if (n <= 4 && count <= 0) continue;
            if (group == 0 && !r_.node(item_, 63, 0, 0, &group)) return false;
            // Cap 3 with count 2 gives 125; cap 5 with count 0 gives 0 and so no count node; cap 6
            // with count 4 gives 68.
            const int32_t kind = n <= 4 ? 125 : count != 0 ? 68 : 0;
            int32_t cap = 0;
            // The cap's second value names the type of the child that holds its count. Both come
            // from kind, so they cannot disagree.
            if (!r_.hodn011(group, 64, article, kind, 0, &cap)) return false;
            if (kind != 0 && !r_.node(cap, kind, count)) return false;
        }
        return true;
    }

    // Each reinforcement is a label ordered among its group's labels, whose order the writer
    // finds; the description's own order counter is kept for the next description.
    bool reinforcements(bool& written) {
        int32_t group = 0;
        for (int n = 1; n <= 2; ++n) {
            const int32_t vystuz = r_.integer(kVystuz[n]);
            if (vystuz <= 0) continue;
            if (group == 0 && !r_.node(item_, 59, 0, 0, &group)) return false;
            // ordered() reads and advances the run's single counter. If the description took order
            // 7 and its label order 1, leaving the 1 in place would number the next description
            // after 1 instead of after 7.
            const int32_t descriptions = r_.order;
            r_.order = 0;
            int32_t label = 0;
            const bool ok = r_.ordered(group, 16, r_.text(kNazVystuz[n]), 0, &label);
            r_.order = descriptions;
            // The counter is already restored when a failure is looked at. The reinforcement's
            // number and its screw go under the label, not beside it.
            if (!ok || !r_.hodn021(label, 60, vystuz, r_.integer(kSkrVyst[n]), 1)) return false;
        }
        // The group exists exactly when at least one reinforcement was written, which is what
        // write() needs to know.
        written = group != 0;
        return true;
    }

    // Both references are borrowed from popisProfilov, which keeps their targets alive for the
    // whole loop.
    ImportRun& r_;
    const ObjektyBKDT& kinds_;  // read afresh for the run
    int32_t item_ = 0, list_ = 0;
};

}  // namespace

// Questions and checks come first, then the source is opened and checked as a whole, and only then
// are nodes written. Each early return false skips finish(), so the run's destructor rolls back
// what was written.
bool Importy::popisProfilov() {
    ImportRun run(db_, store_, QStringLiteral("Prebieha import popisov profilov"), &outcome_);
    if (!run.openImp()) return false;
    const AktTabulkyT& t = run.tables();
    OpeningQuery opening(t);
    // Each value table the writers in Description use must be named here. The run starts the
    // counter of an unnamed table at 0, so its new values would take identifiers from 1 upwards,
    // where existing rows may stand.
    opening.valueTable(t.HODN_010)
        .valueTable(QStringLiteral("HODN_011"))
        .valueTable(QStringLiteral("HODN_012"))
        .valueTable(QStringLiteral("HODN_020"))
        .valueTable(QStringLiteral("HODN_021"))
        .valueTable(QStringLiteral("HODN_031"));
    if (!run.open(opening)) return false;
    // The profile kinds as OBJEKTY holds them now, not as they were when the BKD was opened
    // (the basic data objects may have been created since).
    if (!store_.params.Nacitaj_Objekty_BKD()) return false;
    const ObjektyBKDT& kinds = store_.params.ObjektyBKD;

    const QString title = QStringLiteral("Import popisov profilov");
    const Dialect& d = db_.ADOConnection6.dialect();
    // The three answers are independent. Each decides, for its own columns, whether numbers are
    // looked up in PREVODY or taken as the row holds them.
    const bool karty = run.ask(QStringLiteral("Mám konvertovať artiklové čísla pomocou tabuľky SKLAD ?"), title);
    const bool tabulky =
        run.ask(QStringLiteral("Mám konvertovať čísla zasklievacích tabuliek pomocou tabuľky ZASK_TES ?"), title);
    const bool vystuze =
        run.ask(QStringLiteral("Mám konvertovať čísla a názvy výstuží pomocou tabuľky VYSTUZE ?"), title);

    // Converted numbers must name nodes of this BKD: articles any node, glazing tables table
    // nodes, reinforcements the reinforcement items.
    const QString key = QStringLiteral("C_POPISU");
    // The conversion checks run through the same query object as the source, so they have to be
    // finished before openSource; a later one would replace the source's rows.
    if (karty)
        for (const QString& c : kArticles)
            if (!run.checkConversion(kTable, c, sourcepieces::cardCheck(d, kTable, c, key, kOrder))) return false;
    // checkConversion puts the column into the rule itself, so the rule given here need not name
    // it.
    if (tabulky)
        for (const QString& c : {QStringLiteral("RAM_ZASK_TAB"), QStringLiteral("KRI_ZASK_TAB")})
            if (!run.checkConversion(
                    kTable, c,
                    sourcepieces::conversionCheck(d, kTable, c, QStringLiteral("ZASK_TES"), QStringLiteral("C_TABULKY"),
                                                  QStringLiteral("ID_PARAMETER"), key, kOrder),
                    {QString(), QString(), 20}))
                return false;
    if (vystuze)
        for (const QString& c : {QStringLiteral("VYSTUZ1"), QStringLiteral("VYSTUZ2")})
            if (!run.checkConversion(
                    kTable, c,
                    sourcepieces::conversionCheck(d, kTable, c, QStringLiteral("VYSTUZE"), QStringLiteral("C_VYSTUZ"),
                                                  QStringLiteral("ID_PARAM"), key, kOrder)))
                return false;

    // These are joined in this order just before "from": articles and tables must end with a
    // comma, reinforcements must not.
    QString articles, tables, reinforcements;
    if (karty) {
        // Each converted column keeps its source name as alias, so Description reads the row the
        // same way with or without conversion.
        for (const QString& c : kArticles)
            articles += converted(d, c, QStringLiteral("0"), QStringLiteral("ID_ARTIKEL"), QStringLiteral("SKLAD"),
                                  QStringLiteral("KARTA"), c) +
                        QStringLiteral(", ");
    } else {
        articles =
            QStringLiteral("DORAZ_TESN, KONCOVKA1, KONCOVKA2, KONCOVKA3, KONCOVKA4, KONCOVKA5, KONCOVKA6, SKRUTKA_V, ");
    }
    if (tabulky) {
        for (const QString& c : {QStringLiteral("RAM_ZASK_TAB"), QStringLiteral("KRI_ZASK_TAB")})
            tables += converted(d, c, QStringLiteral("0"), QStringLiteral("ID_PARAMETER"), QStringLiteral("ZASK_TES"),
                                QStringLiteral("C_TABULKY"), c) +
                      QStringLiteral(", ");
    } else {
        tables = QStringLiteral("RAM_ZASK_TAB, KRI_ZASK_TAB, ");
    }
    if (vystuze) {
        // One source number gives two columns: VYSTUZ1 = 7 yields the ID_PARAM of reinforcement 7
        // as VYSTUZ1 and its NAZOV as NAZ_VYSTUZ1. The second lookup still sees the 7, because an
        // alias is not visible to other expressions of the same select list.
        for (const QString& n : {QStringLiteral("1"), QStringLiteral("2")}) {
            const QString c = QStringLiteral("VYSTUZ") + n;
            reinforcements += converted(d, c, QStringLiteral("0"), QStringLiteral("ID_PARAM"),
                                        QStringLiteral("VYSTUZE"), QStringLiteral("C_VYSTUZ"), c) +
                              QStringLiteral(", ") +
                              converted(d, c, QStringLiteral("' '"), QStringLiteral("NAZOV"), QStringLiteral("VYSTUZE"),
                                        QStringLiteral("C_VYSTUZ"), QStringLiteral("NAZ_VYSTUZ") + n) +
                              (n == QLatin1String("1") ? QStringLiteral(", ") : QStringLiteral(" "));
        }
    } else {
        reinforcements = QStringLiteral("VYSTUZ1,VYSTUZ2,NAZ_VYSTUZ1, NAZ_VYSTUZ2 ");
    }
    // C_SKUPINY leads the order so that rows of one profile type stand together and ownerGroup
    // looks up its order once per type. Every column Description reads must be in this list.
    const QString sql = QStringLiteral(
                            "select C_SYSTEMU, C_POPISU, NAZOV, DL_TYCE, TYP_ZASK, MIN_ZASK_RAM, MAX_ZASK_RAM, "
                            "MIN_ZASK_KRI, MAX_ZASK_KRI, VYSKA1, VYSKA2 , VYSKA3, VYSKA4, SKR_VYST1, SKR_VYST2, "
                            "MIN_DL_V_V, MIN_DL_V_Z, C_SKUPINY, SKR_VLAST, SKR_SUSED, POC_KONC1, POC_KONC2, "
                            "POC_KONC3, POC_KONC4, POC_KONC5, POC_KONC6, TYP_REZU, ID_REZIA_KONSTR, ID_REZIA_DOPL, "
                            "MIN_POLOMER, ") +
                        articles + tables + reinforcements +
                        QStringLiteral(" from SYS_PRO2 ORDER BY C_SKUPINY, C_SYSTEMU, NAZOV");
    if (!run.openSource(sql)) return false;
    // Every description goes under a profile type: a node of the basic data objects in PARAM_03.
    // Its profile system and overheads, and the articles and reinforcements as the source holds
    // them, must be nodes of their kinds.
    std::vector<idcheck::Rule> rules{{QStringLiteral("C_SKUPINY"), QStringLiteral("PARAM_03"), 8}};
    QStringList references{QStringLiteral("C_SYSTEMU"), QStringLiteral("ID_REZIA_KONSTR"), QStringLiteral("ID_REZIA_DOPL")};
    // Converted columns are left out here because their results were already checked by
    // checkConversion above.
    if (!karty)
        for (const QString& c : kArticles) references << c;
    if (!vystuze) references << QStringLiteral("VYSTUZ1") << QStringLiteral("VYSTUZ2");
    for (const QString& c : references) rules.push_back({c, QString(), 0, true});
    // Goes through all rows before the first node is written, so a wrong number in the last row is
    // refused as early as one in the first.
    if (!run.checkSource(kTable, key, rules)) return false;

    try {
        DbQuery& q = run.source();
        for (q.first(); !q.eof(); q.next()) {
            const int32_t owner = run.integer(QStringLiteral("C_SKUPINY"));
            // Does nothing while the owner stays the same. For owners A, A, B it looks up the
            // highest order of type 16 items at the first and third rows, so new descriptions go
            // after those already there.
            if (!run.ownerGroup(owner, ImportRun::OrderReset::Lookup, QStringLiteral("16"))) return false;
            Description description(run, kinds);
            if (!description.write(owner)) return false;
            // The key as the source holds it, bound.
            if (!run.writeBack(QStringLiteral("SYS_PRO2"), QStringLiteral("ID_PARAMETER"), description.list(),
                                   QStringLiteral("C_POPISU=?"),
                               {q.field(key)}))
                return false;
        }
    } catch (const DbError& e) {
        // Always false: it records the reason, and the run then rolls back.
        return run.failed(e);
    }
    // Commits PREVODY's write-backs first and the BKD's nodes second. If the BKD cannot commit
    // after that, finish() tries to put the old ID_PARAMETER values back and returns false.
    return run.finish();
}
