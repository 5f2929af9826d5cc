#pragma once
// The demo installation made by the project's own demo tool. The build writes it once into the
// build folder (tests/CMakeLists.txt); each test process takes its own copy of it, once, into a
// temporary folder, so that no two processes ever open the same database file. Tests read these
// files or work on copies of them (DemoInstallation); none writes them.
#include <QString>
#include <QTemporaryDir>

class DemoFolder {
public:
    static const DemoFolder& shared();
    // The same installation with PREVODY as it stands before any import (write-backs empty).
    static const DemoFolder& freshPrevody();
    QString path() const { return dir_.path(); }
    QString database(const QString& name) const;  // folder/<name>.sqlite

private:
    explicit DemoFolder(const QString& built);
    QTemporaryDir dir_;
};
