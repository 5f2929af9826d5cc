/*
 * Checks how IniFile reads INI files, tells their encoding and changes a single key on disk. Tests
 * put raw bytes into a temporary folder, let IniFile parse or rewrite them, and compare values or
 * the exact bytes left behind. Reading goes through load() and then value(), contains() or
 * integer(), while writeValue() works on a path by itself and its result is read back from the
 * disk. The writing tests also cover refusals, after which the old bytes must still be there, and
 * file permissions.
 */
#include "settings/IniFile.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/Unprivileged.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty folder that
// QTemporaryDir removes at the end.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString path(const QString& name = QStringLiteral("central.ini")) const { return dir.filePath(name); }

    // Returns void because the ASSERT macros need it. A failed assertion leaves only this helper,
    // and the test itself goes on.
    void write(const QByteArray& bytes, const QString& name = QStringLiteral("central.ini")) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    // The marker text keeps a file that cannot be opened apart from an empty one.
    QByteArray read(const QString& name = QStringLiteral("central.ini")) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Overwrites central.ini, so a test that calls it again loses the earlier content. It uses
    // EXPECT because a function that returns a value cannot use ASSERT.
    IniFile loaded(const QByteArray& bytes) const {
        write(bytes);
        IniFile ini;
        EXPECT_TRUE(ini.load(path()));
        return ini;
    }
};

// "Žltý kôň" in Windows-1250 and in UTF-8.
const QByteArray cp1250Text("\x8Elt\xFD k\xF4\xF2");
// "Ž" is the single byte 8E in Windows-1250 but C5 BD in UTF-8. 8E cannot start a UTF-8 character,
// so the two spellings can be told apart by their bytes.
const QByteArray utf8Text("\xC5\xBDlt\xC3\xBD k\xC3\xB4\xC5\x88");
const QString slovakText = QString::fromUtf8(utf8Text);

}  // namespace

TEST_F(IniFileTest, ReadsAsTheWindowsIniFunctionsDo) {
    // An expected nullopt means that the key is absent, while "" is a key that is present with an
    // empty value.
    struct Case { const char* name; QByteArray file; const char* section; const char* key;
                  std::optional<QString> expected; };
    const Case cases[] = {
        {"plain", "[SETUP]\nSQLI=abc\n", "SETUP", "SQLI", "abc"},
        {"names ignore case", "[setup]\nsqli=abc\n", "SETUP", "SQLI", "abc"},
        {"blanks around names and value", "  [ SETUP ]  \n  SQLI  =  a b \t\n", "SETUP", "SQLI", "a b"},
        {"quotes around the value", "[S]\nK=\"a b\"\n", "S", "K", "a b"},
        {"single quotes", "[S]\nK='x'\n", "S", "K", "x"},
        {"one quote stays", "[S]\nK=\"half\n", "S", "K", "\"half"},
        {"a comment line", "[S]\n;K=x\n", "S", "K", std::nullopt},
        {"a semicolon inside the value", "[S]\nK=a;b\n", "S", "K", "a;b"},
        {"a key before any section", "K=x\n[S]\n", "S", "K", std::nullopt},
        {"the first of two keys", "[S]\nK=1\nK=2\n", "S", "K", "1"},
        {"the first of two sections", "[S]\nK=1\n[T]\n[S]\nK=2\nL=3\n", "S", "K", "1"},
        {"a later duplicate section is not read", "[S]\nK=1\n[s]\nL=3\n", "S", "L", std::nullopt},
        {"no final line end", "[S]\r\nK=v", "S", "K", "v"},
        {"CRLF", "[S]\r\nK=v\r\n", "S", "K", "v"},
        {"an equals sign inside the value", "[S]\nK=a=b\n", "S", "K", "a=b"},
        {"an empty value", "[S]\nK=\n", "S", "K", ""},
        {"a line without =", "[S]\nJUNK\nK=1\n", "S", "K", "1"},
        {"an unclosed header", "[S\nK=1\n", "S", "K", "1"},
        {"another section", "[S]\nK=1\n[T]\n", "T", "K", std::nullopt},
        {"UTF-8", "[S]\nK=" + utf8Text + "\n", "S", "K", slovakText},
        {"UTF-8 with BOM", "\xEF\xBB\xBF[S]\nK=" + utf8Text + "\n", "S", "K", slovakText},
        {"Windows-1250", "[S]\nK=" + cp1250Text + "\n", "S", "K", slovakText},
        {"Windows-1250 section name", "[" + cp1250Text + "]\nK=1\n", utf8Text.constData(), "K", "1"},
        // A file both kinds of machine wrote: each line in its own encoding.
        {"UTF-8 line beside a Windows-1250 line", "[S]\nA=" + cp1250Text + "\nK=" + utf8Text + "\n", "S", "K", slovakText},
        {"Windows-1250 line beside a UTF-8 line", "[S]\nA=" + utf8Text + "\nK=" + cp1250Text + "\n", "S", "K", slovakText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IniFile ini = loaded(c.file);
        EXPECT_EQ(ini.contains(c.section, c.key), c.expected.has_value());
        EXPECT_EQ(ini.value(c.section, c.key, "<none>"), c.expected.value_or("<none>"));
    }
}

// Pure ASCII counts as UTF-8 without a mark, and bytes that are not valid UTF-8 make the file
// Windows-1250.
TEST_F(IniFileTest, DetectsTheEncoding) {
    EXPECT_EQ(loaded("[S]\nK=" + utf8Text).encoding(), IniFile::Encoding::Utf8);
    EXPECT_EQ(loaded("\xEF\xBB\xBF[S]").encoding(), IniFile::Encoding::Utf8WithBom);
    EXPECT_EQ(loaded("[S]\nK=" + cp1250Text).encoding(), IniFile::Encoding::Windows1250);
    EXPECT_EQ(loaded("[S]\nK=plain").encoding(), IniFile::Encoding::Utf8);
}

TEST_F(IniFileTest, OddFilesLoadWithoutError) {
    QByteArray binary;
    // 7919 is odd, so 256 steps in a row give each byte value exactly once, and 4096 bytes go
    // round 16 times. The sequence starts 13, 252, 235 and is the same on each run.
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 7919 + 13) % 256);  // every byte value, NUL and stray "[" "=" included
    // One line of 8 MiB with a key behind it, to show that the parser neither cuts the long value
    // nor stops there.
    const QByteArray huge = "[S]\nA=" + QByteArray(8 * 1024 * 1024, 'x') + "\nK=after\n";
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\xEF\xBB\xBF"), binary, huge,
                                    QByteArray("\n\n\r\n"), QByteArray("[")}) {
        // The real check is the one inside loaded(), that load() succeeds; the lookup then shows
        // that the parsed result can be used.
        const IniFile ini = loaded(bytes);
        EXPECT_FALSE(ini.contains("S", "missing"));
    }
    const IniFile big = loaded(huge);
    EXPECT_EQ(big.value("S", "K"), "after");
    EXPECT_EQ(big.value("S", "A").size(), 8 * 1024 * 1024);
}

TEST_F(IniFileTest, LoadFailsForMissingFilesAndFolders) {
    IniFile ini;
    EXPECT_FALSE(ini.load(path("missing.ini")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    EXPECT_FALSE(ini.load(path("folder.ini")));
}

// The fallback 7 is none of the valid results, so it shows plainly when a value was refused.
// Blanks and a sign are accepted, but "2.0" is not rounded, "0x10" is not read as hexadecimal, and
// 99999999999 is beyond the 32-bit limit of 2147483647.
TEST_F(IniFileTest, IntegersFallBackWhenNotWholeNumbers) {
    struct Case { const char* value; int32_t expected; };
    const Case cases[] = {{"21", 21}, {" 21 ", 21}, {"-1", -1}, {"+3", 3}, {"abc", 7}, {"1e3", 7},
                          {"2.0", 7}, {"99999999999", 7}, {"", 7}, {"0x10", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(loaded(QByteArray("[S]\nN=") + c.value + "\n").integer("S", "N", 7), c.expected);
    }
    EXPECT_EQ(loaded("[S]\n").integer("S", "N", 7), 7);
}

// Each case gives the file's bytes before and after ZALOHA in [DATABAZY] is set. The comparison is
// on bytes because a changed line end, blank or encoding would not show in the parsed values.
TEST_F(IniFileTest, WritingOneKeyKeepsEveryOtherByte) {
    struct Case { const char* name; QByteArray before; QString value; QByteArray after; };
    // An added key goes right after the section's last key, ahead of comments and blank lines. In
    // the mixed files the new line end is the CRLF of the first line, and a last line without an
    // end stays without one, while an appended section gets its line ends. A replaced value
    // follows the encoding of its own line: "á" becomes C3 A1 in a UTF-8 line even if other lines
    // are Windows-1250, and E1 in a Windows-1250 one.
    const Case cases[] = {
        {"older date replaced, CRLF",
         "; centralny INI\r\n[DATABAZY]\r\nSQLK=x\r\nZALOHA=1. 1. 2020\r\nBDS=SYS\r\n\r\n[INE]\r\nA=1\r\n",
         "3. 5. 2024",
         "; centralny INI\r\n[DATABAZY]\r\nSQLK=x\r\nZALOHA=3. 5. 2024\r\nBDS=SYS\r\n\r\n[INE]\r\nA=1\r\n"},
        {"blanks after = kept, trailing ones dropped",
         "[DATABAZY]\n  ZALOHA = 1.1.2020  \n", "3.5.2024", "[DATABAZY]\n  ZALOHA = 3.5.2024\n"},
        {"key added after the section's last key",
         "[DATABAZY]\r\nBDS=SYS\r\n; koniec\r\n\r\n[INE]\r\nA=1\r\n", "d",
         "[DATABAZY]\r\nBDS=SYS\r\nZALOHA=d\r\n; koniec\r\n\r\n[INE]\r\nA=1\r\n"},
        {"key added to an empty section", "[DATABAZY]\n[INE]\n", "d", "[DATABAZY]\nZALOHA=d\n[INE]\n"},
        {"key added at a last line without line end", "[DATABAZY]\r\nBDS=SYS", "d",
         "[DATABAZY]\r\nBDS=SYS\r\nZALOHA=d"},
        {"section appended", "[INE]\nA=1\n", "d", "[INE]\nA=1\n[DATABAZY]\nZALOHA=d\n"},
        {"section appended after a last line without line end", "[INE]\r\nA=1", "d",
         "[INE]\r\nA=1\r\n[DATABAZY]\r\nZALOHA=d\r\n"},
        {"empty file", "", "d", "[DATABAZY]\nZALOHA=d\n"},
        {"last line ending in a lone CR", "[DATABAZY]\r\nBDS=SYS\r", "d", "[DATABAZY]\r\nBDS=SYS\rZALOHA=d\r\n"},
        {"lone CRs only", "[DATABAZY]\rBDS=SYS\rZALOHA=old\rBOD=B", "d", "[DATABAZY]\rBDS=SYS\rZALOHA=d\rBOD=B"},
        {"lone CRs, key added", "[DATABAZY]\rBDS=SYS\r[INE]\rA=1\r", "d",
         "[DATABAZY]\rBDS=SYS\rZALOHA=d\r[INE]\rA=1\r"},
        {"mixed line ends", "[DATABAZY]\r\nBDS=SYS\nBOD=B\rBDU=U", "d",
         "[DATABAZY]\r\nBDS=SYS\nBOD=B\rBDU=U\r\nZALOHA=d"},
        {"section appended after a lone CR", "[INE]\rA=1\r", "d", "[INE]\rA=1\r[DATABAZY]\rZALOHA=d\r"},
        {"names in another case", "[databazy]\nzaloha=old\n", "d", "[databazy]\nzaloha=d\n"},
        {"first of duplicate keys", "[DATABAZY]\nZALOHA=a\nZALOHA=b\n", "d",
         "[DATABAZY]\nZALOHA=d\nZALOHA=b\n"},
        {"first of duplicate sections",
         "[DATABAZY]\nBDS=a\n[DATABAZY]\nZALOHA=old\n", "d",
         "[DATABAZY]\nBDS=a\nZALOHA=d\n[DATABAZY]\nZALOHA=old\n"},
        {"UTF-8 with BOM keeps the BOM and writes UTF-8",
         "\xEF\xBB\xBF; " + utf8Text + "\n[DATABAZY]\nZALOHA=x\n", QString::fromUtf8("3. máj 2024"),
         "\xEF\xBB\xBF; " + utf8Text + "\n[DATABAZY]\nZALOHA=3. m\xC3\xA1j 2024\n"},
        {"Windows-1250 stays Windows-1250",
         "; " + cp1250Text + "\r\n[DATABAZY]\r\nBDS=" + cp1250Text + "\r\n", QString::fromUtf8("3. máj 2024"),
         "; " + cp1250Text + "\r\n[DATABAZY]\r\nBDS=" + cp1250Text + "\r\nZALOHA=3. m\xE1j 2024\r\n"},
        {"UTF-8 values, the only Windows-1250 bytes in the old date",
         "[DATABAZY]\r\nBDS=" + utf8Text + "\r\nZALOHA=1. m\xE1j 2020\r\nBOD=" + utf8Text + "\r\n",
         "4. 1. 2027",
         "[DATABAZY]\r\nBDS=" + utf8Text + "\r\nZALOHA=4. 1. 2027\r\nBOD=" + utf8Text + "\r\n"},
        {"Windows-1250 values, a Windows-1250 date into a UTF-8 line",
         "[DATABAZY]\r\nBDS=" + cp1250Text + "\r\nZALOHA=" + utf8Text + "\r\n", QString::fromUtf8("3. máj"),
         "[DATABAZY]\r\nBDS=" + cp1250Text + "\r\nZALOHA=3. m\xC3\xA1j\r\n"},
        {"Windows-1250 whose only non-ASCII bytes are replaced",
         "[DATABAZY]\r\nZALOHA=" + cp1250Text + "\r\n", QString::fromUtf8("3. máj"),
         "[DATABAZY]\r\nZALOHA=3. m\xE1j\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.before);
        // Parsed from the case's bytes and not from the file, so it still holds the old values
        // after the write.
        IniFile before;
        before.parse(c.before);
        EXPECT_TRUE(IniFile::writeValue(path(), "DATABAZY", "ZALOHA", c.value));
        EXPECT_EQ(read(), c.after);
        IniFile ini;
        ASSERT_TRUE(ini.load(path()));
        EXPECT_EQ(ini.value("DATABAZY", "ZALOHA"), c.value);
        for (const char* key : {"BDS", "BOD", "BDU", "SQLK"}) {  // every other key keeps its value
            EXPECT_EQ(ini.value("DATABAZY", key, "<none>"), before.value("DATABAZY", key, "<none>")) << key;
            EXPECT_FALSE(ini.value("DATABAZY", key).contains(QChar(0xC5))) << key;  // no UTF-8 read as Windows-1250
        }
    }
}

// A refused value must leave the old bytes whole. The line break would let the value start a
// section [X] of its own, and the second value has a character that cannot be stored in a file
// whose BDS line makes it Windows-1250.
TEST_F(IniFileTest, FailedWritesLeaveTheFileAlone) {
    const QByteArray original = "[DATABAZY]\r\nBDS=" + cp1250Text + "\r\nZALOHA=1. 1. 2020\r\n";
    struct Case { const char* name; QString value; };
    const Case cases[] = {
        {"a line break in the value", "3. 5.\r\n[X]"},
        {"a character Windows-1250 lacks", QString::fromUtf8("3. 5. 2024 \xE6\x97\xA5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(original);
        EXPECT_FALSE(IniFile::writeValue(path(), "DATABAZY", "ZALOHA", c.value));
        EXPECT_EQ(read(), original);
    }

    write(original);
    // Takes away write permission but keeps the owner's right to read, which the comparison below
    // needs.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    EXPECT_FALSE(IniFile::writeValue(path(), "DATABAZY", "ZALOHA", "3. 5. 2024"));
    EXPECT_EQ(read(), original);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"central.ini"});  // no leftovers

    // writeValue() changes existing files only: a missing path is refused and not created, and a
    // folder is refused too.
    EXPECT_FALSE(IniFile::writeValue(path("vanished.ini"), "DATABAZY", "ZALOHA", "3. 5. 2024"));
    EXPECT_FALSE(QFile::exists(path("vanished.ini")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    EXPECT_FALSE(IniFile::writeValue(path("folder.ini"), "DATABAZY", "ZALOHA", "3. 5. 2024"));
}

TEST_F(IniFileTest, WritingKeepsThePermissions) {
    write("[DATABAZY]\n");
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path(), perms));
    ASSERT_TRUE(IniFile::writeValue(path(), "DATABAZY", "ZALOHA", "d"));
    // Qt also reports the current user's rights in the bits 0x0700, which setPermissions was not
    // given. The mask drops them: 0x6640 for the owner's own file becomes 0x6040, the value of
    // perms.
    EXPECT_EQ(QFile::permissions(path()) & 0x7077, perms);  // owner, group, other
}

TEST_F(IniFileTest, Utf16FilesAreWrittenBackInUtf16WithTheirMark) {
    // Builds the expected bytes by hand, independent of IniFile: first the byte order mark, then
    // two bytes per code unit. "Ž" is U+017D, so it becomes 7D 01 in little endian and 01 7D in
    // big endian.
    const auto utf16 = [](const QString& text, bool littleEndian) {
        QByteArray out(littleEndian ? "\xFF\xFE" : "\xFE\xFF");
        for (QChar c : text) {
            const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
            out.append(littleEndian ? lo : hi).append(littleEndian ? hi : lo);
        }
        return out;
    };
    const QString before = QString::fromUtf8("; ") + slovakText + "\r\n[DATABAZY]\r\nBDS=SYS\r\nZALOHA=1. 1. 2020\r\n";
    QString after = before;
    // Only the date differs between the two texts, so the comparison below also proves that the
    // comment line and the other key are kept.
    after.replace("1. 1. 2020", QString::fromUtf8("3. máj 2024"));
    for (bool littleEndian : {true, false}) {
        SCOPED_TRACE(littleEndian ? "LE" : "BE");
        write(utf16(before, littleEndian));
        EXPECT_EQ(loaded(utf16(before, littleEndian)).encoding(),
                  littleEndian ? IniFile::Encoding::Utf16LE : IniFile::Encoding::Utf16BE);
        EXPECT_TRUE(IniFile::writeValue(path(), "DATABAZY", "ZALOHA", QString::fromUtf8("3. máj 2024")));
        EXPECT_EQ(read(), utf16(after, littleEndian));
    }

    // A file that cannot be decoded is never written.
    const QByteArray odd = utf16(before, true) + "x";
    write(odd);
    EXPECT_FALSE(loaded(odd).readable());
    EXPECT_FALSE(IniFile::writeValue(path(), "DATABAZY", "ZALOHA", "d"));
    EXPECT_EQ(read(), odd);
}

TEST_F(IniFileTest, AReadOnlyFolderWithAWritableFileIsWrittenInPlace) {
    // The folder takes no new file for the writer, the file itself is the writer's to write.
    const QDir base(dir.path());
    ASSERT_TRUE(base.mkdir("ro"));
    const QString folder = base.filePath("ro"), file = base.filePath("ro/central.ini");
    const QByteArray original = "[DATABAZY]\r\nBDS=SYS\r\nZALOHA=1. 1. 2020\r\n";
    write(original, "ro/central.ini");
    const auto rx = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                    QFileDevice::ReadOther | QFileDevice::ExeOther;
    // QTemporaryDir keeps its folder to the owner, so other users must first be let through to
    // reach "ro" at all.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), rx | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(folder, rx));
    // The file is handed to the unprivileged user while the folder is not; a group of -1 leaves
    // the group as it is.
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), unprivileged::uid(), gid_t(-1)), 0);

    // The optional is empty when there is no user to switch to, which is different from false, a
    // write that failed.
    const std::optional<bool> written =
        unprivileged::run([&] { return IniFile::writeValue(file, "DATABAZY", "ZALOHA", "3. 5. 2024"); });
    // Restored before the skip below can leave the test, because files in a folder without write
    // permission could not be removed when QTemporaryDir cleans up.
    QFile::setPermissions(folder, rx | QFileDevice::WriteOwner);
    if (!written) GTEST_SKIP() << "no unprivileged user to write as";
    EXPECT_TRUE(*written);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[DATABAZY]\r\nBDS=SYS\r\nZALOHA=3. 5. 2024\r\n"));
    // Hidden files are listed too, so that a temporary file with a leading dot would also be
    // noticed.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"central.ini"});
}
