// An operation the database refuses says why: run through the functions panel's handler, each
// row of the failure table shows the operation's own message first and the database's text on
// the line after it, in one message box.
#include "db/Databases.h"
#include "session/FunctionTable.h"
#include "store/Store.h"
#include "tools/demo/DemoData.h"
#include "tests/support/DemoInstallation.h"
#include "tests/support/FailureRows.h"
#include "tests/support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using failurerows::Refusal;

bool writeFile(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// Runs the piece in a child process with a mount namespace of its own, in which the folder is a
// read-only bind mount of itself: no process writes there, root's neither. Nothing when no such
// namespace can be made here.
std::optional<bool> withReadOnly(const QString& folder, const std::function<bool()>& piece) {
    const QByteArray f = QFile::encodeName(folder);
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        // Without privileges a user namespace gives the ones a mount needs.
        const bool own = uid == 0 ? ::unshare(CLONE_NEWNS) == 0
                                  : ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
                                        writeFile("/proc/self/setgroups", "deny") &&
                                        writeFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") &&
                                        writeFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1");
        const bool ready = own && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                           ::mount(f.constData(), f.constData(), nullptr, MS_BIND, nullptr) == 0 &&
                           ::mount(nullptr, f.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        if (!ready) ::_exit(3);
        ::_exit(piece() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

struct FailureReasons : ::testing::Test {
    DemoInstallation in{DemoInstallation::Options().withPrevody()};
    QString backups = in.path() + "/zalohy/";

    void SetUp() override {
        ModuleSettings& s = in.db->settings();
        s.ZALOHY = backups;
        s.BDS = demo::kBdsName;
        s.BKD = demo::kDemoBkdId;
        s.BKD_DATABAZA = demo::kDemoBkdName;
    }

    // Runs the row as the functions panel does; what the message boxes said, one after another.
    QStringList run(const failurerows::Row& row) {
        FunctionContext context;
        context.zalohy = &in.session->zalohy;
        context.upravy = &in.session->upravy;
        context.importy = &in.session->importy;
        context.arguments = row.arguments;
        if (row.refusal == Refusal::DatabaseFolder) context.arguments[1] = in.path() + "/" + row.arguments[1];
        in.ui = ScriptedInteraction();
        in.ui.answers = {true, true};
        functiontable::run(*functiontable::byKind(QString::fromLatin1(row.kind)), context, in.ui);
        return in.ui.messages;
    }
};

TEST_F(FailureReasons, TheDatabasesTextFollowsTheMessageOfEveryOperation) {
    for (const failurerows::Row& row : failurerows::rows()) {
        SCOPED_TRACE(row.what);
        in.renew();
        SetUp();
        QStringList told;
        if (row.refusal == Refusal::Trigger) {
            in.sql().run(row.triggers);
            ASSERT_TRUE(in.db->OpenBDS(demo::kBdsName, 2));
            ASSERT_TRUE(in.store->params.Kontrola_BKD(demo::kDemoBkdId, 0));
            told = run(row);
        } else {
            if (row.refusal == Refusal::DatabaseFolder) {
                ASSERT_TRUE(in.session->zalohy.Backup_DB("BOD", backups));
                in.db->CloseBDS_BKD_IMP();
            }
            // The child tells what it was told through a file outside the installation.
            QTemporaryDir aside;
            const QString said = aside.filePath("povedane.txt");
            const std::optional<bool> ran =
                withReadOnly(row.refusal == Refusal::BackupFolder ? backups : in.path(), [&] {
                    QFile out(said);
                    return out.open(QIODevice::WriteOnly) && out.write(run(row).join(QChar(0)).toUtf8()) >= 0;
                });
            if (!ran) GTEST_SKIP() << "no mount namespace can be made here";
            ASSERT_TRUE(*ran);
            QFile in(said);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            told = QString::fromUtf8(in.readAll()).split(QChar(0));
        }
        ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
        const QString& text = told[0];
        EXPECT_TRUE(text.startsWith(row.message + "\n")) << "the message first, unchanged: " << text.toStdString();
        const QString reason = text.mid(row.message.size() + 1);
        EXPECT_FALSE(reason.trimmed().isEmpty()) << text.toStdString();
        if (row.refusal == Refusal::Trigger) {
            EXPECT_EQ(reason, failurerows::kRaised) << "the trigger's own text, and nothing after it";
        } else {
            EXPECT_TRUE(reason.contains(in.path())) << "the folder that refused: " << text.toStdString();
        }
    }
}

}  // namespace
