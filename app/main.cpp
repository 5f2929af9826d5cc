/*
 * Leaves the work and the exit code to startModule.
 */
#include "app/ModuleStart.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return startModule(app, QApplication::arguments().mid(1), QApplication::applicationFilePath());
}
