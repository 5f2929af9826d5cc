/*
 * Builds the demo's databases in memory, with a run of the module on temporary files in the
 * middle. buildDemo seeds the catalogue, writes it out, lets runModule work and reads the
 * catalogue and PREVODY back before adding more. The identifiers that the imports leave in
 * PREVODY's write-back columns link the two: writeBrowserAdditions finds many of its nodes through
 * them. That fixes the order, because the steps after it may put PREVODY back to its state before
 * the imports and append rows with empty write-backs.
 */
#include "tools/demo/DemoData.h"

#include "tools/demo/DemoInternal.h"

#include <QDir>
#include <QTemporaryDir>
#include <stdexcept>

namespace demo {

using namespace schema;

namespace detail {

namespace {

// Looks at direct children only, in the order b.children gives them. 0 means there is none of that
// type; writeBrowserAdditions passes the result straight on, so the nodes it asks for have to
// exist in the imported catalogue.
int firstChild(const BkdBuilder& b, int owner, int type) {
    for (int child : b.children(owner))
        if (b.nodeOf(child).type == type) return child;
    return 0;
}

// Goes depth first: a child is tested before its own subtree, and that whole subtree before the
// next child. The hit is therefore the first in tree order, not the shallowest. The start node is
// not tested, and 0 means nothing was found.
int findType(const BkdBuilder& b, int from, int type) {
    for (int child : b.children(from)) {
        if (b.nodeOf(child).type == type) return child;
        if (const int found = findType(b, child, type)) return found;
    }
    return 0;
}

// Turns a source number into the identifier an import stored in the same row, using the first row
// whose key matches. A missing row and an empty column both give 0, as a null QVariant converts to
// 0.
int writeBackOf(const DataSet& prev, const QString& table, const QString& key, int value, const QString& column) {
    const TableData& t = prev.table(table);
    for (const Row& r : t.rows)
        if (t.get(r, key).toInt() == value) return t.get(r, column).toInt();
    return 0;
}

}  // namespace

// Nodes the browser adds (types no import writes), so that every type of the catalogue occurs.
void writeBrowserAdditions(Ctx& c) {
    BkdBuilder& b = c.b;
    const DataSet& p = c.prev;
    // One identifier leads to three nodes: the one written back for C_KRIDLO 2, its owner one
    // level up and its first child of type 84 one level down.
    const int hwOS = writeBackOf(p, QStringLiteral("KRIDLA2"), QStringLiteral("C_KRIDLO"), 2, QStringLiteral("ID_PARAMETER"));
    const int sashOS = b.nodeOf(hwOS).owner;
    const int systemOS = firstChild(b, hwOS, 84);
    b.node(systemOS, 134, c.m.slisyOkno);
    b.value(sashOS, 141, QStringLiteral("HODN_011"), {c.m.statikaStandard, 1});
    b.node(sashOS, 48, c.m.hwStandard);
    b.node(sashOS, 150, node::kTypyZaskliec + 1);

    const int listRam = writeBackOf(p, QStringLiteral("SYS_PRO2"), QStringLiteral("C_POPISU"), 1, QStringLiteral("ID_PARAMETER"));
    const int ram = b.nodeOf(listRam).owner;
    // Both identifiers are looked up first because a single HODN_021 row carries them together.
    const int v1 = writeBackOf(p, QStringLiteral("VYSTUZE"), QStringLiteral("C_VYSTUZ"), 1, QStringLiteral("ID_PARAM"));
    const int v2 = writeBackOf(p, QStringLiteral("VYSTUZE"), QStringLiteral("C_VYSTUZ"), 2, QStringLiteral("ID_PARAM"));
    b.value(ram, 142, QStringLiteral("HODN_021"), {0, v1, v2});
    b.value(ram, 148, QStringLiteral("HODN_002"), {12.0});
    b.node(ram, 39, writeBackOf(p, QStringLiteral("SYS_FARB"), QStringLiteral("C_FARBY"), 2, QStringLiteral("ID_PARAM")));
    const int cap = firstChild(b, firstChild(b, ram, 63), 64);
    b.value(cap, 124, QStringLiteral("HODN_002"), {2.0});

    const int set = firstChild(b, node::kKusoveDoplnky, 16);
    const int anchorCard = b.nodeOf(firstChild(b, set, 120)).idHodn;
    // The node found above holds only the number of its value row. That row is matched by its
    // first cell, and its second cell goes into the new HODN_021 row as kotva, which stays 0 if no
    // row matches.
    const TableData& h11 = b.data().table(QStringLiteral("HODN_011"));
    int kotva = 0;
    for (const Row& r : h11.rows)
        if (r[0].toInt() == anchorCard) kotva = r[1].toInt();
    b.value(set, 129, QStringLiteral("HODN_021"), {1, 2, kotva});

    b.value(firstChild(b, node::kSietkyPevne, 16), 144, QStringLiteral("HODN_012"), {-10.0, -10.0});
    const int white = writeBackOf(p, QStringLiteral("SYS_FARB"), QStringLiteral("C_FARBY"), 1, QStringLiteral("ID_PARAM"));
    b.node(firstChild(b, node::kVyplne, 16), 38, white);
    b.node(firstChild(b, node::kMriezky, 16), 51, white);
    // The type 50 node may lie at any depth below kKovanie, hence the search through the subtree.
    // The value is 100000005, the first of the three identifiers between kPolohaKovania and
    // kZaradenieKovania.
    b.node(findType(b, node::kKovanie, 50), 52, node::kPolohaKovania + 1);
}

// Appends n copies to each table that has rows, SKLAD excepted. This happens after the module has
// run, so no import has seen the copies and the catalogue does not grow with them.
void writeScaleRows(DataSet& prevody, int n) {
    if (n <= 0) return;
    // Tables whose copies get a new number of their own. In a table not listed here a copy keeps
    // the numbers of its original.
    const std::map<QString, QString> keys{
        {QStringLiteral("SYS_FARB"), QStringLiteral("C_FARBY")},     {QStringLiteral("MRIEZKY"), QStringLiteral("C_MRIEZKY")},
        {QStringLiteral("VYSTUZE"), QStringLiteral("C_VYSTUZ")},     {QStringLiteral("ZASK_TES"), QStringLiteral("C_TABULKY")},
        {QStringLiteral("SYS_PRO2"), QStringLiteral("C_POPISU")},    {QStringLiteral("DOP_PLOS_TYPY"), QStringLiteral("C_PODTYP")},
        {QStringLiteral("KRIDLA2"), QStringLiteral("C_KRIDLO")},     {QStringLiteral("SYS_KOV1"), QStringLiteral("C_ZOZN")},
    };
    const QStringList writeBacks{QStringLiteral("ID_PARAM"), QStringLiteral("ID_PARAMETER"), QStringLiteral("ID_RASTER"),
                                 QStringLiteral("ID_ARTIKEL")};
    for (const QString& name : prevody.order()) {
        if (name == QLatin1String("SKLAD")) continue;  // the extra cards were generated and imported already
        TableData& t = prevody.table(name);
        // This has to be a copy: t.rows grows in the loop below, which can move its rows, and the
        // cycle must run over the original rows only.
        const std::vector<Row> base = t.rows;
        if (base.empty()) continue;
        const int keyCol = keys.count(name) ? t.col(keys.at(name)) : -1;
        const int nameCol = t.def.columnIndex(QStringLiteral("NAZOV"));
        for (int i = 1; i <= n; ++i) {
            // With three original rows, i = 1, 2, 3, 4 takes rows 1, 2, 0, 1.
            Row row = base[size_t(i) % base.size()];
            // Gives 100001, 100002 and so on, the same numbers in every listed table. References
            // in other columns stay as they are, so a copy still points to what its original
            // pointed to.
            if (keyCol >= 0) row[size_t(keyCol)] = 100000 + i;
            if (nameCol >= 0) row[size_t(nameCol)] = row[size_t(nameCol)].toString() + QStringLiteral(" %1").arg(i);
            // A price row of its own height range: a copy with the same bounds would only update its cell.
            if (name == QLatin1String("DOP_PLOS_RASTER") || name == QLatin1String("CEN_POZ_RASTER")) {
                // Copy 1 covers 10010 to 10020 and copy 2 covers 10020 to 10030, so the ranges
                // meet without overlapping.
                t.set(row, QStringLiteral("MIN_VYSKA"), 10000.0 + 10.0 * i);
                t.set(row, QStringLiteral("MAX_VYSKA"), 10010.0 + 10.0 * i);
            }
            // A copy must not carry the node its original was imported into. In the two price
            // tables ID_RASTER is an input that tells which raster the price belongs to, so it
            // stays.
            for (const QString& w : writeBacks)
                if (name != QLatin1String("DOP_PLOS_RASTER") && name != QLatin1String("CEN_POZ_RASTER") &&
                    t.def.columnIndex(w) >= 0)
                    row[size_t(t.col(w))] = QVariant();
            t.rows.push_back(std::move(row));
        }
    }
}

// Source numbers the demo left unset read as 0 anyway; storing 0 keeps comparisons in the
// source queries (C_FARBY1 >= C_FARBY2) true to what the imports saw. Write-back columns and
// optional texts stay NULL.
void fillSourceZeros(DataSet& prev) {
    const QStringList keepNull{QStringLiteral("ID_PARAM"), QStringLiteral("ID_PARAMETER"), QStringLiteral("ID_RASTER"),
                               QStringLiteral("ID_ARTIKEL"), QStringLiteral("RAL")};
    for (const QString& name : prev.order()) {
        TableData& t = prev.table(name);
        for (size_t ci = 0; ci < t.def.columns.size(); ++ci) {
            const Column& col = t.def.columns[ci];
            if (col.type == ColType::Text || keepNull.contains(col.name)) continue;
            // The colours of a profile article may stay empty; the profile-list import reads them as 0.
            if (name == QLatin1String("SYS_PRO3") && col.name.startsWith(QLatin1String("C_FARBY"))) continue;
            const QVariant zero = (col.type == ColType::Dec4 || col.type == ColType::Dec2) ? QVariant(0.0) : QVariant(0);
            for (Row& r : t.rows)
                if (r[ci].isNull()) r[ci] = zero;
        }
    }
    // The descriptions carry the names of their reinforcements too (read when not converted).
    TableData& pro2 = prev.table(QStringLiteral("SYS_PRO2"));
    const TableData& vyst = prev.table(QStringLiteral("VYSTUZE"));
    QHash<int, QVariant> names;
    for (const Row& vr : vyst.rows)
        names.insert(vyst.get(vr, QStringLiteral("C_VYSTUZ")).toInt(), vyst.get(vr, QStringLiteral("NAZOV")));
    for (int n = 1; n <= 2; ++n) {
        const int from = pro2.col(QStringLiteral("VYSTUZ%1").arg(n)), to = pro2.col(QStringLiteral("NAZ_VYSTUZ%1").arg(n));
        for (Row& r : pro2.rows) {
            // The pass above has turned empty numbers into 0, which here means no reinforcement.
            // VYSTUZ1 = 2 puts the NAZOV of the row with C_VYSTUZ 2 into NAZ_VYSTUZ1; an unknown
            // number leaves the name as it was.
            const int v = r[size_t(from)].toInt();
            if (v > 0 && names.contains(v)) r[size_t(to)] = names.value(v);
        }
    }
}

}  // namespace detail

DataSet buildEmptyBkd(const QString& name) {
    DataSet bkd(name, DbKind::Bkd, bkdTables());
    BkdBuilder(bkd, QString()).seedCatalogue();
    return bkd;
}

DemoDatabases buildDemo(const DemoOptions& options) {
    DemoDatabases d;
    d.bds = DataSet(kBdsName, DbKind::Bds, bdsTables());
    std::vector<TableDef> bkd = bkdTables();
    // Only the demo database gets the mutation tables. The MUTACIE row below takes its names from
    // the same suffix, so the two have to stay in step.
    for (const TableDef& t : mutationTables(kMutationSuffix)) bkd.push_back(t);
    d.demoBkd = DataSet(kDemoBkdName, DbKind::Bkd, bkd);
    d.newBkd = buildEmptyBkd(kNewBkdName);
    d.prevody = DataSet(kPrevodyName, DbKind::Prevody, prevodyTables());

    // The module writes the catalogue into a new BKD_DEMO from PREVODY as it stands before any
    // import; both are then read back, and the demo adds what a user's browser session and the
    // language mutation hold.
    QTemporaryDir work;
    if (!work.isValid()) throw std::runtime_error("no temporary folder for the demo");
    auto path = [&](const QString& name) { return QDir(work.path()).filePath(name + QStringLiteral(".sqlite")); };
    detail::Ctx c(d.demoBkd, d.prevody);
    c.b.seedCatalogue();
    // The module works on files, so the seeded catalogue has to be on disk before runModule
    // starts.
    writeSqliteFile(d.demoBkd, path(kDemoBkdName));
    detail::addSkeletonTranslations(c);
    DataSet fresh;
    detail::runModule(work.path(), c, [&] {
        detail::writeSources(c, std::max(0, options.scale));
        detail::fillSourceZeros(d.prevody);
        // Copied once the zeros are in and before the file is written, so fresh holds the rows the
        // imports start from.
        fresh = d.prevody;
        writeSqliteFile(d.prevody, path(kPrevodyName));
    });
    // Until here the catalogue in memory is the one from before the run. adopt follows the reload
    // and comes before any further writing through c.b.
    readSqliteFile(d.demoBkd, path(kDemoBkdName));
    readSqliteFile(d.prevody, path(kPrevodyName));
    c.b.adopt();
    detail::writeMutation(c);
    detail::writeBrowserAdditions(c);
    detail::writeBigStructures(c, options);
    // The write-backs may go only now, after writeBrowserAdditions has used them.
    if (options.freshPrevody) d.prevody = std::move(fresh);
    detail::writeScaleRows(d.prevody, options.scale);

    TableData& bkds = d.bds.table(QStringLiteral("BKDS"));
    bkds.add({{"ID_BKD", kDemoBkdId},
              {"DATABAZA", kDemoBkdName},
              {"NAZOV", QStringLiteral("Ukážkový katalóg okien a dverí")},
              {"POPIS", QStringLiteral("Konštrukčné dáta s profilmi, sklami, kovaním a cenami na vyskúšanie modulu")},
              {"JAZYK_NAZOV", QStringLiteral("Slovenčina")},
              {"STRUKTURA", kBkdVersion}});
    bkds.add({{"ID_BKD", kNewBkdId},
              {"DATABAZA", kNewBkdName},
              {"NAZOV", QStringLiteral("Nová databáza")},
              {"POPIS", QStringLiteral("Prázdna databáza pripravená na vytvorenie základných dátových objektov")},
              {"JAZYK_NAZOV", QStringLiteral("Slovenčina")},
              {"STRUKTURA", kBkdVersion}});
    const QStringList m = mutationTableNames(kMutationSuffix);
    d.bds.table(QStringLiteral("MUTACIE"))
        .add({{"ID_BKD", kDemoBkdId}, {"ID_MUTACIA", kMutationId}, {"JAZYK_NAZOV", QStringLiteral("Angličtina")},
              {"HODN_001", m[0]}, {"HODN_010", m[1]}, {"HODN_040", m[2]}, {"TYP_HODN", m[3]}, {"TYP_PARAM", m[4]}});

    // id is local to each call, so the numbering restarts at 1 in every small database: the three
    // rows of BDZ get 1, 2 and 3.
    auto small = [](const QString& name, const QString& what, std::initializer_list<const char*> rows) {
        DataSet ds(name, DbKind::Small, smallTables());
        int id = 0;
        for (const char* r : rows)
            ds.table(QStringLiteral("ZAZNAMY")).add({{"ID_ZAZNAM", ++id}, {"NAZOV", QString::fromUtf8(r)}, {"POPIS", what}});
        return ds;
    };
    d.bod = small(kBodName, QStringLiteral("Databáza BOD (len zálohovaná)"), {"Ponuka 2024/001", "Ponuka 2024/002"});
    d.bdu = small(kBduName, QStringLiteral("Databáza BDU (len zálohovaná)"), {"Účtovné obdobie 2024"});
    d.bdz = small(kBdzName, QStringLiteral("Databáza BDZ (len zálohovaná)"), {"Zákazka 1001", "Zákazka 1002", "Zákazka 1003"});
    return d;
}

}  // namespace demo
