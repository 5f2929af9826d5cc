// The watch that spares the database layer a stat before every statement: what it hears of the
// file and its folder, and the layer's statements when the file is changed underneath, with the
// watch and without one.
#include "db/Databases.h"
#include "db/DbConnection.h"
#include "db/FileWatch.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SqliteFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A failed assertion here returns from this helper only, and the calling test runs on. The file is
// closed when the function returns, so the bytes are in place for the caller's next step.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Plain rename() replaces an existing target in one step, where QFile::rename would refuse to.
bool renameOver(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

TEST(FileWatch, HearsWhatReplacesOrRemovesTheFileAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(const QDir&)> change;
        bool heard;
    };
    const QList<Case> cases{
        {"nothing", [](const QDir&) {}, false},
        {"the file written", [](const QDir& d) {
             // Appending keeps the same file under the name, so a changed content alone must not
             // be heard.
             QFile f(d.filePath("DB.sqlite"));
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write("x");
         }, false},
        {"another file made, renamed and removed beside it", [](const QDir& d) {
             // This name begins with the watched file's full name, so a watch comparing only the
             // beginning of names would wrongly report it.
             write(d.filePath("DB.sqlite-wal"), "w");
             write(d.filePath("a.tmp"), "a");
             ASSERT_TRUE(renameOver(d.filePath("a.tmp"), d.filePath("b.tmp")));
             ASSERT_TRUE(QFile::remove(d.filePath("b.tmp")));
         }, false},
        {"deleted", [](const QDir& d) { ASSERT_TRUE(QFile::remove(d.filePath("DB.sqlite"))); }, true},
        {"replaced by a rename over it", [](const QDir& d) {
             write(d.filePath("new.tmp"), "n");
             ASSERT_TRUE(renameOver(d.filePath("new.tmp"), d.filePath("DB.sqlite")));
         }, true},
        {"moved away", [](const QDir& d) {
             ASSERT_TRUE(renameOver(d.filePath("DB.sqlite"), d.filePath("elsewhere.sqlite")));
         }, true},
        {"its mode changed", [](const QDir& d) {
             // A mode change replaces nothing yet is heard: the watch answers only that something
             // may have changed, and the layer must then find out whether it is still the same
             // file.
             ASSERT_EQ(::chmod(QFile::encodeName(d.filePath("DB.sqlite")).constData(), 0600), 0);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        const QDir d(tmp.path());
        write(d.filePath("DB.sqlite"), "db");
        FileWatch watch;
        ASSERT_TRUE(watch.start(d.filePath("DB.sqlite")));
        // The file was written just before the start, and that must not count as a change.
        EXPECT_FALSE(watch.possiblyChanged());
        c.change(d);
        EXPECT_EQ(watch.possiblyChanged(), c.heard);
        // Asking does not use up the answer; only settle() clears it.
        EXPECT_EQ(watch.possiblyChanged(), c.heard) << "it stays heard until settled";
        watch.settle();
        EXPECT_FALSE(watch.possiblyChanged());
    }
}

TEST(FileWatch, TwoWatchesOfOneFileAreIndependentAndOutliveEachOther) {
    QTemporaryDir tmp;
    const QDir d(tmp.path());
    write(d.filePath("DB.sqlite"), "db");
    FileWatch a, b;
    ASSERT_TRUE(a.start(d.filePath("DB.sqlite")));
    ASSERT_TRUE(b.start(d.filePath("DB.sqlite")));
    a.stop();
    ASSERT_TRUE(QFile::remove(d.filePath("DB.sqlite")));
    EXPECT_TRUE(b.possiblyChanged()) << "the other watch of the same file still hears";
}

struct Statements : ::testing::TestWithParam<DbConnection::IdentityCheck> {
    // Members are destroyed in reverse order, so db goes before the ui and settings it was built
    // from, and the folder is removed last.
    QTemporaryDir dir;
    ModuleSettings settings;
    ScriptedInteraction ui;
    std::unique_ptr<Databases> db;

    void SetUp() override {
        // The check is a static setting shared by all connections, so it is chosen before the
        // database is opened and TearDown puts Watched back for later tests.
        DbConnection::setIdentityCheck(GetParam());
        fixture::makeDatabase(dir.path(), "BKD", 4, {"CREATE TABLE T (ID INTEGER PRIMARY KEY)"});
        settings.SQLK = fixture::embeddedPrefix(dir.path());
        db = std::make_unique<Databases>(settings, ui);
        ASSERT_TRUE(db->Open_BKD("BKD", 1, false));
    }
    void TearDown() override { DbConnection::setIdentityCheck(DbConnection::IdentityCheck::Watched); }
    QString file() const { return QDir(dir.path()).filePath("BKD.sqlite"); }
};

TEST_P(Statements, AChangedAttributeIsNoReplacementButADeletedFileFailsEveryStatementAfter) {
    ASSERT_TRUE(db->Query(11, "SELECT count(*) FROM T"));
    ASSERT_EQ(::chmod(QFile::encodeName(file()).constData(), 0600), 0);
    EXPECT_TRUE(db->Query(11, "SELECT count(*) FROM T")) << "the same file, only its mode changed";
    EXPECT_TRUE(db->Query(11, "SELECT count(*) FROM T"));

    // On Linux an open file stays readable after its name is removed, so SQLite alone could go on
    // answering from it. The refusal has to come from the identity check.
    ASSERT_TRUE(QFile::remove(file()));
    EXPECT_FALSE(db->Query(11, "SELECT count(*) FROM T"));
    // A second statement shows that the refusal lasts and is not spent on the first failure.
    EXPECT_FALSE(db->Query(11, "SELECT count(*) FROM T")) << "and the next one too";
}

// Both ways of checking must give the same results, so the test runs once with each.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWatch, Statements,
                         ::testing::Values(DbConnection::IdentityCheck::Watched, DbConnection::IdentityCheck::Stat));

}  // namespace
