// The measured side of the start-up benchmark: the module's own start, as its executable runs it
// (app/main.cpp), up to the first paint of its main window. Arguments: the module INI's
// executable path, then the module's command line.
#include "FirstPaint.h"
#include "app/ModuleStart.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::FirstPaint probe;
    const QStringList args = QApplication::arguments();
    startModule(app, args.mid(2), args.value(1));
    std::printf("no first paint\n");
    return 1;
}
