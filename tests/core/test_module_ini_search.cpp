// Where the module INI is looked for: beside the executable, then the user's configuration
// folder (XDG_CONFIG_HOME or ~/.config), then /etc; the first file found is taken, and when there
// is none the places searched are reported.
#include "settings/ModuleIniSearch.h"
#include "tests/support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdio>

namespace {

// Sets an environment variable for the scope and puts back what was there.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)),
                                                                     old_(qgetenv(name)) {
        if (value.isNull()) qunsetenv(name);
        else qputenv(name, value);
    }
    ~EnvironmentVariable() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(ModuleIniSearch, PlacesInOrderForBothPrograms) {
    const EnvironmentVariable home("HOME", "/home/admin");
    {
        const EnvironmentVariable xdg("XDG_CONFIG_HOME", "/srv/konfig");
        const QStringList expected{"/opt/dm/datovy_modul.INI", "/srv/konfig/datovy_modul/datovy_modul.INI",
                                   "/etc/datovy_modul/datovy_modul.INI"};
        EXPECT_EQ(moduleIniCandidates("/opt/dm/datovy_modul"), expected);
        EXPECT_EQ(moduleIniCandidates("/opt/dm/datovy_modul_cli", "datovy_modul.INI"), expected);
    }
    // Unset, empty or relative: the home folder's .config.
    for (const QByteArray& value : {QByteArray(), QByteArray(""), QByteArray("konfig")}) {
        const EnvironmentVariable xdg("XDG_CONFIG_HOME", value);
        EXPECT_EQ(moduleIniCandidates("/usr/bin/datovy_modul").value(1),
                  QStringLiteral("/home/admin/.config/datovy_modul/datovy_modul.INI"))
            << value.constData();
    }
}

TEST(ModuleIniSearch, FirstFileFoundElseThePlacesReported) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString exe = dir.filePath("bin/datovy_modul");
    const EnvironmentVariable xdg("XDG_CONFIG_HOME", dir.filePath("cfg").toUtf8());
    const QString user = dir.filePath("cfg/datovy_modul/datovy_modul.INI");

    std::FILE* report = std::tmpfile();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(locateModuleIni(exe, QString(), report), exe + ".INI");
    std::rewind(report);
    QByteArray written(4096, '\0');
    written.truncate(qsizetype(std::fread(written.data(), 1, size_t(written.size()), report)));
    const QString text = QString::fromUtf8(written);
    for (const QString& place : moduleIniCandidates(exe)) EXPECT_TRUE(text.contains(place)) << text.toStdString();

    touch(user);
    std::rewind(report);
    EXPECT_EQ(locateModuleIni(exe, QString(), report), user);
    touch(exe + ".INI");
    EXPECT_EQ(locateModuleIni(exe, QString(), report), exe + ".INI");
    EXPECT_EQ(locateModuleIni(dir.filePath("bin/datovy_modul_cli"), "datovy_modul.INI", report), exe + ".INI");
    // Nothing more was reported once a file was found.
    EXPECT_EQ(std::ftell(report), 0);
    std::fclose(report);
}

}  // namespace
