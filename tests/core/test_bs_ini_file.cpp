// The in-memory INI file: parsing, encodings, the changed flag and what the destructor
// writes or reports.
#include <gtest/gtest.h>

#include "i18n/bsINIFile.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Returns an empty array both for an empty file and for one that cannot be opened, so a missing
// file shows up as a failed comparison in the caller.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates what was there, and the QFile destructor flushes and closes, so the bytes
// are on disk on return. The ASSERT leaves only this helper; the calling test runs on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(MemIniFile, ParsesSectionsKeysAndValuesInFileOrder) {
    MemIniFile ini(QString{});
    ini.SetText(QStringLiteral("orphan=before any section\r\n"
                               "[First]\r\n"
                               "; a comment\r\n"
                               "  b key  =  two = 2  \r\n"
                               "a=1\r"
                               "\n"
                               "no equals sign\n"
                               "[ second ]\n"
                               "x=\n"
                               "[FIRST]\n"
                               "c=3"));
    // Names are trimmed, and the later [FIRST] joins the first section without regard to case. The
    // spelling and place of the first occurrence stay.
    EXPECT_EQ(ini.ReadSections(), (QStringList{"First", "second"}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("first")),
              (QStringList{"b key", "a", "no equals sign", "c"}));
    // The line splits at its first equals sign and both halves are trimmed: "  b key  =  two = 2
    // " gives the key "b key" and the value "two = 2".
    EXPECT_EQ(ini.ReadString("FIRST", "B KEY", "-"), QStringLiteral("two = 2"));
    // A key that exists without a value yields an empty string. The default "-" comes back only
    // for an unknown key or section, as the lines below show.
    EXPECT_EQ(ini.ReadString("First", "no equals sign", "-"), QString());
    EXPECT_EQ(ini.ReadString("Second", "x", "-"), QString());
    EXPECT_EQ(ini.ReadString("Second", "y", "-"), QStringLiteral("-"));
    EXPECT_EQ(ini.ReadString("None", "a", "-"), QStringLiteral("-"));
    EXPECT_TRUE(ini.ReadSection(QStringLiteral("None")).isEmpty());

    MemIniFile again(QString{});
    again.SetText(ini.Text());
    EXPECT_EQ(again.Text(), ini.Text());
    EXPECT_EQ(again.ReadSection(QStringLiteral("First")), ini.ReadSection(QStringLiteral("First")));
}

// A fresh folder with one INI file "t.ini" holding [S] k=old.
class IniOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        file_ = dir_.filePath(QStringLiteral("t.ini"));
        // The CRLF line ends are a marker: the class writes LF, so the bytes alone tell whether
        // the file was rewritten.
        writeAll(file_, "[S]\r\nk=old\r\n");
    }
    QTemporaryDir dir_;
    QString file_;
};

TEST_F(IniOnDisk, WritesBackOnlyWhenChanged) {
    {
        // The inner scope matters, because the write-back happens in the destructor and the file
        // can be checked only after it.
        TbsINIFile ini(file_);
        EXPECT_FALSE(ini.Changed());
        EXPECT_EQ(ini.ReadString("s", "K", ""), QStringLiteral("old"));
    }
    EXPECT_EQ(readAll(file_), QByteArray("[S]\r\nk=old\r\n"));   // untouched, CRLF kept

    {
        TbsINIFile ini(file_);
        ini.WriteString("S", "k", "new");
        ini.WriteString("T", "n", "ž");
        EXPECT_TRUE(ini.Changed());
    }
    TbsINIFile reread(file_);
    EXPECT_EQ(reread.ReadString("S", "k", ""), QStringLiteral("new"));
    EXPECT_EQ(reread.ReadString("T", "n", ""), QStringLiteral("ž"));
}

TEST_F(IniOnDisk, EveryEditSetsTheFlagAndUpdateFileClearsIt) {
    TbsINIFile ini(file_);
    ini.DeleteKey("S", "k");
    EXPECT_TRUE(ini.Changed());
    EXPECT_TRUE(ini.UpdateFile());
    EXPECT_FALSE(ini.Changed());
    // Deleting the last key leaves its section header in place; removing that takes EraseSection.
    EXPECT_EQ(readAll(file_), QByteArray("[S]\n"));
    ini.EraseSection("s");
    EXPECT_TRUE(ini.Changed());
    EXPECT_EQ(ini.SectionCount(), 0);
}

TEST_F(IniOnDisk, ReadOnlyFileIsReportedAndKept) {
    ScriptedInteraction ui;
    ASSERT_TRUE(QFile::setPermissions(file_, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    {
        TbsINIFile ini(file_, &ui);
        ini.WriteString("S", "k", "new");
    }
    EXPECT_EQ(ui.messages, QStringList{QStringLiteral("File \"%1\" is read-only").arg(file_)});
    EXPECT_EQ(readAll(file_), QByteArray("[S]\r\nk=old\r\n"));

    // The same read-only file draws no message when nothing was edited, since no write is due.
    ui.messages.clear();
    { TbsINIFile unchanged(file_, &ui); }
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(IniOnDisk, VanishedFileIsCreatedAgainWhenItHeldSections) {
    {
        TbsINIFile ini(file_);
        // No edit is made here. The parsed sections in memory are enough for the destructor to
        // write the file anew once it finds it gone.
        ASSERT_TRUE(QFile::remove(file_));
    }
    EXPECT_EQ(readAll(file_), QByteArray("[S]\nk=old\n"));

    const QString empty = dir_.filePath(QStringLiteral("empty.ini"));
    { TbsINIFile none(empty); }
    EXPECT_FALSE(QFile::exists(empty));
}

TEST_F(IniOnDisk, WriteFailureIsReported) {
    ScriptedInteraction ui;
    // The parent folders do not exist, so opening for writing must fail; the edit below makes the
    // destructor try.
    const QString unreachable = dir_.filePath(QStringLiteral("missing/folder/x.ini"));
    {
        TbsINIFile ini(unreachable, &ui);
        ini.WriteString("S", "k", "v");
    }
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith(QStringLiteral("File \"%1\" could not be written").arg(unreachable)));
}

TEST_F(IniOnDisk, KeepsTheEncodingItWasReadIn) {
    // The byte C1 cannot occur in valid UTF-8, which rules that encoding out when the file is
    // read.
    writeAll(file_, "[S]\r\nk=\xC1no\r\n");   // Windows-1250 "Áno"
    {
        TbsINIFile ini(file_);
        EXPECT_EQ(ini.FileEncoding(), MemIniFile::Encoding::Cp1250);
        EXPECT_EQ(ini.ReadString("S", "k", ""), QStringLiteral("Áno"));
        ini.WriteString("S", "m", "Žltý");
    }
    EXPECT_EQ(readAll(file_), QByteArray("[S]\nk=\xC1no\nm=\x8E" "lt\xFD\n"));

    {
        TbsINIFile ini(file_);
        ini.WriteString("S", "n", "日本");   // no place in the code page: UTF-8 keeps it
    }
    TbsINIFile utf8(file_);
    EXPECT_EQ(utf8.FileEncoding(), MemIniFile::Encoding::Utf8);
    EXPECT_EQ(utf8.ReadString("S", "n", ""), QStringLiteral("日本"));
    // The value first stored in the code page must survive the switch of the whole file to UTF-8.
    EXPECT_EQ(utf8.ReadString("S", "m", ""), QStringLiteral("Žltý"));

    writeAll(file_, "\xEF\xBB\xBF[S]\nk=\xC3\x81no\n");
    {
        TbsINIFile ini(file_);
        EXPECT_EQ(ini.FileEncoding(), MemIniFile::Encoding::Utf8WithBom);
        // The byte order mark is stripped before parsing; left in place, it would stand before the
        // bracket of the first section line.
        EXPECT_EQ(ini.ReadSections(), QStringList{"S"});
        ini.WriteString("S", "k", "Nie");
    }
    EXPECT_EQ(readAll(file_), QByteArray("\xEF\xBB\xBF[S]\nk=Nie\n"));
}

}  // namespace
