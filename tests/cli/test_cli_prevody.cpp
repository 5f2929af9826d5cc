// check-prevody on a new database as the walk-through builds it: the demo's PREVODY before any
// import, BKD_NOVA with its basic data objects and the nodes entered by hand. What it prints
// runs on PREVODY as it stands and fills what it can; it writes nothing itself.
#include "tests/cli/CliProcess.h"
#include "tests/support/DemoFolder.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/QStringPrinter.h"
#include "store/StoreTypes.h"
#include "store/Store.h"
#include "tools/demo/DemoData.h"
#include "tools/demo/NewDatabaseFlow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <map>

namespace {


struct CheckPrevody : ::testing::Test {
    DemoInstallation installation{
        DemoInstallation::Options().copyOf(DemoFolder::freshPrevody().path()).withPrevody().withoutSession()};

    Result run(const QStringList& args) const {
        QProcess p;
        startCli(p, installation.moduleIni(), args);
        return finish(p);
    }
    // Every database file and INI file of the installation by its contents (the sidecar lock
    // files every connection makes are no part of a database).
    std::map<QString, QString> files() const {
        std::map<QString, QString> out;
        const QDir dir(installation.path());
        for (const QString& name : dir.entryList({"*.sqlite", "*.INI"}, QDir::Files)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                out[name] = QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
        }
        return out;
    }
    static QStringList statements(const QString& out) {
        QStringList s;
        for (const QString& line : out.split('\n'))
            if (line.startsWith("UPDATE ")) s << line;
        return s;
    }
};

TEST_F(CheckPrevody, PrintsTheFillsThatRunOnPrevodyAndWritesNothing) {
    Result r = run({"skeleton", demo::kNewBkdName});
    ASSERT_EQ(r.code, 0) << show(r);
    installation.restart();
    ASSERT_TRUE(installation.db->Open_BKD(demo::kNewBkdName, demo::kNewBkdId, true));
    ASSERT_TRUE(newdb::enterByHand(*installation.db, *installation.store));
    installation.close();

    const auto before = files();
    r = run({"check-prevody", "--bkd", demo::kNewBkdName});
    EXPECT_EQ(r.code, 1) << show(r);
    EXPECT_EQ(files(), before) << "check-prevody wrote into a database";
    // The raster of the position prices by its captions; the columns later imports fill, marked.
    const QStringList fills = statements(r.out);
    EXPECT_EQ(fills, QStringList{"UPDATE CEN_POZ_RASTER SET ID_RASTER = 100000112 WHERE ID_RASTER = 0 OR ID_RASTER IS NULL;"})
        << show(r);
    for (const char* line : {"-- MRIEZKY.C_FARBY1 (farba): doplní import „Importuj farby“",
                             "-- SYS_PRO3.C_POPISU (zoznam profilov): doplní import „Importuj popis profilov“",
                             "-- KRIDLA2.C_SKUPINY (podskupina krídel): doplní import „Importuj skupiny krídel“"})
        EXPECT_TRUE(r.out.split('\n').contains(QString::fromUtf8(line))) << line << "\n" << show(r);
    // Nothing the BKD already names is listed: the material groups of the basic data objects.
    EXPECT_FALSE(r.out.contains("SKL_VYPL.C_SKUPINY")) << show(r);

    installation.sql(demo::kPrevodyName).run(fills);
    r = run({"check-prevody", "--bkd", demo::kNewBkdName});
    EXPECT_EQ(r.code, 0) << show(r);
    EXPECT_TRUE(statements(r.out).isEmpty()) << show(r);
    EXPECT_FALSE(r.out.contains("CEN_POZ_RASTER")) << show(r);

    // Once the subgroups of the sash types exist, KRIDLA2 names them by the names of KRIDLA1.
    r = run({"--bkd", demo::kNewBkdName, "--yes", "import", "skupiny-kridiel"});
    ASSERT_EQ(r.code, 0) << show(r);
    r = run({"check-prevody", "--bkd", demo::kNewBkdName});
    EXPECT_EQ(r.code, 1) << show(r);
    const QStringList subgroups = statements(r.out);
    EXPECT_EQ(subgroups, (QStringList{"UPDATE KRIDLA2 SET C_SKUPINY = 400000021 WHERE C_SKUPINY = 1;",
                                      "UPDATE KRIDLA2 SET C_SKUPINY = 400000022 WHERE C_SKUPINY = 2;",
                                      "UPDATE KRIDLA2 SET C_SKUPINY = 400000023 WHERE C_SKUPINY = 3;"}))
        << show(r);
    installation.sql(demo::kPrevodyName).run(subgroups);
    r = run({"check-prevody", "--bkd", demo::kNewBkdName});
    EXPECT_EQ(r.code, 0) << show(r);
    EXPECT_FALSE(r.out.contains("KRIDLA2")) << show(r);
}

// A BKD whose nodes of step 2 got other identifiers than the fresh PREVODY names (one more
// statics table entered first): check-prevody maps every column that names them in one
// statement each, once; with what it prints run where the README runs it, the imports give
// BKD_DEMO's catalogue, the extra node aside.
TEST_F(CheckPrevody, MapsTheHandEnteredNodesToTheIdentifiersTheBkdGaveThem) {
    Result r = run({"skeleton", demo::kNewBkdName});
    ASSERT_EQ(r.code, 0) << show(r);
    installation.restart();
    ASSERT_TRUE(installation.db->Open_BKD(demo::kNewBkdName, demo::kNewBkdId, true));
    NodeSpec extra;
    extra.table = QStringLiteral("PARAM_01");
    extra.type = QStringLiteral("21");
    extra.owner = demo::node::kTabulkyStatiky;
    NodeIds ids;
    ASSERT_TRUE(installation.store->writers.Napln_Parameter_HODN_001(extra, QStringLiteral("Statika krídla - zosilnená"), &ids));
    ASSERT_EQ(ids.idParam, 100000091);
    ASSERT_TRUE(newdb::enterByHand(*installation.db, *installation.store));
    installation.close();

    r = run({"check-prevody", "--bkd", demo::kNewBkdName});
    EXPECT_EQ(r.code, 1) << show(r);
    const QStringList mapping = statements(r.out);
    EXPECT_EQ(mapping.join('\n').toStdString(),
              QStringList({
                  "UPDATE SKL_VYPL SET ID_REZIA = CASE ID_REZIA WHEN 100000103 THEN 100000104 END WHERE ID_REZIA IN (100000103);",
                  "UPDATE SYS_PRO2 SET C_SYSTEMU = CASE C_SYSTEMU WHEN 100000091 THEN 100000092 WHEN 100000092 THEN 100000093 END "
                  "WHERE C_SYSTEMU IN (100000091, 100000092);",
                  "UPDATE SYS_PRO2 SET ID_REZIA_KONSTR = CASE ID_REZIA_KONSTR WHEN 100000105 THEN 100000106 END WHERE "
                  "ID_REZIA_KONSTR IN (100000105);",
                  "UPDATE SYS_PRO2 SET ID_REZIA_DOPL = CASE ID_REZIA_DOPL WHEN 100000108 THEN 100000109 END WHERE ID_REZIA_DOPL "
                  "IN (100000108);",
                  "UPDATE SYS_PRO3 SET SYST1 = CASE SYST1 WHEN 100000091 THEN 100000092 WHEN 100000092 THEN 100000093 END WHERE "
                  "SYST1 IN (100000091, 100000092);",
                  "UPDATE SYS_PRO3 SET SYST2 = CASE SYST2 WHEN 100000091 THEN 100000092 END WHERE SYST2 IN (100000091);",
                  "UPDATE KRIDLA2 SET ID_REZIA = CASE ID_REZIA WHEN 100000107 THEN 100000108 END WHERE ID_REZIA IN (100000107);",
                  "UPDATE SYS_KOV1 SET C_SYSTEMU = CASE C_SYSTEMU WHEN 100000093 THEN 100000094 WHEN 100000094 THEN 100000095 END "
                  "WHERE C_SYSTEMU IN (100000093, 100000094);",
                  "UPDATE SYS_KOV2 SET C_SYSTEMU = CASE C_SYSTEMU WHEN 100000091 THEN 100000092 WHEN 100000092 THEN 100000093 END "
                  "WHERE C_SYSTEMU IN (100000091, 100000092);",
                  "UPDATE SYS_KOV3 SET C_SYSTEMU = CASE C_SYSTEMU WHEN 100000093 THEN 100000094 WHEN 100000094 THEN 100000095 END "
                  "WHERE C_SYSTEMU IN (100000093, 100000094);",
                  "UPDATE SYS_KOV3 SET C_SYS_PR = CASE C_SYS_PR WHEN 100000091 THEN 100000092 WHEN 100000092 THEN 100000093 END "
                  "WHERE C_SYS_PR IN (100000091, 100000092);",
                  "UPDATE VYS_KLUCIEK SET C_SYSTEMU = CASE C_SYSTEMU WHEN 100000093 THEN 100000094 END WHERE C_SYSTEMU IN "
                  "(100000093);",
                  "UPDATE CEN_POZ_RASTER SET ID_RASTER = 100000113 WHERE ID_RASTER = 0 OR ID_RASTER IS NULL;",
              })
                  .join('\n')
                  .toStdString())
        << show(r);
    installation.sql(demo::kPrevodyName).run(mapping);
    // Mapped once: the numbers now name the nodes, and the check has nothing more to map.
    r = run({"check-prevody", "--bkd", demo::kNewBkdName});
    EXPECT_EQ(r.code, 0) << show(r);
    EXPECT_TRUE(statements(r.out).isEmpty()) << show(r);

    // The imports in their order; before each whose fills the tool makes, what the check prints.
    QStringList pending;
    const auto importPending = [&] {
        if (pending.isEmpty()) return;
        const Result i = run(QStringList{"--bkd", demo::kNewBkdName, "--yes", "import"} + pending);
        ASSERT_EQ(i.code, 0) << show(i);
        pending.clear();
    };
    for (const newdb::Step& step : newdb::steps()) {
        SCOPED_TRACE(step.kind);
        if (step.before) {
            importPending();
            r = run({"check-prevody", "--bkd", demo::kNewBkdName});
            EXPECT_LE(r.code, 1) << show(r);
            for (const QString& s : statements(r.out)) EXPECT_FALSE(s.contains("CASE")) << s.toStdString();
            installation.sql(demo::kPrevodyName).run(statements(r.out));
        }
        pending << QString::fromLatin1(step.kind);
    }
    importPending();
    r = run({"check-prevody", "--bkd", demo::kNewBkdName});
    EXPECT_TRUE(statements(r.out).isEmpty()) << show(r);

    r = run({"compare", demo::kNewBkdName, demo::kDemoBkdName});
    EXPECT_EQ(r.code, 1) << show(r);
    QStringList added, removed;
    for (const QString& line : r.out.split('\n')) {
        if (line.startsWith("+ ")) added << line;
        if (line.startsWith("- ")) removed << line;
    }
    EXPECT_EQ(added.size(), 13) << show(r);
    ASSERT_EQ(removed.size(), 1) << show(r);
    EXPECT_TRUE(removed[0].contains("Statika krídla - zosilnená")) << show(r);
}

TEST_F(CheckPrevody, UsageErrorsAndUnreadableDatabasesExitTwo) {
    for (const QString& name : {demo::kNewBkdName, demo::kPrevodyName}) {
        QFile f(installation.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
    }
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"check-prevody"}, "Príkaz check-prevody potrebuje databázu"},
        {{"check-prevody", "--bkd", "BKD_NOVA", "navyse"}, "Nesprávny počet argumentov príkazu check-prevody."},
        {{"check-prevody", "--bkd", "BKD_XYZ"}, "Databáza BKD_XYZ nie je v zozname BKD databáz."},
        {{"check-prevody", "--bkd", "BKD_NOVA"}, "je poškodená; obnovte ju zo zálohy."},
        {{"check-prevody", "--bkd", "BKD_DEMO"}, "Nepodarilo sa otvoriť importovaciu databázu."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = run(c.args);
        EXPECT_EQ(r.code, 2) << show(r);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << show(r);
    }
}

}  // namespace
