// check-prevody on a new database as the walk-through builds it: the demo's PREVODY before any
// import, BKD_NOVA with its basic data objects and the nodes entered by hand. What it prints
// runs on PREVODY as it stands and fills what it can; it writes nothing itself.
#include "tests/cli/CliProcess.h"
#include "tests/support/DemoFolder.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/QStringPrinter.h"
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
