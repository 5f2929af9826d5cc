#pragma once
// The interactive program's own start, as its executable runs it: how the application presents
// itself (desktop entry, window icon, the interfaces screen readers see), the translator of Qt's
// texts, then the start-up sequence of Spustenie. Returns the exit code.
#include <QStringList>

class QApplication;

int startModule(QApplication& app, const QStringList& arguments, const QString& executablePath);
