#include "app/ModuleStart.h"

#include "app/Accessibility.h"
#include "app/Spustenie.h"
#include "i18n/bsPolyglotUn.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <QWidget>

namespace {

// Gives the application its window icon once the first window has been painted. Found in the
// icon theme and read from its image files (the first read loads every image format plugin), it
// would otherwise hold up that first paint; the window takes it a moment later.
class WindowIconAfterFirstPaint : public QObject {
public:
    explicit WindowIconAfterFirstPaint(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->isVisible()) {
            qApp->removeEventFilter(this);
            // Two turns of the event loop later: after the paint, and after what the paint
            // itself queued for once it is done.
            QTimer::singleShot(0, this, [this] {
                QTimer::singleShot(0, this, [this] {
                    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("sk.korvata.DatovyModul")));
                    deleteLater();
                });
            });
        }
        return false;
    }
};

}  // namespace

int startModule(QApplication& app, const QStringList& arguments, const QString& executablePath) {
    // The desktop entry and icon of the installed package belong to this program's windows.
    QGuiApplication::setDesktopFileName(QStringLiteral("sk.korvata.DatovyModul"));
    new WindowIconAfterFirstPaint(&app);
    // Before any window: the application as screen readers see it.
    installAccessibility();
    // The translator of Qt's own texts: created before the start-up sequence and destroyed
    // after it, so every window and message box of the run, the start-up messages included,
    // shows the language file's texts.
    const auto polyglot = InstallCorePolyglot(app);
    Spustenie spustenie;
    return spustenie.run(arguments, executablePath);
}
