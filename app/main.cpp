#include "app/EarlyStart.h"
#include "app/ModuleStart.h"

#include <QApplication>

#ifndef DM_VERSION
#define DM_VERSION "0"
#endif

int main(int argc, char** argv) {
    // Answered from the arguments alone: they need no display.
    if (const auto code = answerEarlyArguments(argc, argv, DM_VERSION)) return *code;
    beginDisplayGuard();
    QApplication app(argc, argv);
    endDisplayGuard();
    return startModule(app, QApplication::arguments().mid(1), QApplication::applicationFilePath());
}
