/*
 * Tests how the start-up settings are loaded from two INI files: the module INI, whose CONFIG key
 * under [CESTY] names the central INI, and the central INI itself. Each test writes both files
 * into a temporary folder and loads them through run(), then checks the returned flag, the
 * messages shown and the filled result. The mode comes from the first command-line argument or
 * from APP_MOD, and decides whether the central INI and the prepared commands are read. A load
 * that fails shows one message and leaves mode 255. Further tests cover the module INI's path and
 * writing the backup date back into the central INI.
 */
#include "settings/Nastavenia.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedInteraction.h"
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class NastaveniaTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedInteraction ui;
    // Shared by every run() of a test and not reset between them, so a check after a later run
    // also shows that old values were replaced.
    StartupSettings result;

    QString moduleIni() const { return dir.filePath("datovy_modul.INI"); }
    QString centralIni() const { return dir.filePath("central.ini"); }

    // Truncating matters because tests rewrite the same path, and the tail of a longer earlier
    // text would otherwise remain. A failed ASSERT leaves only this helper, not the calling test.
    void writeFile(const QString& path, const QByteArray& bytes) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // A module INI naming the central INI, with extra lines in [SETUP] and a central INI.
    void writeBoth(const QByteArray& setup, const QByteArray& rest = {}) const {
        // The setup text lands directly under [SETUP], so it can hold bare keys, while rest has to
        // open a section of its own.
        writeFile(moduleIni(), "[CESTY]\r\nCONFIG=" + centralIni().toUtf8() + "\r\n[SETUP]\r\n" + setup +
                                   "\r\n" + rest);
        writeFile(centralIni(), "[DATABAZY]\r\nSQLK=Engine=SQLite;Database=\r\nBDS=SYS\r\nBKD=3\r\n");
    }

    bool run(const QStringList& arguments, const QString& executable = "/opt/dm/datovy_modul") {
        // Cleared here so that a test can compare the whole message list with what this one load
        // showed.
        ui.messages.clear();
        return Nacitaj_Nastavenia(moduleIni(), arguments, executable, ui, result);
    }
};

}  // namespace

// The number is cut to its low byte: 300 - 256 = 44, and -5 becomes 256 - 5 = 251. An argument
// that ends up as 0 counts as not given, which is why "0" with APP_MOD=21 yields 21.
TEST_F(NastaveniaTest, ModeFromTheArgumentOrAppMod) {
    struct Case { QStringList arguments; QByteArray appMod; int mode; };
    const Case cases[] = {
        {{}, "", 0},
        {{}, "APP_MOD=21", 21},
        {{"0"}, "APP_MOD=21", 21},
        {{"2"}, "APP_MOD=21", 2},
        {{"300"}, "", 44},               // low 8 bits
        {{"256"}, "APP_MOD=2", 2},       // low 8 bits are 0: APP_MOD counts
        {{"-5"}, "", 251},
        {{" 12"}, "", 12},
        {{"+11"}, "", 11},
        {{"12", "extra"}, "", 12},       // only the first argument counts
        {{}, "APP_MOD=300", 44},
        {{}, "APP_MOD=abc", 0},          // an INI integer that is no number is its default
        {{}, "app_mod = 20", 20},
        {{"101"}, "", 101},
        {{"150"}, "", 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(",").toStdString() + " / " + c.appMod.toStdString());
        writeBoth(c.appMod);
        EXPECT_TRUE(run(c.arguments));
        EXPECT_EQ(int(result.mode), c.mode);
        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_EQ(result.settings.BDS, "SYS");
    }
}

TEST_F(NastaveniaTest, AnArgumentThatIsNoIntegerStopsTheStart) {
    writeBoth("APP_MOD=21");
    // The range is checked before the cut to 8 bits. 2147483648 is one above the largest signed
    // 32-bit number and its low byte is 0, so cutting first would quietly fall back to APP_MOD=21.
    // Hexadecimal is refused too, although 0x15 would be 21.
    for (const char* argument : {"abc", "1e3", "1.0", "99999999999", "2147483648", "", "0x15", "1 2"}) {
        SCOPED_TRACE(argument);
        EXPECT_FALSE(run({QString::fromUtf8(argument)}));
        EXPECT_EQ(ui.messages, QStringList{msgSettingsUnreadable});
        EXPECT_EQ(int(result.mode), 255);
    }
}

TEST_F(NastaveniaTest, MissingFilesStopTheStartWithTheirMessage) {
    EXPECT_FALSE(run({"abc"}));  // the module INI is looked for first
    EXPECT_EQ(ui.messages, QStringList{msgModuleIniMissing});
    EXPECT_EQ(int(result.mode), 255);

    // A folder bearing the INI's name exists but is no file, so it counts as missing. It has to be
    // removed again before the cases below can write a file at that path.
    ASSERT_TRUE(QDir(dir.path()).mkdir("datovy_modul.INI"));
    EXPECT_FALSE(run({}));
    EXPECT_EQ(ui.messages, QStringList{msgModuleIniMissing});
    ASSERT_TRUE(QDir(dir.path()).rmdir("datovy_modul.INI"));

    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    struct Case { const char* name; QByteArray module; };
    // Every case has a module INI that can be read but leads to no central file. The quoted blanks
    // in CONFIG are trimmed to nothing and so equal an absent key.
    const Case cases[] = {
        {"no CONFIG key", "[CESTY]\nZALOHY=/z\n"},
        {"blank CONFIG", "[CESTY]\nCONFIG=\" \t \"\n"},
        {"CONFIG names no file", "[CESTY]\nCONFIG=" + dir.filePath("none.ini").toUtf8() + "\n"},
        {"CONFIG names a folder", "[CESTY]\nCONFIG=" + dir.filePath("folder.ini").toUtf8() + "\n"},
        {"empty module INI", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(moduleIni(), c.module);
        EXPECT_FALSE(run({}));
        EXPECT_EQ(ui.messages, QStringList{msgCentralIniMissing});
        EXPECT_EQ(int(result.mode), 255);
    }
}

TEST_F(NastaveniaTest, Mode19SkipsTheCentralIniAndIsTitledAfterTheExecutable) {
    // No CONFIG is written here, so any other mode would stop with the central INI's message.
    writeFile(moduleIni(), "[SETUP]\nSQLI=Driver={FreeTDS};Server=h;Port=1433;\n");
    EXPECT_TRUE(run({"19"}));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(int(result.mode), 19);
    EXPECT_EQ(result.title, "datovy_modul");
    EXPECT_EQ(result.settings.SQLI, "Driver={FreeTDS};Server=h;Port=1433;");
    EXPECT_TRUE(result.settings.SQLK.isEmpty());

    EXPECT_TRUE(run({"19"}, "/x/my.module.exe"));
    // Only the last extension is dropped from the title; the inner dot stays.
    EXPECT_EQ(result.title, "my.module");
    // Mode 20 needs the central INI again. Its empty title also shows that the one left in result
    // by the previous run is cleared.
    writeBoth("");
    EXPECT_TRUE(run({"20"}, "/x/my.module.exe"));
    EXPECT_TRUE(result.title.isEmpty());
}

TEST_F(NastaveniaTest, PreparedCommandsFillBothListsInOrder) {
    // POCET sets the length of both lists, and a missing key leaves an empty entry, so one index
    // means the same command in both. 12NAZOV lies beyond the count of 3 and must not be taken for
    // item 1 or 2.
    writeBoth("", "[DBVIEWS]\nPOCET=3\n1NAZOV=Prvý\n1PRIKAZ=SELECT 1\n2PRIKAZ=SELECT 2\n"
                  "3NAZOV=Tretí\n3PRIKAZ=SELECT 3\n12NAZOV=nie\n");
    ASSERT_TRUE(run({"2"}));
    EXPECT_EQ(result.settings.DBVIEWS_NAZOV, (QStringList{"Prvý", "", "Tretí"}));
    EXPECT_EQ(result.settings.DBVIEWS_PRIKAZ, (QStringList{"SELECT 1", "SELECT 2", "SELECT 3"}));

    writeBoth("", "[DBVIEWS]\nPOCET=65538\n2NAZOV=b\n");  // low 16 bits: 2
    ASSERT_TRUE(run({}));
    EXPECT_EQ(result.settings.DBVIEWS_NAZOV, (QStringList{"", "b"}));
    EXPECT_EQ(result.settings.DBVIEWS_PRIKAZ.size(), 2);

    // Mode 99 is the last of these that loads the commands; from 100 on both lists must be empty,
    // even though result still holds entries from the run before.
    struct Case { const char* mode; qsizetype commands; };
    for (const Case& c : {Case{"99", 1}, Case{"100", 0}, Case{"101", 0}}) {
        SCOPED_TRACE(c.mode);
        writeBoth("", "[DBVIEWS]\nPOCET=1\n1NAZOV=a\n");
        ASSERT_TRUE(run({c.mode}));
        EXPECT_EQ(result.settings.DBVIEWS_NAZOV.size(), c.commands);
        EXPECT_EQ(result.settings.DBVIEWS_PRIKAZ.size(), c.commands);
    }
}

TEST_F(NastaveniaTest, FieldsAreTrimmedOrAsWritten) {
    // Control characters at the ends are trimmed from paths and database names, but the connection
    // texts SQLI and SQLK keep theirs. Quotes around DBPASS are removed while the blanks and the
    // semicolon inside them survive.
    writeFile(moduleIni(), "[CESTY]\r\nCONFIG=" + centralIni().toUtf8() + "\r\nZALOHY=/zal/\x01\r\n"
                           "[SETUP]\r\nSQLI=Driver={X};\x01\r\nDBUSER=sa\r\nDBPASS=\" p;w \"\r\n"
                           "SYSUSER=sys\r\nSYSPASS=s\r\n");
    // The literal is split after \x03 because B and D are hexadecimal digits and would otherwise
    // be read as part of the escape.
    writeFile(centralIni(), "[DATABAZY]\r\nSQLK=Engine=SQLite;Database=\x01\r\nBDS=SYS\x01\r\nBKD= 7 \r\n"
                            "BOD=BOD\x02\r\nBDU=\x03" "BDU\r\nBDZ=BDZ\r\n");
    ASSERT_TRUE(run({}));
    const ModuleSettings& s = result.settings;
    EXPECT_EQ(s.CONFIG, centralIni());
    EXPECT_EQ(s.ZALOHY, "/zal/");
    EXPECT_EQ(s.SQLI, "Driver={X};\x01");
    EXPECT_EQ(s.DBUSER, "sa");
    EXPECT_EQ(s.DBPASS, " p;w ");
    EXPECT_EQ(s.SYSUSER, "sys");
    EXPECT_EQ(s.SYSPASS, "s");
    EXPECT_EQ(s.SQLK, "Engine=SQLite;Database=\x01");
    EXPECT_EQ(s.BDS, "SYS");
    EXPECT_EQ(s.BKD, 7);
    EXPECT_EQ(s.BOD, "BOD");
    EXPECT_EQ(s.BDU, "BDU");
    EXPECT_EQ(s.BDZ, "BDZ");
    EXPECT_TRUE(s.BKD_DATABAZA.isEmpty());
    EXPECT_FALSE(s.Maximized);
}

TEST_F(NastaveniaTest, MaximizedIsAnIntegerFlag) {
    // Any whole number other than 0 sets the flag, negative ones included. Text that is no
    // integer, such as 1.5, falls back to 0 and so to false.
    struct Case { QByteArray line; bool maximized; };
    for (const Case& c : {Case{"Maximized=1", true}, Case{"Maximized=2", true}, Case{"Maximized=-1", true},
                          Case{"Maximized=0", false}, Case{"Maximized=abc", false},
                          Case{"Maximized=1.5", false}, Case{"maximized = 1", true}, Case{"", false}}) {
        SCOPED_TRACE(c.line.toStdString());
        writeBoth(c.line);
        ASSERT_TRUE(run({}));
        EXPECT_EQ(result.settings.Maximized, c.maximized);
    }
}

// Each file's encoding is recognised on its own, so the two may differ. The byte order mark must
// not stick to the first section header, or BDS would not be found.
TEST_F(NastaveniaTest, ReadsBothEncodingsOfSlovakText) {
    // Module INI in Windows-1250, central INI in UTF-8 with BOM.
    writeFile(moduleIni(), "[CESTY]\r\nCONFIG=" + centralIni().toUtf8() + "\r\nZALOHY=/z\xE1lohy\r\n"
                           "[DBVIEWS]\r\nPOCET=1\r\n1NAZOV=\x8Alt\xFD poh\xBE" "ad\r\n");
    writeFile(centralIni(), "\xEF\xBB\xBF[DATABAZY]\r\nBDS=Syst\xC3\xA9m\r\nBKD=x\r\n");
    ASSERT_TRUE(run({}));
    EXPECT_EQ(result.settings.ZALOHY, QString::fromUtf8("/zálohy"));
    EXPECT_EQ(result.settings.DBVIEWS_NAZOV, QStringList{QString::fromUtf8("Šltý pohľad")});
    EXPECT_EQ(result.settings.BDS, QString::fromUtf8("Systém"));
    EXPECT_EQ(result.settings.BKD, 0);
}

TEST(ModuleIniPath, ReplacesTheExtensionOfTheFileName) {
    struct Case { const char* executable; const char* ini; };
    // Only a dot within the file name starts an extension: the one in the folder a.b is ignored,
    // and the leading dot of .hidden belongs to the name, so .INI is appended there.
    const Case cases[] = {
        {"/opt/dm/datovy_modul", "/opt/dm/datovy_modul.INI"},
        {"datovy_modul", "datovy_modul.INI"},
        {"/opt/dm/dm.exe", "/opt/dm/dm.INI"},
        {"/opt/a.b/datovy_modul", "/opt/a.b/datovy_modul.INI"},
        {"/x/my.module.exe", "/x/my.module.INI"},
        {"/x/.hidden", "/x/.hidden.INI"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moduleIniPath(c.executable), c.ini);
}

TEST_F(NastaveniaTest, BackupDateGoesIntoTheCentralIni) {
    // Only the value of ZALOHA may change; the comment line, the other keys and the CRLF line ends
    // must come back byte for byte.
    const QByteArray before = "; centralny\r\n[DATABAZY]\r\nBDS=SYS\r\nZALOHA=1. 1. 2020\r\n";
    writeFile(centralIni(), before);
    ASSERT_TRUE(writeBackupDate(centralIni(), QDate(2024, 5, 3)));
    QFile file(centralIni());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Built with the system locale, as the written date is, so the test does not depend on the
    // machine's regional format.
    const QString date = QLocale::system().toString(QDate(2024, 5, 3), QLocale::ShortFormat);
    EXPECT_EQ(file.readAll(), "; centralny\r\n[DATABAZY]\r\nBDS=SYS\r\nZALOHA=" + date.toUtf8() + "\r\n");

    // A central INI that does not exist is reported as a failure and not created.
    EXPECT_FALSE(writeBackupDate(dir.filePath("none.ini"), QStringLiteral("3. 5. 2024")));
    EXPECT_FALSE(QFile::exists(dir.filePath("none.ini")));
}

TEST_F(NastaveniaTest, Utf16IniFilesAreReadAndUndecodableOnesGetTheUnreadableMessage) {
    const auto utf16 = [](const QString& text, bool littleEndian, bool bom) {
        QByteArray out = bom ? QByteArray(littleEndian ? "\xFF\xFE" : "\xFE\xFF") : QByteArray();
        for (QChar c : text) {
            // Each 16-bit unit is split into two bytes: é is 0x00E9, written E9 00 in little
            // endian and 00 E9 in big endian.
            const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
            out.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
        }
        return out;
    };
    const QString module = "[CESTY]\r\nCONFIG=" + centralIni() + "\r\n";
    const QString central = QString::fromUtf8("[DATABAZY]\r\nBDS=Systémová\r\nBKD=3\r\n");
    for (bool littleEndian : {true, false}) {
        SCOPED_TRACE(littleEndian ? "UTF-16 LE" : "UTF-16 BE");
        writeFile(moduleIni(), utf16(module, littleEndian, true));
        writeFile(centralIni(), utf16(central, littleEndian, true));
        EXPECT_TRUE(run({}));
        EXPECT_TRUE(ui.messages.isEmpty());
        EXPECT_EQ(result.settings.BDS, QString::fromUtf8("Systémová"));
        EXPECT_EQ(result.settings.BKD, 3);
    }

    // UTF-16 is accepted only with its mark and only when every unit decodes. The bytes 00 D8 form
    // 0xD800, half of a surrogate pair with nothing after it. Their length is passed explicitly
    // because a zero byte would end the literal.
    struct Case { const char* what; QByteArray central; };
    const Case cases[] = {
        {"UTF-16 without its mark", utf16(central, true, false)},
        {"a mark over an odd number of bytes", utf16(central, true, true) + "x"},
        {"a mark over an unpaired surrogate", utf16(central, true, true) + QByteArray("\x00\xD8", 2)},
        {"binary", QByteArray("\x00\xFF[=\x9E\n\x81=]", 10)},
    };
    // The module INI is readable here, so the message can only come from the central one.
    writeFile(moduleIni(), module.toUtf8());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(centralIni(), c.central);
        EXPECT_FALSE(run({}));
        EXPECT_EQ(ui.messages, QStringList{msgSettingsUnreadable});
    }
    // The module INI exists but cannot be decoded, which must give the unreadable message and not
    // the one for an absent CONFIG.
    writeFile(moduleIni(), QByteArray("\x00\xFF[=\x9E\n\x81=]", 10));
    EXPECT_FALSE(run({}));
    EXPECT_EQ(ui.messages, QStringList{msgSettingsUnreadable}) << "a binary module INI";
}
