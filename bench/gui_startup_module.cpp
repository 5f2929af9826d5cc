// The measured side of the start-up benchmark: the module's own start (as app/main.cpp does it)
// up to the first paint of its main window. Arguments: the module INI's executable path, then
// the module's command line.
#include "FirstPaint.h"
#include "app/Spustenie.h"
#include "i18n/bsPolyglotUn.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::FirstPaint probe;
    const auto polyglot = InstallCorePolyglot(app);
    const QStringList args = QApplication::arguments();
    Spustenie spustenie;
    spustenie.run(args.mid(2), args.value(1));
    std::printf("no first paint\n");
    return 1;
}
