#include "app/Spustenie.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The translator of Qt's own texts belongs here: created before everything else and
    // destroyed after everything else, so every window and message box of the run, the
    // start-up messages included, is translated.
    QApplication app(argc, argv);
    int code = 0;
    {
        Spustenie spustenie;
        code = spustenie.run(QApplication::arguments().mid(1), QApplication::applicationFilePath());
    }
    return code;
}
