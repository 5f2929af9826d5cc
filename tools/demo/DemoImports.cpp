/*
 * Turns the rows of the demo's source tables into parameter nodes through the builder b_, and
 * writes many of the new ids back into the source tables. Those write-back columns link the
 * imports: stock() fills what card() reads, colours() feeds colour(), glazingTables() feeds
 * zaskTab(), descriptions() feeds popis() and sashRasters() feeds zozn(). An import must therefore
 * run after the ones whose ids it looks up, or its lookups find nothing and nodes are skipped or
 * hold 0. The hardware imports also share lastArticle_ and group_, which carry state from one row
 * to the next.
 */
#include "tools/demo/DemoImports.h"

#include "db/Konverzie.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>

namespace demo::detail {

namespace {

const QString H2 = QStringLiteral("HODN_002"), H4 = QStringLiteral("HODN_004"), H11 = QStringLiteral("HODN_011"),
              H12 = QStringLiteral("HODN_012"), H20 = QStringLiteral("HODN_020"), H21 = QStringLiteral("HODN_021"),
              H30 = QStringLiteral("HODN_030"), H31 = QStringLiteral("HODN_031"), H32 = QStringLiteral("HODN_032");

// Reads a source row as the imports do: NULL is 0, texts are trimmed.
struct Src {
    // Both members are references, so a Src must not outlive the table or a change to the number
    // of its rows.
    const TableData& t;
    const Row& r;
    int i(const char* c) const { return t.get(r, QString::fromLatin1(c)).toInt(); }
    qint64 l(const char* c) const { return t.get(r, QString::fromLatin1(c)).toLongLong(); }
    double d(const char* c) const { return t.get(r, QString::fromLatin1(c)).toDouble(); }
    QString s(const char* c) const { return t.get(r, QString::fromLatin1(c)).toString().trimmed(); }
};

// Rows of a table in the order of a key, as the source query's ORDER BY returns them.
template <typename Key>
std::vector<Row*> sorted(TableData& t, Key key) {
    // The pointers lead into t.rows itself, so callers can write to a row while looping, but
    // adding or removing rows would leave them dangling.
    std::vector<Row*> rows;
    for (Row& r : t.rows) rows.push_back(&r);
    // A stable sort keeps rows with equal keys in table order, which keeps the order of node
    // creation repeatable. The key is worked out again at each comparison, so it must not change
    // during the sort.
    std::stable_sort(rows.begin(), rows.end(), [&](Row* a, Row* b) { return key(*a) < key(*b); });
    return rows;
}

// Sets a write-back column in every row whose key column equals the value.
void writeBack(TableData& t, const char* keyColumn, const QVariant& key, const char* column, int id) {
    // Column positions are looked up once, before the loop. Rows sharing the key all receive the
    // id, and a NULL key cell compares as 0.
    const int k = t.col(QString::fromLatin1(keyColumn)), c = t.col(QString::fromLatin1(column));
    for (Row& r : t.rows)
        if (r[size_t(k)].toLongLong() == key.toLongLong()) r[size_t(c)] = id;
}

}  // namespace

// The first row with the card number decides, in table order, even if its ID_ARTIKEL is still
// empty and so reads as 0. seal() in glazingTables() picks differently among rows of the same
// card.
int Imports::card(qint64 karta) const {
    if (karta == 0) return 0;
    const TableData& t = c_.prev.table(QStringLiteral("SKLAD"));
    for (const Row& r : t.rows)
        if (t.get(r, QStringLiteral("KARTA")).toLongLong() == karta) return t.get(r, QStringLiteral("ID_ARTIKEL")).toInt();
    return 0;
}

// Colour number 0 means no colour and returns early, so a source row numbered 0 can't be matched
// by accident.
int Imports::colour(int cFarby) const {
    if (cFarby == 0) return 0;
    const TableData& t = c_.prev.table(QStringLiteral("SYS_FARB"));
    for (const Row& r : t.rows)
        if (t.get(r, QStringLiteral("C_FARBY")).toInt() == cFarby) return t.get(r, QStringLiteral("ID_PARAM")).toInt();
    return 0;
}

int Imports::zaskTab(int cTabulky) const {
    if (cTabulky == 0) return 0;
    const TableData& t = c_.prev.table(QStringLiteral("ZASK_TES"));
    for (const Row& r : t.rows)
        if (t.get(r, QStringLiteral("C_TABULKY")).toInt() == cTabulky)
            return t.get(r, QStringLiteral("ID_PARAMETER")).toInt();
    return 0;
}

// Unlike card() and colour(), this has no early return for 0, so 0 is searched for like any other
// number. The result is the list node of a description, not the description's own node.
int Imports::popis(int cPopisu) const {
    const TableData& t = c_.prev.table(QStringLiteral("SYS_PRO2"));
    for (const Row& r : t.rows)
        if (t.get(r, QStringLiteral("C_POPISU")).toInt() == cPopisu) return t.get(r, QStringLiteral("ID_PARAMETER")).toInt();
    return 0;
}

// Returns the raster cell that sashRasters() made for the source row. There is no early return for
// 0 here either, so handleHeights() tests for 0 before calling.
int Imports::zozn(int cZozn) const {
    const TableData& t = c_.prev.table(QStringLiteral("SYS_KOV1"));
    for (const Row& r : t.rows)
        if (t.get(r, QStringLiteral("C_ZOZN")).toInt() == cZozn) return t.get(r, QStringLiteral("ID_PARAMETER")).toInt();
    return 0;
}

// Cards are created in order of card number and then article, whatever the order of the table,
// because the order of creation decides which card comes first in the builder.
void Imports::stock() {
    TableData& t = c_.prev.table(QStringLiteral("SKLAD"));
    const int anchor = b_.anchorOf(22);
    auto rows = sorted(t, [&](const Row& r) {
        return std::make_tuple(t.get(r, QStringLiteral("KARTA")).toLongLong(), t.get(r, QStringLiteral("ARTIKEL")).toInt());
    });
    for (Row* r : rows) {
        Src s{t, *r};
        if (s.i("POUZITE") != 1) continue;  // "Mám konvertovať len záznami ... POZITE na TRUE ?" Yes
        // The import refuses a supplier or an article group beyond 16 bits.
        for (const char* column : {"DODAVATEL", "ART_SKUP"})
            if (s.l(column) < 0 || s.l(column) > 0xFFFF)
                throw std::runtime_error(std::string("demo stock card with ") + column + " beyond 16 bits");
        schema::Card card{s.l("KARTA"), s.s("MATER_C"), c_.tx(s.s("NAZOV")), s.d("JEDN_CENA"), s.s("M_J"),
                          s.i("DODAVATEL"), s.i("ART_SKUP")};
        const int id = b_.card(anchor, card);
        // Only this row gets the id, not every row with the same KARTA, so several articles of one
        // card keep separate ids.
        t.set(*r, QStringLiteral("ID_ARTIKEL"), id);
    }
}

void Imports::colours() {
    TableData& t = c_.prev.table(QStringLiteral("SYS_FARB"));
    const int anchor = b_.anchorOf(76);
    // Numbering goes on from the value found here, as the counter is raised before use: a start of
    // 7 gives the first colour 8 and the next 9.
    int order = b_.maxOrder(anchor, {2, 16});
    for (Row* r : sorted(t, [&](const Row& r) { return t.get(r, QStringLiteral("C_FARBY")).toInt(); })) {
        Src s{t, *r};
        const int item = b_.ordered(anchor, 16, c_.tx(s.s("NAZOV")), 0, ++order);
        t.set(*r, QStringLiteral("ID_PARAM"), item);
        // Only the low eight bits are kept, so each part lies between 0 and 255; a source value of
        // 300 becomes 44.
        const int red = s.i("RED") & 0xFF, green = s.i("GREEN") & 0xFF, blue = s.i("BLUE") & 0xFF;
        // The fourth value packs the colour into one decimal number with three digits per part.
        // Red 255, green 128 and blue 0 give 255128000, and the largest result, 255255255, still
        // fits an int.
        b_.value(item, 45, H30, {red, green, blue, red * 1000000 + green * 1000 + blue});
        if (s.i("RAL") > 0) b_.node(item, 154, s.i("RAL"));
    }
}

void Imports::grids() {
    TableData& t = c_.prev.table(QStringLiteral("MRIEZKY"));
    const int anchor = b_.anchorOf(32);
    for (Row* r : sorted(t, [&](const Row& r) { return t.get(r, QStringLiteral("C_MRIEZKY")).toInt(); })) {
        Src s{t, *r};
        // Both colours have to be converted already. If either gives 0 the row is dropped before a
        // node exists, so no half-filled grid is left behind.
        const int f1 = colour(s.i("C_FARBY1")), f2 = colour(s.i("C_FARBY2"));
        if (!f1 || !f2) continue;  // the converting form is an inner join
        const int item = b_.ordered(anchor, 16, c_.tx(s.s("NAZOV")));
        b_.value(item, 37, H4, {s.d("CENA_BM")});
        b_.value(item, 56, H11, {f1, f2});
        b_.value(item, 44, H12, {s.d("CENA_KRS"), s.d("CENA_KRA")});
        b_.value(item, 57, H31, {s.d("SIRKA"), s.d("HRUBKA"), s.d("MIN_MEDZ"), s.d("MAX_MEDZ")});
    }
}

void Imports::glass() {
    TableData& t = c_.prev.table(QStringLiteral("SKL_VYPL"));
    for (Row* r : sorted(t, [&](const Row& r) {
             return std::make_pair(t.get(r, QStringLiteral("C_SKUPINY")).toInt(), t.get(r, QStringLiteral("PORADIE")).toInt());
         })) {
        Src s{t, *r};
        // C_SKUPINY is used directly as the id of the parent node, so no anchor is looked up here.
        const int item = b_.ordered(s.i("C_SKUPINY"), 16, c_.tx(s.s("NAZOV")));
        b_.value(item, 37, H4, {s.d("CENA")});
        const int f1 = colour(s.i("C_FARBY1")), f2 = colour(s.i("C_FARBY2"));
        // One known colour is enough, unlike in grids(), and the other is then stored as 0.
        if (f1 > 0 || f2 > 0) b_.value(item, 56, H11, {f1, f2});
        const double d1 = s.d("MIN_SIRKA"), d2 = s.d("MAX_SIRKA"), d3 = s.d("MIN_VYSKA"), d4 = s.d("MAX_VYSKA");
        // The four limits are stored together as soon as one is positive, so a limit that isn't
        // set is kept as 0 in its own position.
        if (d1 > 0 || d2 > 0 || d3 > 0 || d4 > 0) b_.value(item, 49, H31, {d1, d2, d3, d4});
        if (s.d("HRUBKA") > 0) b_.value(item, 35, H2, {s.d("HRUBKA")});
        if (s.d("MEDZERA") > 0) b_.value(item, 36, H2, {s.d("MEDZERA")});
        if (s.d("MAX_PLOCHA") > 0) b_.value(item, 46, H2, {s.d("MAX_PLOCHA")});
        if (s.i("C_SRAFU") > 0) b_.node(item, 40, s.i("C_SRAFU"));
        const int art = card(s.l("ARTIKEL"));
        if (art > 0) b_.node(item, 131, art);
        if (s.i("ID_REZIA") > 0) b_.node(item, 116, s.i("ID_REZIA"));
        if (s.d("MINIM_CENA") > 0) b_.value(item, 136, H4, {s.d("MINIM_CENA")});
    }
}

void Imports::reinforcements() {
    TableData& t = c_.prev.table(QStringLiteral("VYSTUZE"));
    const int anchor = b_.anchorOf(44);
    for (Row& r : t.rows) {  // no ORDER BY: the order of the table
        Src s{t, r};
        const int item = b_.ordered(anchor, 16, c_.tx(s.s("NAZOV")));
        // descriptions() later reads this id by C_VYSTUZ, so reinforcements have to be imported
        // before descriptions.
        t.set(r, QStringLiteral("ID_PARAM"), item);
        b_.value(item, 139, H32, {card(s.l("ARTIKEL")), 0, s.d("IX"), 0.0});
    }
}

// Copies the source rows, sorts the copies by table number and bounds, then makes one type 20 node
// per table number with a type 76 value for each row beneath it.
void Imports::glazingTables() {
    TableData& t = c_.prev.table(QStringLiteral("ZASK_TES"));
    const TableData& sklad = c_.prev.table(QStringLiteral("SKLAD"));
    const int anchor = b_.anchorOf(25);
    // A seal takes the lowest article of its card; every source row stays one row (the demo has
    // no seal without an imported card, which the import refuses).
    auto seal = [&](qint64 karta) {
        int lowest = 0;
        if (karta == 0) return 0;
        for (const Row& r : sklad.rows) {
            const int id = sklad.get(r, QStringLiteral("ID_ARTIKEL")).toInt();
            // Rows without an id are passed over and the smallest id wins: a card with articles
            // 812 and 805 gives 805, whichever comes first in the table.
            if (sklad.get(r, QStringLiteral("KARTA")).toLongLong() == karta && id > 0 && (lowest == 0 || id < lowest))
                lowest = id;
        }
        return lowest;
    };
    struct Conv {
        int table;
        double min, max;
        qint64 prof, listy;
    };
    std::vector<Conv> rows;
    for (const Row& r : t.rows) {
        Src s{t, r};
        rows.push_back({s.i("C_TABULKY"), s.d("HRUB_MIN"), s.d("HRUB_MAX"), s.l("TESN_PROF"), s.l("TESN_LISTY")});
    }
    // The table number leads the comparison, which puts rows of one table next to each other. The
    // loop below depends on that, since it only looks at the previous row.
    std::stable_sort(rows.begin(), rows.end(), [](const Conv& a, const Conv& b) {
        return std::tie(a.table, a.min, a.max, a.prof, a.listy) < std::tie(b.table, b.min, b.max, b.prof, b.listy);
    });
    int previous = 0, tableNode = 0;
    for (const Conv& r : rows) {
        // Table numbers 3, 3, 5 give two nodes. Number 0 never forms a group, because a previous
        // value of 0 also starts a new node.
        if (tableNode == 0 || r.table != previous || previous == 0) {
            tableNode = b_.node(anchor, 20);
            writeBack(t, "C_TABULKY", r.table, "ID_PARAMETER", tableNode);
        }
        previous = r.table;
        b_.value(tableNode, 76, H32, {seal(r.prof), seal(r.listy), r.min, r.max});
    }
}

// Creates one item per description with its sizes, end caps and reinforcements, then an empty list
// node for profileLists() to fill. It needs the ids written by stock(), reinforcements() and
// glazingTables().
void Imports::descriptions() {
    TableData& t = c_.prev.table(QStringLiteral("SYS_PRO2"));
    const TableData& vyst = c_.prev.table(QStringLiteral("VYSTUZE"));
    // Gives the converted id together with the source name, because the name becomes the title of
    // a node further down. An unknown number gives id 0, which the caller skips.
    auto reinforcement = [&](int cVystuz) -> std::pair<int, QString> {
        for (const Row& r : vyst.rows)
            if (vyst.get(r, QStringLiteral("C_VYSTUZ")).toInt() == cVystuz)
                return {vyst.get(r, QStringLiteral("ID_PARAM")).toInt(), vyst.get(r, QStringLiteral("NAZOV")).toString()};
        return {0, QString()};
    };
    // Names are compared by character code and not by language rules, so accented letters sort
    // after z. A locale-aware comparison would change the order of the nodes.
    auto rows = sorted(t, [&](const Row& r) {
        return std::make_tuple(t.get(r, QStringLiteral("C_SKUPINY")).toInt(), t.get(r, QStringLiteral("C_SYSTEMU")).toInt(),
                               t.get(r, QStringLiteral("NAZOV")).toString());
    });
    // The anchors are fetched once and compared with the owner of each row. A row whose owner is
    // none of them still becomes an item, but gets no size values.
    const int o34 = b_.anchorOf(34), o35 = b_.anchorOf(35), o36 = b_.anchorOf(36), o37 = b_.anchorOf(37),
              o38 = b_.anchorOf(38), o39 = b_.anchorOf(39), o40 = b_.anchorOf(40), o41 = b_.anchorOf(41),
              o42 = b_.anchorOf(42);
    for (Row* r : rows) {
        Src s{t, *r};
        const int owner = s.i("C_SKUPINY");
        const int item = b_.ordered(owner, 16, c_.tx(s.s("NAZOV")));
        if (s.i("C_SYSTEMU") > 0) b_.node(item, 54, s.i("C_SYSTEMU"));
        if (s.i("DL_TYCE") >= 1) b_.node(item, 138, s.i("DL_TYCE"));
        if (s.i("ID_REZIA_KONSTR") >= 1) b_.node(item, 116, s.i("ID_REZIA_KONSTR"));
        if (s.i("ID_REZIA_DOPL") >= 1) b_.node(item, 130, s.i("ID_REZIA_DOPL"));
        // These two accept negative values and leave out only zero, while the fields above need a
        // positive number.
        if (s.i("SKR_VLAST") != 0) b_.node(item, 68, s.i("SKR_VLAST"));
        if (s.i("SKR_SUSED") != 0) b_.node(item, 75, s.i("SKR_SUSED"));
        const double v1 = s.d("VYSKA1"), v2 = s.d("VYSKA2"), v3 = s.d("VYSKA3"), v4 = s.d("VYSKA4");
        if (owner == o39) {
            if (s.i("TYP_REZU") > 0) b_.node(item, 65, s.i("TYP_REZU"));
            const int ram = zaskTab(s.i("RAM_ZASK_TAB")), kri = zaskTab(s.i("KRI_ZASK_TAB"));
            // A range is stored only if its glazing table was converted and its upper limit is
            // positive. The range and the link to the table are written together, so neither
            // appears alone.
            if (ram > 0 && s.d("MAX_ZASK_RAM") > 0) {
                b_.value(item, 70, H12, {s.d("MIN_ZASK_RAM"), s.d("MAX_ZASK_RAM")});
                b_.node(item, 73, ram);
            }
            if (kri > 0 && s.d("MAX_ZASK_KRI") > 0) {
                b_.value(item, 71, H12, {s.d("MIN_ZASK_KRI"), s.d("MAX_ZASK_KRI")});
                b_.node(item, 74, kri);
            }
            b_.value(item, 72, H12, {v3, v4});
        } else if (owner == o34 || owner == o35 || owner == o36 || owner == o37 || owner == o42) {
            if (s.i("TYP_REZU") > 0) b_.node(item, 65, s.i("TYP_REZU"));
            if (s.i("TYP_ZASK") > 0) b_.node(item, 55, s.i("TYP_ZASK"));
            const int doraz = card(s.l("DORAZ_TESN"));
            if (doraz > 0) b_.node(item, 67, doraz);
            b_.value(item, 58, H31, {v1, v2, v3, v4});
            if (s.i("MIN_POLOMER") > 0) b_.node(item, 78, s.i("MIN_POLOMER"));
        } else if (owner == o40 || owner == o41) {
            if (s.i("TYP_REZU") > 0) b_.node(item, 65, s.i("TYP_REZU"));
            // All four heights are stored even when they are 0. The branch for o40 and o41 leaves
            // out the first one, and the branch for o39 the first two.
            b_.value(item, 91, H20, {v2, v3, v4});
            if (s.i("MIN_POLOMER") > 0) b_.node(item, 78, s.i("MIN_POLOMER"));
        } else if (owner == o38) {
            if (s.i("TYP_REZU") > 0) b_.node(item, 65, s.i("TYP_REZU"));
            b_.value(item, 58, H31, {v1, v2, v3, v4});
            if (s.i("MIN_POLOMER") > 0) b_.node(item, 78, s.i("MIN_POLOMER"));
        }
        // The group node is made when the first usable cap turns up, so an item without caps has
        // no empty group. Reinforcements below work the same way.
        int capGroup = 0;
        for (int n = 1; n <= 6; ++n) {
            const int art = card(t.get(*r, QStringLiteral("KONCOVKA%1").arg(n)).toLongLong());
            const int count = t.get(*r, QStringLiteral("POC_KONC%1").arg(n)).toInt();
            // Caps 1 to 4 need both an article and a positive count. Caps 5 and 6 need only the
            // article, and a count of 0 is allowed for them.
            const bool wanted = n <= 4 ? (count > 0 && art > 0) : art > 0;
            if (!wanted) continue;
            if (!capGroup) capGroup = b_.node(item, 63);
            if (n <= 4) {
                // The second number of the pair repeats the type of the child that holds the
                // count. Article 310 with count 4 gives the pair 310, 125 and below it a type 125
                // node with 4.
                b_.node(b_.value(capGroup, 64, H11, {art, 125}), 125, count);
            } else if (count != 0) {
                b_.node(b_.value(capGroup, 64, H11, {art, 68}), 68, count);
            } else {
                // Without a count there is no child node, and the 0 in the pair says so.
                b_.value(capGroup, 64, H11, {art, 0});
            }
        }
        int reinfGroup = 0;
        for (int n = 1; n <= 2; ++n) {
            const auto [id, name] = reinforcement(t.get(*r, QStringLiteral("VYSTUZ%1").arg(n)).toInt());
            // A reinforcement that is unknown or has no id yet is left out together with its name
            // and its SKR_VYST value.
            if (id <= 0) continue;
            if (!reinfGroup) reinfGroup = b_.node(item, 59);
            const int v = b_.ordered(reinfGroup, 16, c_.tx(name.trimmed()));
            b_.value(v, 60, H21, {id, t.get(*r, QStringLiteral("SKR_VYST%1").arg(n)).toInt(), 1});
        }
        // The screw and the two lengths hang on the item itself, but are written only if at least
        // one reinforcement was accepted.
        if (reinfGroup) {
            const int screw = card(s.l("SKRUTKA_V"));
            if (screw > 0) b_.node(item, 66, screw);
            if (s.i("MIN_DL_V_V") > 0) b_.node(item, 61, s.i("MIN_DL_V_V"));
            if (s.i("MIN_DL_V_Z") > 0) b_.node(item, 62, s.i("MIN_DL_V_Z"));
        }
        // The list node is made for each description, and its id is what popis() returns. Its
        // owner is the item and the item's owner is the group, a chain that profileLists() climbs.
        const int list = b_.node(item, 77);
        writeBack(t, "C_POPISU", s.i("C_POPISU"), "ID_PARAMETER", list);
    }
}

// Resolves descriptions and colours first and sorts by the results, so the nodes follow the order
// of the converted ids and not that of the source numbers.
void Imports::profileLists() {
    TableData& t = c_.prev.table(QStringLiteral("SYS_PRO3"));
    struct Conv {
        Row* row;
        int list, id, f1, f2, f3, f4;
    };
    // A missing colour counts as 0 on both sides of the split; rows that read alike stay two.
    std::vector<Conv> rows;
    for (Row& r : t.rows) {
        Src s{t, r};
        // The split compares source colour numbers, before conversion: 5 and 3 give 1, 3 and 5
        // give 2, and equal numbers give 1.
        rows.push_back({&r, popis(s.i("C_POPISU")), s.i("C_FARBY1") >= s.i("C_FARBY2") ? 1 : 2, colour(s.i("C_FARBY1")),
                        colour(s.i("C_FARBY2")), colour(s.i("C_FARBY3")), colour(s.i("C_FARBY4"))});
    }
    // Within a list the split comes first, then the second colour before the first. Changing this
    // order changes the order in which the items are created.
    std::stable_sort(rows.begin(), rows.end(), [](const Conv& a, const Conv& b) {
        return std::tie(a.list, a.id, a.f2, a.f1) < std::tie(b.list, b.id, b.f2, b.f1);
    });
    const int o38 = b_.anchorOf(38), o39 = b_.anchorOf(39), o42 = b_.anchorOf(42), o43 = b_.anchorOf(43),
              o45 = b_.anchorOf(45), o46 = b_.anchorOf(46), o47 = b_.anchorOf(47);
    for (const Conv& cv : rows) {
        Src s{t, *cv.row};
        const int item = b_.ordered(cv.list, 16, c_.tx(s.s("NAZOV")));
        const int art = card(s.l("ARTIKEL"));
        if (art > 0) b_.value(item, 64, H11, {art, 0});
        if (s.i("KATEGORIA") > 0) b_.node(item, 135, s.i("KATEGORIA"));
        int group = 0;
        for (int n = 1; n <= 2; ++n) {
            // The number is stored as read, with no lookup in VYSTUZE, unlike the fields of the
            // same name in descriptions().
            const int v = t.get(*cv.row, QStringLiteral("VYSTUZ%1").arg(n)).toInt();
            if (v <= 0) continue;
            if (!group) group = b_.node(item, 82);
            b_.value(group, 83, H11, {v, t.get(*cv.row, QStringLiteral("VYST_POUZ%1").arg(n)).toInt()});
        }
        // Goes up from the list node to its description and on to the group that owns it. That
        // group decides which colours are kept: the second and third, the first and fourth, or all
        // four.
        const int kind = b_.nodeOf(b_.nodeOf(cv.list).owner).owner;
        if (kind == o39)
            b_.value(item, 81, H11, {cv.f2, cv.f3});
        else if (kind == o38 || kind == o42 || kind == o43 || kind == o45 || kind == o46 || kind == o47)
            b_.value(item, 80, H11, {cv.f1, cv.f4});
        else
            b_.value(item, 79, H30, {cv.f1, cv.f2, cv.f3, cv.f4});
        // Each positive entry becomes its own type 54 node, gaps are skipped and repeated systems
        // are not merged.
        for (int n = 1; n <= 10; ++n) {
            const int system = t.get(*cv.row, QStringLiteral("SYST%1").arg(n)).toInt();
            if (system > 0) b_.node(item, 54, system);
        }
    }
}

void Imports::profileAccessories() {
    TableData& t = c_.prev.table(QStringLiteral("PROFILY_DOPLNKY"));
    // The key is the converted list id, so rows of one description stand together and PORADIE
    // orders them inside it.
    auto rows = sorted(t, [&](const Row& r) {
        return std::make_pair(popis(t.get(r, QStringLiteral("C_POPISU")).toInt()), t.get(r, QStringLiteral("PORADIE")).toInt());
    });
    int previous = 0, group = 0;
    for (Row* r : rows) {
        Src s{t, *r};
        const int list = popis(s.i("C_POPISU"));
        if (previous == 0 || list != previous) {
            // popis() gives the list node, so its owner is the description, and the group is
            // placed beside the list instead of inside it.
            group = b_.node(b_.nodeOf(list).owner, 119);  // one accessory group per description
            previous = list;
        }
        const int item = b_.ordered(group, 16, c_.tx(s.s("NAZOV")));
        for (int n = 1; n <= 2; ++n) {
            const int art = card(t.get(*r, QStringLiteral("ARTIKEL%1").arg(n)).toLongLong());
            const int qty = t.get(*r, QStringLiteral("MNOZSTVO%1").arg(n)).toInt();
            if (art <= 0) continue;
            const int a = b_.value(item, 64, H11, {art, 125});
            // An article without a quantity is still kept; only the node for the quantity is left
            // out.
            if (qty > 0) b_.node(a, 125, qty);
        }
    }
}

void Imports::pieceAccessories() {
    TableData& t = c_.prev.table(QStringLiteral("DOP_MENU"));
    for (Row* r : sorted(t, [&](const Row& r) {
             return std::make_pair(t.get(r, QStringLiteral("SKUPINA")).toInt(), t.get(r, QStringLiteral("PORADIE")).toInt());
         })) {
        Src s{t, *r};
        const int item = b_.ordered(s.i("SKUPINA"), 16, c_.tx(s.s("NAZOV")));
        for (int n = 1; n <= 5; ++n) {
            const int art = card(t.get(*r, QStringLiteral("ARTIKEL%1").arg(n)).toLongLong());
            const int count = t.get(*r, QStringLiteral("POCET%1").arg(n)).toInt();
            // Here the count sits in the pair itself, so an article without a positive count is
            // dropped altogether.
            if (art > 0 && count > 0) b_.value(item, 120, H11, {art, count});
        }
        if (s.i("KATEGORIA") > 0) b_.node(item, 135, s.i("KATEGORIA"));
    }
}

void Imports::surfaceFinishes() {
    TableData& t = c_.prev.table(QStringLiteral("POVRCH_UPR"));
    const int anchor = b_.anchorOf(102);
    for (Row* r : sorted(t, [&](const Row& r) { return t.get(r, QStringLiteral("PORADIE")).toInt(); })) {
        Src s{t, *r};
        const int item = b_.ordered(anchor, 16, c_.tx(s.s("NAZOV")));
        b_.value(item, 80, H11, {colour(s.i("C_FARBY1")), colour(s.i("C_FARBY4"))});
        int group = 0;
        for (int n = 1; n <= 5; ++n) {
            const int art = card(t.get(*r, QStringLiteral("ARTIKEL%1").arg(n)).toLongLong());
            // Quantities are read as doubles so that fractions survive; toInt() would lose the
            // part after the decimal point.
            const double qty = t.get(*r, QStringLiteral("MNOZSTVO%1").arg(n)).toDouble();
            if (art <= 0 || qty <= 0) continue;
            // The group node carries the article of the first accepted row as its own value, so
            // the order of the ARTIKEL columns matters.
            if (!group) group = b_.node(item, 63, art);
            // Two levels are written: article 412 with quantity 2.5 gives the pair 412, 151 and
            // below it a type 151 value of 2.5.
            b_.value(b_.value(group, 64, H11, {art, 151}), 151, H2, {qty});
        }
    }
}

// Builds levels of type, colour variant and raster under each group. The rows are flat and repeat
// the type, so the sort has to keep the rows of one type together.
void Imports::areaAccessories() {
    TableData& t = c_.prev.table(QStringLiteral("DOP_PLOS_TYPY"));
    auto rows = sorted(t, [&](const Row& r) {
        return std::make_tuple(t.get(r, QStringLiteral("SKUPINA")).toInt(), t.get(r, QStringLiteral("C_TYP")).toInt(),
                               t.get(r, QStringLiteral("PORADIE1")).toInt(), t.get(r, QStringLiteral("PORADIE2")).toInt());
    });
    int owner = 0, type = 0, typeNode = 0;
    for (Row* r : rows) {
        Src s{t, *r};
        // Clearing the type forces a new type node, even when the next group starts with the same
        // C_TYP as the last one ended with.
        if (s.i("SKUPINA") != owner) {
            owner = s.i("SKUPINA");
            type = 0;
        }
        if (type == 0 || s.i("C_TYP") != type) {
            // The name and TYP3ROZM come from the first row of the type; later rows of that type
            // add only variants.
            typeNode = b_.ordered(owner, 16, c_.tx(s.s("NAZOV")));
            if (s.i("TYP3ROZM") > 0) b_.node(typeNode, 140, s.i("TYP3ROZM"));
            type = s.i("C_TYP");
        }
        const int variant = b_.ordered(typeNode, 16, c_.tx(s.s("FARBA")));
        if (s.i("KATEGORIA") > 0) b_.node(variant, 135, s.i("KATEGORIA"));
        // Each variant gets its own raster node. Type 89 is what areaPrices() insists on for the
        // nodes it puts prices under.
        const int raster = b_.node(variant, 89, 49);
        writeBack(t, "C_PODTYP", s.i("C_PODTYP"), "ID_RASTER", raster);
    }
}

// Shared by both price imports. ID_RASTER must already hold the ids of existing nodes, because the
// cells are hung directly under them.
void Imports::priceCells(const QString& table, int rasterType) {
    TableData& t = c_.prev.table(table);
    auto rows = sorted(t, [&](const Row& r) {
        return std::make_tuple(t.get(r, QStringLiteral("ID_RASTER")).toInt(), t.get(r, QStringLiteral("MIN_VYSKA")).toDouble(),
                               t.get(r, QStringLiteral("MAX_VYSKA")).toDouble(),
                               t.get(r, QStringLiteral("MIN_SIRKA")).toDouble());
    });
    // A cell whose bounds (cut to 4 decimals) its raster already has is reused with its prices.
    auto cut = [](double v) { return Real_Text(4, QStringLiteral("."), false, v).toDouble() + 0.0; };
    // The map lives for one call, so only cells made in this run are reused, not cells a raster
    // had before.
    std::map<std::tuple<int, double, double, double, double>, int> cells;
    auto price = [&](int cell, int type, double value) {
        // Written as a negated test so that a value that is not a number is refused as well as
        // zero and negatives.
        if (!(value > 0)) return;
        for (int child : b_.children(cell))
            if (b_.nodeOf(child).type == type) {
                TableData& h4 = b_.data().table(H4);
                // An existing price is overwritten in place, so the last positive one wins: 10,
                // then 12, then 0 for the same cell leaves 12.
                for (Row& row : h4.rows)
                    if (row[0].toInt() == b_.nodeOf(child).idHodn) row[1] = value;
                return;
            }
        b_.value(cell, type, H4, {value});
    };
    for (Row* r : rows) {
        Src s{t, *r};
        const int raster = s.i("ID_RASTER");
        // Existence is tested before the type is read. The whole import stops here, since prices
        // under a wrong node would otherwise go unnoticed.
        if (!b_.exists(raster) || (rasterType && b_.nodeOf(raster).type != rasterType))
            throw std::runtime_error("demo price row under a node that is no raster");
        const double b[4] = {s.d("MIN_SIRKA"), s.d("MAX_SIRKA"), s.d("MIN_VYSKA"), s.d("MAX_VYSKA")};
        const auto key = std::make_tuple(raster, cut(b[0]), cut(b[1]), cut(b[2]), cut(b[3]));
        auto it = cells.find(key);
        // The node keeps the full bounds of the first row that made the cell; the shortened ones
        // serve only for comparison.
        if (it == cells.end()) it = cells.emplace(key, b_.value(raster, 49, H31, {b[0], b[1], b[2], b[3]})).first;
        price(it->second, 37, s.d("JEDNCENA"));
        price(it->second, 136, s.d("MINCENA"));
    }
}

void Imports::areaPrices() { priceCells(QStringLiteral("DOP_PLOS_RASTER"), 89); }
void Imports::positionRasters() { priceCells(QStringLiteral("CEN_POZ_RASTER"), 0); }

std::vector<int> Imports::sashGroups() {
    TableData& t = c_.prev.table(QStringLiteral("KRIDLA1"));
    std::vector<int> out;
    for (Row* r : sorted(t, [&](const Row& r) {
             return std::make_pair(t.get(r, QStringLiteral("C_SKUPINY")).toInt(), t.get(r, QStringLiteral("PORADIE")).toInt());
         })) {
        Src s{t, *r};
        if (!b_.exists(s.i("C_SKUPINY")) || schema::tableOf(s.i("C_SKUPINY")) != 4)
            throw std::runtime_error("demo sash subgroup outside PARAM_04");
        // These nodes have type 22 and not the usual 16, and sashTypes() accepts only that type as
        // a parent.
        out.push_back(b_.ordered(s.i("C_SKUPINY"), 22, c_.tx(s.s("NAZOV"))));
    }
    return out;
}

void Imports::sashTypes() {
    TableData& t = c_.prev.table(QStringLiteral("KRIDLA2"));
    for (Row* r : sorted(t, [&](const Row& r) {
             return std::make_pair(t.get(r, QStringLiteral("C_SKUPINY")).toInt(), t.get(r, QStringLiteral("PORADIE")).toInt());
         })) {
        Src s{t, *r};
        // C_SKUPINY must already hold the id of a subgroup node, so the subgroups have to exist
        // before this import runs.
        if (!b_.exists(s.i("C_SKUPINY")) || b_.nodeOf(s.i("C_SKUPINY")).type != 22)
            throw std::runtime_error("demo sash type outside a subgroup");
        const int item = b_.ordered(s.i("C_SKUPINY"), 16, c_.tx(s.s("NAZOV")));
        b_.value(item, 33, H21, {s.i("C_KLUCKY"), s.i("C_OTVAR"), s.i("C_KRID_STAT")});
        if (s.i("ID_REZIA") > 0) b_.node(item, 116, s.i("ID_REZIA"));
        if (s.i("TYP_GEN_NAZ") > 0) b_.node(item, 117, s.i("TYP_GEN_NAZ"));
        // The type 34 node, not the sash item, is written back. The sash imports below expect a
        // node of this type when they have to create a system node.
        const int hw = b_.node(item, 34);
        writeBack(t, "C_KRIDLO", s.i("C_KRIDLO"), "ID_PARAMETER", hw);
    }
}

// Makes one raster per pair of sash and system and one cell per source row. For one sash, systems
// 0, 0 and 5 give two rasters with two cells and one cell.
void Imports::sashRasters() {
    TableData& t = c_.prev.table(QStringLiteral("SYS_KOV1"));
    auto rows = sorted(t, [&](const Row& r) {
        return std::make_tuple(t.get(r, QStringLiteral("C_KRIDLO")).toInt(), t.get(r, QStringLiteral("C_SYSTEMU")).toInt(),
                               t.get(r, QStringLiteral("C_ZOZN")).toInt());
    });
    int previousSash = 0, system = 0, systemNode = 0, raster = 0;
    bool haveSystem = false;
    for (Row* r : rows) {
        Src s{t, *r};
        const int sash = s.i("C_KRIDLO");
        // A separate flag is needed because system 0 is a real value and can't also mean that no
        // system was chosen yet.
        if (previousSash == 0 || previousSash != sash) haveSystem = false;
        if (!haveSystem || s.i("C_SYSTEMU") != system) {
            system = s.i("C_SYSTEMU");
            haveSystem = true;
            systemNode = raster = 0;
            // Looks for nodes that already exist for this system and takes the first raster found
            // under any of them, so that a second one isn't made.
            for (int child : b_.children(sash)) {
                const auto n = b_.nodeOf(child);
                if (n.type != 84 || n.idHodn != system) continue;
                if (!systemNode) systemNode = child;
                for (int grand : b_.children(child))
                    if (b_.nodeOf(grand).type == 89 && !raster) raster = grand;
            }
            // The raster may hang under a later node of the same system than the first one found,
            // so the system node is set again from the raster's owner.
            if (raster) systemNode = b_.nodeOf(raster).owner;
            const bool hardwareNode = b_.exists(sash) && b_.nodeOf(sash).type == 34 && b_.nodeOf(sash).idHodn == 0;
            if (!raster && !systemNode && !hardwareNode) {
                // Forgetting the sash makes the next row search again, so no cell lands in the
                // raster of an earlier sash.
                previousSash = 0;  // skipped
                haveSystem = false;
                continue;
            }
            if (!raster) {
                if (!systemNode) systemNode = b_.node(sash, 84, system);
                raster = b_.node(systemNode, 89);
            }
        }
        const int cell = b_.value(raster, 49, H31, {s.d("DOL_SIR"), s.d("HOR_SIR"), s.d("DOL_VYS"), s.d("HOR_VYS")});
        // rasterHardware() and handleHeights() find their cell through this id, so both must run
        // after this import.
        writeBack(t, "C_ZOZN", s.i("C_ZOZN"), "ID_PARAMETER", cell);
        if (s.d("VYS_KLUC") > 0) b_.value(cell, 90, H2, {s.d("VYS_KLUC")});
        previousSash = sash;
    }
}

void Imports::hardwareItem(int list, int article, int qty, int zaradenie, int farba, int poloha, int system) {
    if (article <= 0) return;
    // Calls for one article that follow each other share an item if they name a system. Systems 0,
    // 3 and 5 give two items: one without a group, then one whose group holds 3 and 5. Calls must
    // therefore arrive sorted by article.
    if (system <= 0 || article != lastArticle_ || !group_) {
        const int item = b_.value(list, 50, H11, {article, qty});
        lastArticle_ = article;
        group_ = 0;
        if (zaradenie > 0) b_.node(item, 86, zaradenie);
        if (farba > 0 && poloha > 0) b_.value(item, 87, H11, {farba, poloha});
        if (system > 0) {
            group_ = b_.node(item, 88);
            b_.node(group_, 54, system);
        }
    } else {
        // A row that joins a group adds only its system; quantity, placement and colour stay those
        // of the row that opened the item.
        b_.node(group_, 54, system);
    }
}

void Imports::rasterHardware() {
    TableData& t = c_.prev.table(QStringLiteral("SYS_KOV2"));
    // Sorting by converted ids brings the rows of one cell together, then those of one article, as
    // hardwareItem() needs. Rows without a cell convert to 0, come first and are skipped.
    auto rows = sorted(t, [&](const Row& r) {
        return std::make_tuple(zozn(t.get(r, QStringLiteral("C_ZOZN")).toInt()),
                               card(t.get(r, QStringLiteral("ARTIKEL")).toLongLong()),
                               t.get(r, QStringLiteral("C_SYSTEMU")).toInt());
    });
    int cell = 0, list = 0;
    for (Row* r : rows) {
        Src s{t, *r};
        const int z = zozn(s.i("C_ZOZN"));
        if (z <= 0) continue;
        if (!cell || z != cell) {
            // The state of the last list must be cleared here, or an equal article in the next
            // cell would join a group of the cell before.
            lastArticle_ = 0;
            group_ = 0;
            list = 0;
            cell = 0;
            if (!b_.exists(z) || b_.nodeOf(z).type != 49) continue;
            // An existing type 85 list is reused only if its own value is 0; otherwise a new one
            // is made.
            for (int child : b_.children(z))
                if (!list && b_.nodeOf(child).type == 85 && b_.nodeOf(child).idHodn == 0) list = child;
            if (!list) list = b_.node(z, 85);
            cell = z;
        }
        hardwareItem(list, card(s.l("ARTIKEL")), s.i("MNOZSTVO"), s.i("ZARADENIE"), s.i("C_FARBY"), s.i("C_POLOHA"),
                     s.i("C_SYSTEMU"));
    }
}

void Imports::sashHardware() {
    TableData& t = c_.prev.table(QStringLiteral("SYS_KOV3"));
    auto rows = sorted(t, [&](const Row& r) {
        return std::make_tuple(t.get(r, QStringLiteral("C_KRIDLO")).toInt(), t.get(r, QStringLiteral("C_SYSTEMU")).toInt(),
                               card(t.get(r, QStringLiteral("ARTIKEL")).toLongLong()));
    });
    int previousSash = 0, system = 0, list = 0;
    bool haveSystem = false;
    lastArticle_ = 0;
    group_ = 0;
    for (Row* r : rows) {
        Src s{t, *r};
        const int sash = s.i("C_KRIDLO");
        if (previousSash == 0 || previousSash != sash) haveSystem = false;
        if (!haveSystem || s.i("C_SYSTEMU") != system) {
            system = s.i("C_SYSTEMU");
            haveSystem = true;
            // Clearing the group is enough to start afresh, because hardwareItem() opens a new
            // item whenever there is no group, whatever lastArticle_ still holds.
            group_ = 0;
            int systemNode = 0;
            list = 0;
            // Finds system nodes that sashRasters() may have made already, so rasters and hardware
            // lists of one system share a node.
            for (int child : b_.children(sash)) {
                const auto n = b_.nodeOf(child);
                if (n.type != 84 || n.idHodn != system) continue;
                if (!systemNode) systemNode = child;
                for (int grand : b_.children(child))
                    if (!list && b_.nodeOf(grand).type == 85) list = grand;
            }
            const bool hardwareNode = b_.exists(sash) && b_.nodeOf(sash).type == 34 && b_.nodeOf(sash).idHodn == 0;
            if (!list && !systemNode && !hardwareNode) {
                previousSash = 0;
                haveSystem = false;
                continue;
            }
            if (!list) {
                if (!systemNode) systemNode = b_.node(sash, 84, system);
                list = b_.node(systemNode, 85);
            }
        }
        // C_SYSTEMU has already chosen the list, so the systems grouped inside an item come from
        // C_SYS_PR.
        hardwareItem(list, card(s.l("ARTIKEL")), s.i("MNOZSTVO"), s.i("ZARADENIE"), s.i("C_FARBY"), s.i("C_POLOHA"),
                     s.i("C_SYS_PR"));
        previousSash = sash;
    }
}

// Puts each height either on a raster cell, when C_ZOZN leads to one, or on the system node of a
// sash. A C_ZOZN that matches nothing takes the second way too.
void Imports::handleHeights() {
    TableData& t = c_.prev.table(QStringLiteral("VYS_KLUCIEK"));
    auto conv = [&](const Row& r) {
        const int z = t.get(r, QStringLiteral("C_ZOZN")).toInt();
        return z == 0 ? 0 : zozn(z);
    };
    // The height breaks ties: the lowest height of a pair of sash and system is kept.
    auto rows = sorted(t, [&](const Row& r) {
        return std::make_tuple(conv(r), t.get(r, QStringLiteral("C_KRIDLO")).toInt(),
                               t.get(r, QStringLiteral("C_SYSTEMU")).toInt(), t.get(r, QStringLiteral("VYS_KLUC")).toDouble());
    });
    int sash = 0, system = 0;
    bool haveSystem = false;
    for (Row* r : rows) {
        Src s{t, *r};
        // This test stands before the pair is remembered, so a row without a height can't use up
        // the place of a later row that has one.
        if (s.d("VYS_KLUC") <= 0) continue;
        const int cell = conv(*r);
        if (cell > 0) {
            if (!b_.exists(cell) || b_.nodeOf(cell).type != 49)
                throw std::runtime_error("demo handle height under a node that is no raster cell");
            b_.value(cell, 90, H2, {s.d("VYS_KLUC")});
            continue;
        }
        if (!sash || s.i("C_KRIDLO") != sash) {
            haveSystem = false;
            sash = s.i("C_KRIDLO");
        }
        // With heights 1050 and 1100 for the same sash and system, the sort puts 1050 first and
        // 1100 is dropped here.
        if (haveSystem && s.i("C_SYSTEMU") == system) continue;  // only the first row of a pair
        system = s.i("C_SYSTEMU");
        haveSystem = true;
        int systemNode = 0;
        for (int child : b_.children(sash))
            if (!systemNode && b_.nodeOf(child).type == 84 && b_.nodeOf(child).idHodn == system) systemNode = child;
        if (!systemNode) {
            // The pair is already marked as handled at this point, so its remaining rows are
            // skipped as well and not tried again.
            if (!b_.exists(sash) || b_.nodeOf(sash).type != 34) continue;
            systemNode = b_.node(sash, 84, system);
        }
        b_.value(systemNode, 90, H2, {s.d("VYS_KLUC")});
    }
}

}  // namespace demo::detail
