#include "tests/support/DemoFolder.h"

#include "tools/demo/DemoData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& what) { throw std::runtime_error(("demo folder: " + what).toStdString()); }

void writeText(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text.toUtf8()) < 0) fail("cannot write " + path);
}

}  // namespace

const DemoFolder& DemoFolder::shared() {
    static const DemoFolder folder(QStringLiteral("usual"));
    return folder;
}

const DemoFolder& DemoFolder::freshPrevody() {
    static const DemoFolder folder(QStringLiteral("fresh"));
    return folder;
}

// The copy is what the tool writes for this folder: the databases as built, the INI files
// written for the copy's own path (they hold absolute paths), the empty backup folder.
DemoFolder::DemoFolder(const QString& built) {
    const QDir root(QStringLiteral(DM_TEST_DEMO_DIR));
    // The build writes the stamp once both folders are whole.
    if (!QFileInfo::exists(root.filePath(QStringLiteral("stamp"))))
        fail("none built in " + root.path() + " (the build target dm_test_demo writes it)");
    const QDir source(root.filePath(built));
    if (!dir_.isValid()) fail("no temporary folder");
    for (const QString& f : source.entryList({QStringLiteral("*.sqlite")}, QDir::Files))
        if (!QFile::copy(source.filePath(f), database(QFileInfo(f).completeBaseName())))
            fail("cannot copy " + source.filePath(f));
    if (!QDir(path()).mkpath(QStringLiteral("zalohy"))) fail("cannot make the backup folder");
    writeText(QDir(path()).filePath(demo::kCentralIniName), demo::centralIniText(path()));
    writeText(QDir(path()).filePath(demo::kModuleIniName), demo::moduleIniText(path()));
}

QString DemoFolder::database(const QString& name) const {
    return QDir(path()).filePath(name + QStringLiteral(".sqlite"));
}
