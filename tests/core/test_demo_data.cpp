// The demo installation as the module finds it: type catalogue, skeleton, catalogue nodes,
// PREVODY consistent with the catalogue, INI files.
#include "tools/demo/DemoData.h"
#include "store/schema/TypeCatalog.h"
#include "tests/support/DemoFolder.h"
#include "tests/support/SqlFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

using demo::kDemoBkdName;

// Opened on first use and then shared by the tests of this file, as is PREVODY below. The tests
// only read through these handles, so their order does not matter.
const SqlFile& demoBkd() {
    static const SqlFile f(DemoFolder::shared().database(kDemoBkdName));
    return f;
}
const SqlFile& prevody() {
    static const SqlFile f(DemoFolder::shared().database(demo::kPrevodyName));
    return f;
}

QStringList columnsOf(const SqlFile& f, const QString& table) {
    QStringList out;
    for (const auto& c : f.rows(QStringLiteral("PRAGMA table_info(%1)").arg(table))) out << c[1].toString();
    return out;
}

// One catalogue node without its identifier: its owner node (0 for a root), its parameter type,
// and h, which is a row of the value table or another node, depending on the type.
struct Node {
    int owner, type, h;
};
// Collects the rows of the PARAM_ tables into one map by identifier. The columns are read by
// position, so they must come in the order identifier, owner, type, value. An identifier used
// twice would overwrite the earlier node.
std::map<int, Node> allNodes(const SqlFile& f) {
    std::map<int, Node> out;
    for (const auto& t : f.rows(QStringLiteral("SELECT NAME FROM SYSOBJECTS WHERE NAME LIKE 'PARAM_%'")))
        for (const auto& r : f.rows(QStringLiteral("SELECT * FROM %1").arg(t[0].toString())))
            out[r[0].toInt()] = Node{r[1].toInt(), r[2].toInt(), r[3].toInt()};
    return out;
}

// The value table a parameter type resolves to through the type tables ("" for none).
QString resolve(const SqlFile& f, int type, const QString& suffix = QString()) {
    // Goes from the parameter type to its value type and on to that type's ZDROJ; a NULL there
    // becomes an empty string. With a suffix both tables are the translated ones, so type 4 gives
    // HODN_001 without one and HODN_001_EN with the mutation's.
    return f.scalar(QStringLiteral("SELECT COALESCE(h.ZDROJ, '') FROM TYP_PARAM%1 p, TYP_HODN%1 h "
                                   "WHERE p.ID_TYP_PARAM = %2 AND p.ID_TYP_HODN = h.ID_TYP_HODN")
                        .arg(suffix)
                        .arg(type))
        .toString();
}

// A plain search that ignores sections: the first line starting with the key and an equals sign
// wins. The sign keeps "BKD" from matching a longer key, and everything after it is returned,
// further equals signs included, as the SQLK prefix needs.
QString iniValue(const QString& path, const QString& key) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
    return {};
}

}  // namespace

TEST(DemoData, SystemDatabaseListsTheDemoDatabases) {
    SqlFile bds(DemoFolder::shared().database(demo::kBdsName));
    // SQLite's user_version carries the structure version that opening a database checks: 3 for
    // the system database, 4 for each BKD.
    EXPECT_EQ(bds.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 3);
    const auto bkds = bds.rows(QStringLiteral("SELECT ID_BKD, DATABAZA, STRUKTURA FROM BKDS ORDER BY ID_BKD"));
    ASSERT_EQ(bkds.size(), 2u);
    for (const auto& r : bkds) {
        // The name is trimmed because padding from the column would otherwise end up in the file
        // name.
        SqlFile bkd(DemoFolder::shared().database(r[1].toString().trimmed()));
        ASSERT_TRUE(bkd.isOpen());
        EXPECT_EQ(bkd.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 4);
        // The version is stored twice, in the list of databases and in the database itself, and
        // the two have to agree.
        EXPECT_EQ(r[2].toInt(), 4);
        // WAL mode is kept in the database file, so a fresh connection reports it.
        EXPECT_EQ(bkd.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }
    const auto m = bds.rows(QStringLiteral("SELECT ID_BKD, ID_MUTACIA, HODN_001, HODN_010, HODN_040, TYP_HODN, TYP_PARAM "
                                           "FROM MUTACIE"));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0][0].toInt(), demo::kDemoBkdId);
    EXPECT_EQ(m[0][1].toInt(), 1);
    // Columns 2 to 6 hold table names. Each must exist exactly once in the demo database, or
    // switching to the mutation would query a table that is not there.
    for (int i = 2; i < 7; ++i)
        EXPECT_EQ(demoBkd().scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = '%1'")
                                       .arg(m[0][size_t(i)].toString()))
                      .toInt(),
                  1)
            << m[0][size_t(i)].toString().toStdString();
}

TEST(DemoData, TypeTablesHoldTogether) {
    for (const char* db : {"BKD_DEMO", "BKD_NOVA"}) {
        SqlFile f(DemoFolder::shared().database(QString::fromLatin1(db)));
        for (const QString& suffix : {QString(), demo::kMutationSuffix}) {
            // For BKD_NOVA only the tables without a suffix are checked.
            if (suffix.size() && QLatin1String(db) == QLatin1String("BKD_NOVA")) continue;
            // A parameter type with an unknown value type would drop out of the join in resolve
            // and seem to have no value table at all.
            EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM TYP_PARAM%1 WHERE ID_TYP_HODN NOT IN "
                                              "(SELECT ID_TYP_HODN FROM TYP_HODN%1)").arg(suffix)).toInt(), 0);
            EXPECT_GE(f.scalar(QStringLiteral("SELECT MAX(ID_TYP_HODN) FROM TYP_HODN%1").arg(suffix)).toInt(), 40);
            EXPECT_LE(f.scalar(QStringLiteral("SELECT MAX(ID_TYP_HODN) FROM TYP_HODN%1").arg(suffix)).toInt(), 255);
            EXPECT_GE(f.scalar(QStringLiteral("SELECT MAX(ID_TYP_PARAM) FROM TYP_PARAM%1").arg(suffix)).toInt(), 148);
            EXPECT_LE(f.scalar(QStringLiteral("SELECT MAX(ID_TYP_PARAM) FROM TYP_PARAM%1").arg(suffix)).toInt(), 65535);
            // No value row for the value-less and reference types, else deleting one would
            // delete an unrelated value row.
            EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM TYP_HODN%1 WHERE ID_TYP_HODN <= 2 AND "
                                              "COALESCE(ZDROJ, '') <> ''").arg(suffix)).toInt(), 0);
            EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM TYP_HODN%1 WHERE ID_TYP_HODN > 2 AND "
                                              "COALESCE(ZDROJ, '') = ''").arg(suffix)).toInt(), 0);
            // Their names caption single rows: no column separators.
            EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM TYP_PARAM%1 WHERE ID_TYP_HODN <= 2 AND "
                                              "(NAZOV_PARAMETRA LIKE '%:%' OR NAZOV_PARAMETRA LIKE '%/%')").arg(suffix)).toInt(), 0);
            // Compared as a whole set, so an extra system type fails just as a missing one does.
            QSet<int> system;
            for (const auto& r : f.rows(QStringLiteral("SELECT ID_TYP_PARAM FROM TYP_PARAM%1 WHERE SYST = 1").arg(suffix)))
                system << r[0].toInt();
            EXPECT_EQ(system, (QSet<int>{1, 2, 4, 7, 8}));
            EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM TYP_PARAM%1 WHERE ID_TYP_PARAM = 500000").arg(suffix)).toInt(), 0);
        }
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM OBJEKTY")).toInt(), 102);
        // With 102 rows, the bounds 1 and 102 leave no room for a gap as long as no identifier
        // repeats. SkeletonAnchorsTheBasicObjects relies on this when it finds object o at index o
        // - 1.
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT MIN(ID_PARAM) || '-' || MAX(ID_PARAM) FROM OBJEKTY")).toString(),
                  QStringLiteral("1-102"));
    }
}

TEST(DemoData, ParameterTypesResolveToTheTablesTheyAreWrittenWith) {
    // Keyed by value table, with the parameter types stored in it; the empty key gathers the types
    // that resolve to none.
    const std::map<QString, std::vector<int>> cases{
        {QStringLiteral("HODN_001"), {1, 4, 7, 21}},
        {QStringLiteral("HODN_002"), {30, 35, 36, 46, 90, 92, 100, 113, 118, 124, 127, 148, 151}},
        {QStringLiteral("HODN_004"), {37, 136}},
        {QStringLiteral("HODN_010"), {2, 8, 16, 19, 22}},
        {QStringLiteral("HODN_011"), {50, 56, 64, 80, 81, 83, 87, 120}},
        {QStringLiteral("HODN_012"), {44, 70, 71, 72, 144}},
        {QStringLiteral("HODN_020"), {91, 128}},
        {QStringLiteral("HODN_021"), {33, 60}},
        {QStringLiteral("HODN_030"), {45, 79}},
        {QStringLiteral("HODN_031"), {49, 57, 58, 115}},
        {QStringLiteral("HODN_032"), {76, 139}},
        {QStringLiteral("HODN_040"), {53}},
        // Value-less nodes and references: no value table.
        {QString(), {20, 34, 40, 54, 55, 59, 61, 62, 63, 65, 66, 67, 68, 73, 74, 75, 77, 78, 82, 84, 85, 86, 88, 89,
                     116, 117, 119, 125, 126, 130, 131, 134, 135, 138, 140, 154}},
    };
    for (const auto& [table, types] : cases)
        for (int type : types) {
            EXPECT_EQ(resolve(demoBkd(), type), table) << "type " << type;
            // Only three value tables have a translated copy; the rest are shared between
            // languages. So type 4 moves from HODN_001 to HODN_001_EN, while type 30 stays with
            // HODN_002 in both.
            const QString inMutation = (table == QLatin1String("HODN_001") || table == QLatin1String("HODN_010") ||
                                        table == QLatin1String("HODN_040"))
                                           ? table + demo::kMutationSuffix
                                           : table;
            EXPECT_EQ(resolve(demoBkd(), type, demo::kMutationSuffix), inMutation) << "mutation, type " << type;
        }
}

TEST(DemoData, EveryZdrojNamesAValueTableOfTheListedColumns) {
    // The order of the columns counts as well as their names, because rows are also read by
    // position.
    const std::map<QString, QStringList> expected{
        {QStringLiteral("HODN_001"), {"ID_HODN", "HODN"}},
        {QStringLiteral("HODN_002"), {"ID_HODN", "HODN"}},
        {QStringLiteral("HODN_004"), {"ID_HODN", "HODN"}},
        {QStringLiteral("HODN_010"), {"ID_HODN", "HODN1", "HODN2"}},
        {QStringLiteral("HODN_011"), {"ID_HODN", "HODN1", "HODN2"}},
        {QStringLiteral("HODN_012"), {"ID_HODN", "HODN1", "HODN2"}},
        {QStringLiteral("HODN_013"), {"ID_HODN", "HODN1", "HODN2"}},
        {QStringLiteral("HODN_020"), {"ID_HODN", "HODN1", "HODN2", "HODN3"}},
        {QStringLiteral("HODN_021"), {"ID_HODN", "HODN1", "HODN2", "HODN3"}},
        {QStringLiteral("HODN_030"), {"ID_HODN", "HODN1", "HODN2", "HODN3", "HODN4"}},
        {QStringLiteral("HODN_031"), {"ID_HODN", "HODN1", "HODN2", "HODN3", "HODN4"}},
        {QStringLiteral("HODN_032"), {"ID_HODN", "HODN1", "HODN2", "HODN3", "HODN4"}},
        {QStringLiteral("HODN_040"), {"ID_HODN", "KARTA", "MATER_C", "NAZOV", "JEDN_CENA", "M_J", "DODAVATEL", "ART_SKUP"}},
    };
    for (const QString& suffix : {QString(), demo::kMutationSuffix}) {
        const auto rows = demoBkd().rows(QStringLiteral("SELECT ZDROJ FROM TYP_HODN%1 WHERE ZDROJ <> ''").arg(suffix));
        // The same 13 tables with and without the suffix; a translated one replaces its original
        // and does not add to the list.
        EXPECT_EQ(rows.size(), 13u);
        for (const auto& r : rows) {
            const QString zdroj = r[0].toString();
            ASSERT_TRUE(zdroj.startsWith(QLatin1String("HODN_"))) << zdroj.toStdString();
            // The first eight characters drop the suffix: HODN_001_EN becomes HODN_001, so a
            // translated table is held to the columns of its original.
            const QString base = zdroj.left(8);
            // Checked first because at() below throws for a table that is not listed, which would
            // end the test without naming it.
            ASSERT_TRUE(expected.count(base)) << zdroj.toStdString();
            EXPECT_EQ(columnsOf(demoBkd(), zdroj), expected.at(base)) << zdroj.toStdString();
        }
    }
}

TEST(DemoData, MutationTablesTranslateEveryRow) {
    for (const char* table : {"HODN_001", "HODN_010", "HODN_040"}) {
        const QString base = QString::fromLatin1(table), mut = base + demo::kMutationSuffix;
        const int rows = demoBkd().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(base)).toInt();
        EXPECT_GT(rows, 0);
        // The join on ID_HODN counts rows with a partner. It equals the row count when each row
        // has one translation; a missing one makes it smaller.
        EXPECT_EQ(demoBkd().scalar(QStringLiteral("SELECT count(*) FROM %1 a, %2 b WHERE a.ID_HODN = b.ID_HODN").arg(base, mut)).toInt(),
                  rows)
            << table;
    }
    // A spot check that the copy is really translated: the node keeps its value identifier, and
    // only the table it is looked up in changes.
    EXPECT_EQ(demoBkd().scalar(QStringLiteral("SELECT b.HODN FROM PARAM_01 a, HODN_001_EN b WHERE a.ID_PARAM = 100000002 "
                                              "AND a.ID_HODN = b.ID_HODN")).toString(),
              QStringLiteral("Colours"));
    // The second column of HODN_010 must be the same in both languages; only the first may differ.
    EXPECT_EQ(demoBkd().scalar(QStringLiteral("SELECT count(*) FROM HODN_010 a, HODN_010_EN b WHERE a.ID_HODN = b.ID_HODN "
                                              "AND a.HODN2 <> b.HODN2")).toInt(), 0);
    // The translated types may differ in their names, but the value type and the system flag must
    // match for each of them.
    EXPECT_EQ(demoBkd().scalar(QStringLiteral("SELECT count(*) FROM TYP_PARAM a, TYP_PARAM_EN b WHERE a.ID_TYP_PARAM = "
                                              "b.ID_TYP_PARAM AND a.ID_TYP_HODN = b.ID_TYP_HODN AND a.SYST = b.SYST")).toInt(),
              demoBkd().scalar(QStringLiteral("SELECT count(*) FROM TYP_PARAM")).toInt());
}

TEST(DemoData, EveryNodeHasItsOwnerAndItsValue) {
    const auto nodes = allNodes(demoBkd());
    // Guards the loop below, which would pass without a single check on an empty catalogue.
    ASSERT_GT(nodes.size(), 500u);
    // These maps are filled in advance so that the loop over the nodes needs no query of its own.
    std::map<int, QString> zdroj;  // parameter type -> value table
    std::map<int, int> valueType;
    for (const auto& r : demoBkd().rows(QStringLiteral("SELECT p.ID_TYP_PARAM, p.ID_TYP_HODN, COALESCE(h.ZDROJ, '') "
                                                       "FROM TYP_PARAM p, TYP_HODN h WHERE p.ID_TYP_HODN = h.ID_TYP_HODN"))) {
        valueType[r[0].toInt()] = r[1].toInt();
        zdroj[r[0].toInt()] = r[2].toString();
    }
    // The identifiers present in each value table, loaded once per table although many types share
    // one.
    std::map<QString, QSet<int>> valueRows;
    for (const auto& [type, table] : zdroj)
        if (!table.isEmpty() && !valueRows.count(table))
            for (const auto& r : demoBkd().rows(QStringLiteral("SELECT ID_HODN FROM %1").arg(table))) valueRows[table] << r[0].toInt();
    QSet<int> typesUsed;
    for (const auto& [id, n] : nodes) {
        // The hundred millions of an identifier give its table: 300000016 / 100000000 is 3, so the
        // node belongs to PARAM_03.
        const int table = id / 100000000;
        // Must stop here for an unknown type: reading the map with it further down would add an
        // empty entry, and the node would pass as one without a value.
        ASSERT_TRUE(zdroj.count(n.type)) << id << " has unknown type " << n.type;
        typesUsed << n.type;
        if (n.owner == 0) {
            // The root always takes the first identifier of its table, for example 200000001 in
            // table 2.
            EXPECT_EQ(id, table * 100000000 + 1) << "root";
        } else {
            EXPECT_TRUE(nodes.count(n.owner)) << id << ": owner " << n.owner;
            // A branch stays within one table, so owners can be followed without looking into the
            // others.
            EXPECT_EQ(n.owner / 100000000, table) << id << ": owner in another table";
        }
        // What h must be depends on the type. With a value table it names a row there. With value
        // type 0 it is zero, except for type 89. With value type 1 it names another node, where
        // zero means no reference and type 40 is left out.
        if (!zdroj[n.type].isEmpty()) {
            EXPECT_TRUE(valueRows[zdroj[n.type]].contains(n.h)) << id << ": no row " << n.h << " in " << zdroj[n.type].toStdString();
        } else if (valueType[n.type] == 0) {
            EXPECT_TRUE(n.h == 0 || n.type == 89) << id << " carries a value";
        } else if (valueType[n.type] == 1 && n.h != 0 && n.type != 40) {
            EXPECT_TRUE(nodes.count(n.h)) << id << " (type " << n.type << ") refers to a missing node " << n.h;
        }
    }
    // Every type of the catalogue occurs at least once.
    for (const schema::ParamType& t : schema::paramTypes()) EXPECT_TRUE(typesUsed.contains(t.id)) << "type " << t.id;
    // Every value table holds rows, except the one no type uses.
    for (const schema::ValueType& v : schema::valueTypes()) {
        if (v.zdroj.isEmpty()) continue;
        const int rows = demoBkd().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(v.zdroj)).toInt();
        // Value type 13 has a table but no parameter type uses it, so rows there could belong to
        // no node.
        if (v.id == 13)
            EXPECT_EQ(rows, 0);
        else
            EXPECT_GT(rows, 0) << v.zdroj.toStdString();
    }
}

// A decimal column holds what its declared scale can hold: a value with binary noise beyond it
// differs between the embedded file and the SQL Server script, and a writer that cuts the
// fraction would store another number than the one shown.
TEST(DemoData, DecimalsStayWithinTheirColumnScale) {
    for (const char* db : {"BDS", "BKD_DEMO", "BKD_NOVA", "PREVODY", "BOD"}) {
        SqlFile f(DemoFolder::shared().database(QString::fromLatin1(db)));
        ASSERT_TRUE(f.isOpen()) << db;
        // Counts the columns that matched, because a pattern that fits no declaration would let
        // the test pass without comparing anything.
        int decimalColumns = 0;
        for (const auto& t : f.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
            for (const auto& c : f.rows(QStringLiteral("PRAGMA table_info(%1)").arg(t[0].toString()))) {
                // Picks the scale out of the declared type: DECIMAL(10,2) gives 2. Other
                // declarations do not match and are skipped.
                static const QRegularExpression decimal(QStringLiteral("^DECIMAL\\(\\d+,(\\d+)\\)$"));
                const auto m = decimal.match(c[2].toString());
                if (!m.hasMatch()) continue;
                ++decimalColumns;
                const QString column = c[1].toString(), table = t[0].toString();
                // Rounding to the scale must not change the value. In a column of scale 2, 1.25
                // stays equal and passes, while 1.234 becomes 1.23 and is counted.
                EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NOT NULL AND round(%2, %3) <> %2")
                                       .arg(table, column, m.captured(1)))
                              .toInt(),
                          0)
                    << db << " " << table.toStdString() << "." << column.toStdString();
            }
        if (QLatin1String(db) == QLatin1String("BKD_DEMO") || QLatin1String(db) == QLatin1String("PREVODY")) {
            EXPECT_GT(decimalColumns, 10) << db;
        }
    }
}

TEST(DemoData, SkeletonAnchorsTheBasicObjects) {
    // Table and type of each object the basic data objects create.
    auto expectedType = [](int o) {
        // Each object falls under one of these conditions or through to type 4. Object 72 gives
        // 16, for example, and its neighbours 71 and 73 give 84.
        if (o == 1 || (o >= 57 && o <= 70) || o == 72 || o == 74) return 16;
        if ((o >= 2 && o <= 21) || o == 83 || o == 84 || o == 86 || o == 87 || o == 89 || o == 90) return 1;
        if (o == 23 || o == 24 || o == 28 || o == 48 || o == 53 || (o >= 77 && o <= 80)) return 7;
        if ((o >= 34 && o <= 47) || o == 54 || o == 55 || o == 88) return 8;
        if (o == 56) return 53;
        if (o == 71 || o == 73 || o == 75) return 84;
        if (o == 85) return 2;
        return 4;
    };
    auto expectedTable = [](int o) {
        // Works like the type above, with table 1 as the fallback: object 29 lies in table 4,
        // object 31 in table 2, object 25 in table 1.
        if (o == 29 || (o >= 70 && o <= 75)) return 4;
        if ((o >= 30 && o <= 32) || (o >= 49 && o <= 52)) return 2;
        if ((o >= 33 && o <= 47) || o == 88) return 3;
        return 1;
    };
    for (const char* db : {"BKD_DEMO", "BKD_NOVA"}) {
        SqlFile f(DemoFolder::shared().database(QString::fromLatin1(db)));
        const auto anchors = f.rows(QStringLiteral("SELECT ID_PARAM, PARAM FROM OBJEKTY ORDER BY ID_PARAM"));
        ASSERT_EQ(anchors.size(), 102u);
        if (QLatin1String(db) == QLatin1String("BKD_NOVA")) {
            // The new database has its 102 objects but no nodes, so each reference must be NULL
            // and the PARAM and HODN tables empty.
            for (const auto& r : anchors) EXPECT_TRUE(r[1].isNull()) << r[0].toInt();
            for (const auto& t : f.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                       "(name LIKE 'PARAM%' OR name LIKE 'HODN%')")))
                EXPECT_EQ(f.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t[0].toString())).toInt(), 0);
            continue;
        }
        const auto nodes = allNodes(f);
        QSet<int> used;
        for (int o = 1; o <= 90; ++o) {
            // The rows are sorted by object number from 1, so object o is at index o - 1. A NULL
            // reference turns into 0, which is no node, and the next check catches it.
            const int id = anchors[size_t(o - 1)][1].toInt();
            ASSERT_TRUE(nodes.count(id)) << "object " << o;
            // Two basic objects must not point at the same node.
            EXPECT_FALSE(used.contains(id)) << "object " << o;
            used << id;
            EXPECT_EQ(id / 100000000, expectedTable(o)) << "object " << o;
            EXPECT_EQ(nodes.at(id).type, expectedType(o)) << "object " << o;
        }
        // Index 94 is object 95. Above 90 only the objects 95, 99 and 102 have a node; the loop
        // below checks that the other nine are NULL.
        EXPECT_EQ(anchors[94][1].toInt(), demo::node::kTypyKrideelGen);
        EXPECT_EQ(anchors[98][1].toInt(), demo::node::kPolohaKovania);
        EXPECT_EQ(anchors[101][1].toInt(), demo::node::kFarbyAMoridla);
        for (int o : {91, 92, 93, 94, 96, 97, 98, 100, 101}) EXPECT_TRUE(anchors[size_t(o - 1)][1].isNull()) << o;
        // The skeleton takes each table's first identifiers: 90, 9, 16 and 20 nodes.
        const int counts[] = {90, 9, 16, 20};
        // Checks the identifiers without gaps, for table 2 from 200000001 to 200000009, so nodes
        // added later can only come after the skeleton.
        for (int t = 1; t <= 4; ++t)
            for (int k = 1; k <= counts[t - 1]; ++k) EXPECT_TRUE(nodes.count(t * 100000000 + k)) << t << "/" << k;
        // Two different nodes share one value row here, so a value row does not always belong to a
        // single node.
        EXPECT_EQ(nodes.at(demo::node::kNedefinovanyKovanie).h, nodes.at(demo::node::kNedefinovanyVyrobca).h);
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT HODN1 || '/' || HODN2 FROM HODN_010 WHERE ID_HODN = %1")
                               .arg(nodes.at(demo::node::kBiela).h)).toString(),
                  QStringLiteral("Biela/1"));
        // The trailing slash shows that MATER_C is an empty text and not NULL, as joining with
        // NULL would make the whole result NULL.
        EXPECT_EQ(f.scalar(QStringLiteral("SELECT KARTA || '/' || NAZOV || '/' || MATER_C FROM HODN_040 WHERE ID_HODN = %1")
                               .arg(nodes.at(demo::node::kLuft).h)).toString(),
                  QStringLiteral("0/Ľuft/"));
    }
}

TEST(DemoData, PrevodyNamesTheCatalogueItsImportsWouldWrite) {
    const auto nodes = allNodes(demoBkd());
    // Takes a query whose first column is a node identifier and checks that each one exists in the
    // demo catalogue with one of the given types. No rows at all also counts as a failure. The
    // ASSERT leaves only the lambda, so the remaining checks still run.
    auto check = [&](const QString& sql, std::initializer_list<int> types, const char* what) {
        const auto rows = prevody().rows(sql);
        EXPECT_FALSE(rows.empty()) << what;
        for (const auto& r : rows) {
            const int id = r[0].toInt();
            ASSERT_TRUE(nodes.count(id)) << what << ": " << id;
            EXPECT_TRUE(std::find(types.begin(), types.end(), nodes.at(id).type) != types.end())
                << what << ": " << id << " has type " << nodes.at(id).type;
        }
    };
    // Identifiers the source rows carry before their import.
    check(QStringLiteral("SELECT C_SKUPINY FROM SKL_VYPL"), {4}, "SKL_VYPL.C_SKUPINY");
    // Zero stands for no reference in this column, so those rows are left out; columns queried
    // without such a condition must name a node in each row.
    check(QStringLiteral("SELECT ID_REZIA FROM SKL_VYPL WHERE ID_REZIA > 0"), {16}, "SKL_VYPL.ID_REZIA");
    check(QStringLiteral("SELECT C_SKUPINY FROM SYS_PRO2"), {8}, "SYS_PRO2.C_SKUPINY");
    check(QStringLiteral("SELECT C_SYSTEMU FROM SYS_PRO2"), {16}, "SYS_PRO2.C_SYSTEMU");
    check(QStringLiteral("SELECT TYP_REZU FROM SYS_PRO2 WHERE TYP_REZU > 0"), {1}, "SYS_PRO2.TYP_REZU");
    check(QStringLiteral("SELECT TYP_ZASK FROM SYS_PRO2 WHERE TYP_ZASK > 0"), {1}, "SYS_PRO2.TYP_ZASK");
    check(QStringLiteral("SELECT VYST_POUZ1 FROM SYS_PRO3 WHERE VYST_POUZ1 > 0"), {1}, "SYS_PRO3.VYST_POUZ1");
    check(QStringLiteral("SELECT SYST1 FROM SYS_PRO3 WHERE SYST1 > 0"), {16}, "SYS_PRO3.SYST1");
    // The one column that may refer to nodes of two types.
    check(QStringLiteral("SELECT SKUPINA FROM DOP_MENU"), {7, 8}, "DOP_MENU.SKUPINA");
    check(QStringLiteral("SELECT SKUPINA FROM DOP_PLOS_TYPY"), {4}, "DOP_PLOS_TYPY.SKUPINA");
    check(QStringLiteral("SELECT ID_RASTER FROM DOP_PLOS_RASTER"), {89}, "DOP_PLOS_RASTER.ID_RASTER");
    check(QStringLiteral("SELECT ID_RASTER FROM CEN_POZ_RASTER"), {89}, "CEN_POZ_RASTER.ID_RASTER");
    check(QStringLiteral("SELECT C_SKUPINY FROM KRIDLA1"), {4}, "KRIDLA1.C_SKUPINY");
    check(QStringLiteral("SELECT C_SKUPINY FROM KRIDLA2"), {22}, "KRIDLA2.C_SKUPINY");
    check(QStringLiteral("SELECT TYP_GEN_NAZ FROM KRIDLA2 WHERE TYP_GEN_NAZ > 0"), {16}, "KRIDLA2.TYP_GEN_NAZ");
    // The condition belongs to the last SELECT only, so a zero in SYS_KOV1 or SYS_KOV3 would fail
    // the check.
    check(QStringLiteral("SELECT C_KRIDLO FROM SYS_KOV1 UNION SELECT C_KRIDLO FROM SYS_KOV3 UNION "
                         "SELECT C_KRIDLO FROM VYS_KLUCIEK WHERE C_KRIDLO > 0"),
          {34}, "C_KRIDLO");
    check(QStringLiteral("SELECT C_SYSTEMU FROM SYS_KOV1 UNION SELECT C_SYSTEMU FROM SYS_KOV3"), {16}, "C_SYSTEMU");
    // Identifiers the imports wrote back.
    check(QStringLiteral("SELECT ID_PARAM FROM SYS_FARB"), {16}, "SYS_FARB.ID_PARAM");
    check(QStringLiteral("SELECT ID_PARAM FROM VYSTUZE"), {16}, "VYSTUZE.ID_PARAM");
    check(QStringLiteral("SELECT ID_PARAMETER FROM ZASK_TES"), {20}, "ZASK_TES.ID_PARAMETER");
    check(QStringLiteral("SELECT ID_PARAMETER FROM SYS_PRO2"), {77}, "SYS_PRO2.ID_PARAMETER");
    check(QStringLiteral("SELECT ID_PARAMETER FROM KRIDLA2"), {34}, "KRIDLA2.ID_PARAMETER");
    check(QStringLiteral("SELECT ID_PARAMETER FROM SYS_KOV1"), {49}, "SYS_KOV1.ID_PARAMETER");
    check(QStringLiteral("SELECT ID_RASTER FROM DOP_PLOS_TYPY"), {89}, "DOP_PLOS_TYPY.ID_RASTER");
    // Only cards marked as used have an article node. The next check expects the three unused ones
    // to have none.
    check(QStringLiteral("SELECT ID_ARTIKEL FROM SKLAD WHERE POUZITE = 1"), {53}, "SKLAD.ID_ARTIKEL");
    EXPECT_EQ(prevody().scalar(QStringLiteral("SELECT count(*) FROM SKLAD WHERE POUZITE = 0 AND ID_ARTIKEL IS NULL")).toInt(), 3);

    // Each stock card carries its card number, the one above the 32-bit range too.
    for (const auto& r : prevody().rows(QStringLiteral("SELECT KARTA, ID_ARTIKEL FROM SKLAD WHERE POUZITE = 1"))) {
        // Goes from the card to its article node and on to that node's row in HODN_040, so a node
        // that exists but belongs to another card is noticed too.
        const int h = nodes.at(r[1].toInt()).h;
        EXPECT_EQ(demoBkd().scalar(QStringLiteral("SELECT KARTA FROM HODN_040 WHERE ID_HODN = %1").arg(h)).toLongLong(),
                  r[0].toLongLong());
    }
    // 4294967295 is the largest unsigned 32-bit number; a single card above it shows whether card
    // numbers are cut anywhere on the way.
    EXPECT_EQ(prevody().scalar(QStringLiteral("SELECT count(*) FROM SKLAD WHERE KARTA > 4294967295")).toInt(), 1);
    // Every source table has rows.
    for (const auto& t : prevody().rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")))
        EXPECT_GT(prevody().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t[0].toString())).toInt(), 0)
            << t[0].toString().toStdString();
}

TEST(DemoData, IniFilesPointAtTheFolder) {
    const QString dir = DemoFolder::shared().path();
    const QString module = QDir(dir).filePath(demo::kModuleIniName);
    // The settings form a chain: the module INI names the central INI in CONFIG, and that one
    // holds the SQLK prefix. A wrong path in the first makes the later checks fail as well.
    const QString central = iniValue(module, QStringLiteral("CONFIG"));
    EXPECT_TRUE(QFile::exists(central));
    EXPECT_TRUE(QDir(iniValue(module, QStringLiteral("ZALOHY"))).exists());
    const QString prefix = iniValue(central, QStringLiteral("SQLK"));
    EXPECT_EQ(prefix, QStringLiteral("Engine=SQLite;Folder=%1;Database=").arg(QDir(dir).absolutePath()));
    // SQLI carries the complete string, prefix and database name, because Open_IMP adds nothing to
    // it.
    EXPECT_EQ(iniValue(module, QStringLiteral("SQLI")), prefix + demo::kPrevodyName);
    // These keys hold database names, not paths, so each is turned into a file of the demo folder
    // first.
    for (const char* key : {"BDS", "BOD", "BDU", "BDZ"})
        EXPECT_TRUE(QFile::exists(DemoFolder::shared().database(iniValue(central, QString::fromLatin1(key))))) << key;
    EXPECT_EQ(iniValue(central, QStringLiteral("BKD")).toInt(), demo::kDemoBkdId);
    EXPECT_EQ(iniValue(module, QStringLiteral("SYSPASS")), QString());
    EXPECT_EQ(iniValue(module, QStringLiteral("DBPASS")), QString());
    const int n = iniValue(module, QStringLiteral("POCET")).toInt();
    ASSERT_GT(n, 0);
    // The prepared commands run on the demo databases.
    const SqlFile bds(DemoFolder::shared().database(demo::kBdsName));
    // Commands are numbered from 1, with the number in front of the key: 1PRIKAZ holds the text
    // and 1NAZOV its caption.
    for (int i = 1; i <= n; ++i) {
        const QString sql = iniValue(module, QStringLiteral("%1PRIKAZ").arg(i));
        EXPECT_FALSE(iniValue(module, QStringLiteral("%1NAZOV").arg(i)).isEmpty());
        bool ran = false;
        // A command may be meant for either database and the INI does not say which here, so each
        // is tried on both and one success is enough. A failure arrives as an exception and is
        // ignored.
        for (const SqlFile* f : {&bds, &demoBkd()}) {
            try {
                f->rows(sql);
                ran = true;
            } catch (const std::exception&) {
            }
        }
        EXPECT_TRUE(ran) << sql.toStdString();
    }
}

TEST(DemoData, RefusesAFolderInUse) {
    QTemporaryDir dir;
    // A single file that is not the tool's own is enough for the folder to count as in use.
    QFile keep(dir.filePath(QStringLiteral("moje.txt")));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("nechaj ma");
    keep.close();
    QString error;
    EXPECT_FALSE(demo::writeDemoFolder(dir.path(), QString(), {}, false, &error));
    EXPECT_TRUE(error.contains(QLatin1String("--force"))) << error.toStdString();
    // The refusal has to come before the first write, not halfway through.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("BDS.sqlite"))));
    // With force it writes its own files and leaves the others alone, also a second time.
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(demo::writeDemoFolder(dir.path(), QString(), {}, true, &error)) << error.toStdString();
        SqlFile bds(dir.filePath(QStringLiteral("BDS.sqlite")));
        // Still two rows after the second run, so the database is made anew and its rows are not
        // added to the old ones.
        EXPECT_EQ(bds.scalar(QStringLiteral("SELECT count(*) FROM BKDS")).toInt(), 2);
    }
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("moje.txt"))));
    // A module INI that exists elsewhere is not overwritten either.
    QTemporaryDir other, target;
    const QString ini = other.filePath(QStringLiteral("datovy_modul.INI"));
    QFile existing(ini);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // The target folder is new, so only the INI that already exists elsewhere can be the reason
    // for this refusal.
    EXPECT_FALSE(demo::writeDemoFolder(target.filePath(QStringLiteral("demo")), ini, {}, false, &error));
}

TEST(DemoData, ScaleOptionsGrowWhatBenchmarksNeed) {
    // Built with the default options, as the measure for what each option adds.
    const demo::DemoDatabases base = demo::buildDemo();
    demo::DemoOptions options;
    options.scale = 7;
    options.bigLevel = true;
    options.bigBranch = true;
    const demo::DemoDatabases big = demo::buildDemo(options);
    // Each PREVODY table grows by exactly the scale, 7 rows, and so does the article table below;
    // rows in other tables would point to a side effect.
    for (const QString& t : big.prevody.order())
        EXPECT_EQ(big.prevody.table(t).rows.size(), base.prevody.table(t).rows.size() + 7) << t.toStdString();
    EXPECT_EQ(big.demoBkd.table(QStringLiteral("HODN_040")).rows.size(),
              base.demoBkd.table(QStringLiteral("HODN_040")).rows.size() + 7);
    const auto& p5 = big.demoBkd.table(QStringLiteral("PARAM_05")).rows;
    std::map<int, int> childCount;
    std::map<int, int> ownerOf;
    for (const auto& r : p5) {
        // The first two columns are the identifier and its owner, so this counts direct children,
        // with the root under owner 0.
        ++childCount[r[1].toInt()];
        ownerOf[r[0].toInt()] = r[1].toInt();
    }
    int levels = 0;
    for (const auto& [owner, n] : childCount)
        if (n == demo::kBigLevelChildren) ++levels;
    // Exactly one node may have that many direct children, otherwise a benchmark of the big level
    // would not know which one it measures.
    EXPECT_EQ(levels, 1);
    // The big branch: the root's second child and everything below it.
    const int branch = demo::kBigTable * 100000000 + 1 + 1 + demo::kBigLevelChildren * 4 + 1;
    // Stops if the numbering has changed, since the count below would then start from the wrong
    // node.
    ASSERT_EQ(ownerOf[branch], demo::kBigTable * 100000000 + 1);
    int inBranch = 0;
    for (const auto& [id, owner] : ownerOf) {
        // Climbs from owner to owner until it meets the branch or runs out at 0. The count test
        // before the lookup keeps the map from gaining entries while it is being walked through.
        int up = id;
        while (up && up != branch) up = ownerOf.count(up) ? ownerOf[up] : 0;
        if (up == branch) ++inBranch;
    }
    // The branch node itself is part of the number, because for it the climb ends at once.
    EXPECT_EQ(inBranch, demo::kBigBranchNodes);
}

TEST(DemoData, SqlServerScriptCarriesEveryRow) {
    const demo::DemoDatabases d = demo::buildDemo();
    size_t rows = 0;
    for (const schema::DataSet* ds : d.all()) rows += ds->rowCount();
    const QString script = demo::demoTsql();
    // One INSERT statement for each row. The line break in the pattern keeps the same words inside
    // a stored text from being counted, unless they start a line there.
    EXPECT_EQ(size_t(script.count(QStringLiteral("\nINSERT INTO "))), rows);
    for (const schema::DataSet* ds : d.all())
        EXPECT_TRUE(script.contains(QStringLiteral("USE [%1];").arg(ds->name))) << ds->name.toStdString();
    // In T-SQL the N before the literal keeps letters such as Ľ that the database's code page may
    // lack.
    EXPECT_TRUE(script.contains(QStringLiteral("N'Ľuft'")));
    // The long number must appear with all its digits and not in exponent form, which would lose
    // the last ones.
    EXPECT_TRUE(script.contains(QStringLiteral("5000000000123")));
}
