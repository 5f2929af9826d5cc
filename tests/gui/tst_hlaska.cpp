// The progress window of the database form. No test here runs the event loop between a call
// and its checks: the window must be shown, painted and hidden by the call itself.
#include "browser/ChooserView.h"
#include "dialogs/BKD_frm.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTreeView>
#include <QWindow>
#include <QtTest>
#include <memory>

namespace {
// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Counting starts with the installation of the filter; paints the widget received earlier are
    // not included.
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        // False passes the event on, so the watched widget still paints itself normally.
        return false;
    }
};

// The horizontal and vertical offsets are added and may reach 4 pixels together: 2 and 2 pass, 3
// and 2 do not. This leaves room for rounding when sizes are odd.
bool centredOn(const QRect& window, const QRect& area) {
    return (window.center() - area.center()).manhattanLength() <= 4;
}
}  // namespace

class TstHlaska : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> mainWindow;
    std::unique_ptr<PaintCounter> mainPaints;
    std::unique_ptr<PaintCounter> textPaints;
    // A raw pointer, created in init and deleted in cleanup, so each test gets a fresh form that
    // has never been shown.
    TBKD_frm* form = nullptr;

    // Finds a part of the form by its object name and type; null when there is none, so renaming a
    // widget in the form breaks these tests.
    template <class T> T* part(const char* name) const {
        return form->findChild<T*>(QString::fromLatin1(name));
    }
    QLabel* text() const { return part<QLabel>("Text"); }

    // The state every opened progress window must have, whatever the form looked like before. A
    // failing check leaves only this helper; the calling test runs on but is already marked as
    // failed.
    void checkProgressFace() {
        QVERIFY(form->isVisible());
        QVERIFY(text()->isVisible());
        QVERIFY(!part<QFrame>("Panel")->isVisible());
        // isHidden instead of !isVisible: the latter would also hold merely because a parent is
        // hidden, while this demands that the edit line itself is hidden.
        QVERIFY(part<QLineEdit>("FINDTEXT")->isHidden());
        QVERIFY(!part<QTreeView>("Zoznam_V")->isVisible());
        QCOMPARE(form->height(), 70);
        QCOMPARE(text()->pos(), QPoint(6, 6));
    }

private slots:
    void init() {
        mainWindow = std::make_unique<QWidget>();
        mainWindow->setGeometry(100, 100, 900, 700);
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
        // Attached after the wait, so the paints delivered while the main window first appeared
        // are not counted.
        mainPaints = std::make_unique<PaintCounter>(mainWindow.get());
        form = new TBKD_frm(new ChooserView, mainWindow.get());
        // text() searches inside the form, so this has to follow its creation.
        textPaints = std::make_unique<PaintCounter>(text());
    }
    void cleanup() {
        textPaints.reset();
        // The form goes before the main window it was given as owner, so it never outlives that
        // window.
        delete form;
        form = nullptr;
        mainPaints.reset();
        mainWindow.reset();
    }

    void showPaintsCaptionAndText() {
        QVERIFY(!form->isVisible());
        form->Hlaska(true, QStringLiteral("Úpravy"), QStringLiteral("Načítavanie dát"));
        checkProgressFace();
        QCOMPARE(form->objectName(), QStringLiteral("BKD_frm"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Úpravy"));
        QCOMPARE(text()->text(), QStringLiteral("Načítavanie dát"));
        // Mapped and painted with its text before the call returned, not modal.
        QVERIFY(form->windowHandle()->isExposed());
        // No event loop has run in the test since the call, so a paint that was merely queued
        // would still leave this count at 0.
        QVERIFY(textPaints->paints > 0);
        QVERIFY(mainPaints->paints > 0);
        QVERIFY(!form->isModal());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(centredOn(form->frameGeometry(), mainWindow->frameGeometry()));
        QCOMPARE(form->minimumSize(), QSize(333, 70));
    }

    void showAgainChangesTextsOnly() {
        form->Hlaska(true, QStringLiteral("Importy"), QStringLiteral("prvý"));
        // An offset of 40 and 30 pixels is far beyond the tolerance of centredOn, so centring the
        // window again would be noticed.
        const QPoint moved = form->pos() + QPoint(40, 30);
        form->move(moved);
        // Taken after the move, so that only paints caused by the second call raise the count.
        const int paintsBefore = textPaints->paints;

        form->Hlaska(true, QStringLiteral("Kopírovanie"), QStringLiteral("druhý"));
        checkProgressFace();
        QCOMPARE(form->windowTitle(), QStringLiteral("Kopírovanie"));
        QCOMPARE(text()->text(), QStringLiteral("druhý"));
        QVERIFY(textPaints->paints > paintsBefore);
        QCOMPARE(form->pos(), moved);  // the open window is not placed again
    }

    void closeHidesAndRepaintsMainWindow() {
        form->Hlaska(true, QStringLiteral("Mazanie"), QStringLiteral("Prebieha mazanie"));
        const int mainBefore = mainPaints->paints;
        // The texts passed with false must be dropped: the title and the label keep the values of
        // the opening call, as checked below.
        form->Hlaska(false, QStringLiteral("ignorovaný"), QStringLiteral("ignorovaný"));
        QVERIFY(!form->isVisible());
        QVERIFY(mainPaints->paints > mainBefore);
        QCOMPARE(form->windowTitle(), QStringLiteral("Mazanie"));
        QCOMPARE(text()->text(), QStringLiteral("Prebieha mazanie"));

        // Closed windows open again with the progress face.
        form->Hlaska(true, QStringLiteral("Dáta"), QStringLiteral("znovu"));
        checkProgressFace();
        QCOMPARE(text()->text(), QStringLiteral("znovu"));
    }

    void closeWhenClosedReturnsAtOnce() {
        QElapsedTimer timer;
        timer.start();
        form->Hlaska(false);
        form->Hlaska(false);
        // The limit shows that closing a window that is not open does not wait for anything, such
        // as an exposure that would never come.
        QVERIFY(timer.elapsed() < 100);
        QVERIFY(!form->isVisible());
        // The form was never shown in this test, so its label cannot have been painted.
        QCOMPARE(textPaints->paints, 0);
        QVERIFY(mainPaints->paints > 0);  // the main window is repainted all the same
    }

    void progressTextRepaintsOpenWindow() {
        form->progressShow(QStringLiteral("Správa dát"), QStringLiteral("Vytváranie záloh databáz"));
        checkProgressFace();
        const int before = textPaints->paints;
        // Replaces the label and repaints it at once; the title given to progressShow stays.
        form->progressText(QStringLiteral("Vytváranie zálohy databázy: BKD"));
        QCOMPARE(text()->text(), QStringLiteral("Vytváranie zálohy databázy: BKD"));
        QVERIFY(textPaints->paints > before);
        QCOMPARE(form->windowTitle(), QStringLiteral("Správa dát"));

        form->progressHide();
        QVERIFY(!form->isVisible());
        // A new text for a closed window does not open it.
        form->progressText(QStringLiteral("neskoro"));
        QVERIFY(!form->isVisible());
        // The text is stored even though the window stays closed.
        QCOMPARE(text()->text(), QStringLiteral("neskoro"));
    }

    void reshapesTheChooserFace() {
        // The chooser leaves the form tall, with its list and panel shown.
        part<QFrame>("Panel")->show();
        part<QTreeView>("Zoznam_V")->show();
        text()->hide();
        // Both sizes differ from the progress face. The call must bring the height from 432 back
        // to 70 but keep the width of 500, which is above the minimum of 333.
        form->resize(500, 432);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        form->hide();

        form->Hlaska(true, QStringLiteral("Hľadanie"), QStringLiteral("Vyhľadávam položku"));
        checkProgressFace();
        QCOMPARE(form->width(), 500);
        QVERIFY(centredOn(form->frameGeometry(), mainWindow->frameGeometry()));
    }

    void withoutOwner() {
        // With no owner there is no window to centre on, so the available area of the form's own
        // screen takes its place.
        TBKD_frm alone(new ChooserView);
        alone.Hlaska(true, QStringLiteral("Importy"), QStringLiteral("Import farieb"));
        QVERIFY(alone.isVisible());
        QVERIFY(alone.windowHandle()->isExposed());
        QScreen* screen = alone.screen();
        QVERIFY(screen);
        QVERIFY(centredOn(alone.frameGeometry(), screen->availableGeometry()));
        alone.Hlaska(false);
        QVERIFY(!alone.isVisible());
    }
};

QTEST_MAIN(TstHlaska)
#include "tst_hlaska.moc"
