/*
 * Writes each variant of the demo installation on first use into a temporary folder that lasts
 * until the process ends.
 */
#include "tests/support/DemoFolder.h"

#include "tools/demo/DemoData.h"

#include <QDir>
#include <stdexcept>

const DemoFolder& DemoFolder::shared() {
    static const DemoFolder folder(false);
    return folder;
}

const DemoFolder& DemoFolder::freshPrevody() {
    static const DemoFolder folder(true);
    return folder;
}

DemoFolder::DemoFolder(bool fresh) {
    QString error;
    demo::DemoOptions options;
    options.freshPrevody = fresh;
    // The generator runs only once the temporary folder exists; a failure of either throws.
    if (!dir_.isValid() || !demo::writeDemoFolder(dir_.path(), QString(), options, true, &error))
        throw std::runtime_error(("demo folder: " + error).toStdString());
}

QString DemoFolder::database(const QString& name) const {
    return QDir(path()).filePath(name + QStringLiteral(".sqlite"));
}
