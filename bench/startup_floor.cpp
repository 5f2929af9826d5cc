// The floor of the start-up benchmark: a minimal Qt Widgets program, a main window with one label,
// shown the way the module shows its own, ending at its first paint.
#include "FirstPaint.h"

#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::FirstPaint probe;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Dátový modul"));
    window.resize(1024, 720);
    window.setCentralWidget(new QLabel(QStringLiteral("Dátový modul")));
    window.showNormal();
    return QApplication::exec();
}
