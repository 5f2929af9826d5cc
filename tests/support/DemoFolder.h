#pragma once
// The demo installation made by the project's own demo generator, once per test process; tests
// read these files or work on copies of them (DemoInstallation); none writes them.
#include <QString>
#include <QTemporaryDir>

// The demo installation, written once per test process into a temporary folder.
class DemoFolder {
public:
    static const DemoFolder& shared();
    // The same installation with PREVODY as it stands before any import (write-backs empty).
    static const DemoFolder& freshPrevody();
    QString path() const { return dir_.path(); }
    QString database(const QString& name) const;  // folder/<name>.sqlite

private:
    explicit DemoFolder(bool fresh);
    QTemporaryDir dir_;
};
