#include "app/ModuleStart.h"

#include "app/Accessibility.h"
#include "app/Spustenie.h"
#include "i18n/bsPolyglotUn.h"

#include <QApplication>
#include <QIcon>

int startModule(QApplication& app, const QStringList& arguments, const QString& executablePath) {
    // The desktop entry and icon of the installed package belong to this program's windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("sk.korvata.DatovyModul"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("sk.korvata.DatovyModul")));
    // Before any window: the application as screen readers see it.
    installAccessibility();
    // The translator of Qt's own texts: created before the start-up sequence and destroyed
    // after it, so every window and message box of the run, the start-up messages included,
    // shows the language file's texts.
    const auto polyglot = InstallCorePolyglot(app);
    Spustenie spustenie;
    return spustenie.run(arguments, executablePath);
}
