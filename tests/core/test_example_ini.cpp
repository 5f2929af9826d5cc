// The commented example INI files the package ships: the module reads them as an administrator
// would use them, comments and the commented alternative connection string skipped.
#include "settings/Nastavenia.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray example(const char* name) {
    QFile f(qEnvironmentVariable("DM_SOURCE_DIR") + QStringLiteral("/packaging/examples/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(ExampleIni, BothExamplesReadAsTheirCommentsSay) {
    QByteArray module = example("datovy_modul.INI");
    const QByteArray central = example("centralny.INI");
    ASSERT_FALSE(module.isEmpty());
    ASSERT_FALSE(central.isEmpty());
    // The example's CONFIG names the central INI of a real installation; here the example's own.
    QTemporaryDir dir;
    const QByteArray config = "CONFIG=/etc/korvata/centralny.INI\n";
    ASSERT_TRUE(module.contains(config));
    module.replace(config, "CONFIG=" + dir.filePath("centralny.INI").toUtf8() + "\n");
    for (const auto& [name, bytes] : {std::pair{"datovy_modul.INI", module}, std::pair{"centralny.INI", central}}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    ScriptedInteraction ui;
    StartupSettings read;
    ASSERT_TRUE(Nacitaj_Nastavenia(dir.filePath("datovy_modul.INI"), {}, "/usr/bin/datovy_modul", ui, read))
        << ui.messages.join('\n').toStdString();
    const ModuleSettings& s = read.settings;
    EXPECT_EQ(read.mode, 2);
    EXPECT_EQ(s.ZALOHY, "/var/opt/mssql/backup/");
    EXPECT_EQ(s.SQLI, "Driver={FreeTDS};Server=sqlserver.example;Port=1433;TDS_Version=7.4;ClientCharset=UTF-8;"
                      "Database=PREVODY");
    EXPECT_EQ(s.SYSUSER, "dm_system");
    EXPECT_EQ(s.SYSPASS, "");
    EXPECT_EQ(s.DBVIEWS_NAZOV, (QStringList{"Zoznam databáz BKD", "Jazykové mutácie"}));
    EXPECT_EQ(s.DBVIEWS_PRIKAZ.value(1), "SELECT * FROM MUTACIE ORDER BY ID_BKD, ID_MUTACIA");
    // The SQL Server prefix in force, the embedded engine's only a comment.
    EXPECT_EQ(s.SQLK, "Driver={FreeTDS};Server=sqlserver.example;Port=1433;TDS_Version=7.4;ClientCharset=UTF-8;Database=");
    EXPECT_EQ(s.BDS, "BDS");
    EXPECT_EQ(s.BKD, 1);
    EXPECT_EQ(QStringList({s.BOD, s.BDU, s.BDZ}), (QStringList{"BOD", "BDU", "BDZ"}));
}
