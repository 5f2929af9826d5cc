// The list chooser on the database form, driven by clicks on its real buttons while it is modal.
#include "browser/ChooserView.h"
#include "dialogs/BKD_frm.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>
#include "tests/gui/ModalScript.h"
#include "tests/support/ScriptedInteraction.h"

#include <functional>
#include <memory>

namespace {
// The chooser's own closing button ends a script that left it open.
struct ChooserScript : ModalScript {
    explicit ChooserScript(std::function<void(QWidget*)> act)
        : ModalScript(std::move(act), QStringLiteral("Stotno")) {}
};

// The entries cover the special cases by row: 2 has no caption, 3 has identifier 0, 1 and 4 both
// contain "dub", and 5 begins with a non-ASCII letter. Changing their order or number breaks the
// tests that address them by row.
ChooserRequest colours() {
    ChooserRequest r;
    r.caption = QStringLiteral("Výber farby");
    r.entries = {{"Biela", 11}, {"Zlatý dub", 12}, {"", 13}, {"Skupina", 0}, {"Tmavý dub", 14}, {"Čierna", 15}};
    // A row index, not an identifier: 1 is "Zlatý dub", whose identifier is 12.
    r.focused = 1;
    return r;
}

// Searches all levels below w and gives null unless both the object name and the type T match.
template <class T> T* part(QWidget* w, const char* name) { return w->findChild<T*>(QString::fromLatin1(name)); }

// With no current entry the index is invalid and its data empty, so the result is an empty string.
QString currentCaption(QWidget* w) {
    QTreeView* list = part<QTreeView>(w, "Zoznam_V");
    return list->currentIndex().data().toString();
}

void click(QWidget* w, const char* button) { QTest::mouseClick(part<QPushButton>(w, button), Qt::LeftButton); }
}  // namespace

// Each test arms a ChooserScript, then calls form->choose, which returns only when the chooser has
// closed; the script acts on the window in between. Qt Test calls init and cleanup around each
// data row too, so no row sees the form or the messages of another.
class TstListChooser : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> mainWindow;
    TBKD_frm* form = nullptr;
    ScriptedInteraction ui;

private slots:
    void init() {
        mainWindow = std::make_unique<QWidget>();
        mainWindow->resize(800, 600);
        mainWindow->show();
        form = new TBKD_frm(new ChooserView, mainWindow.get());
        // Emptied in place before its address is handed to the form, so messages of an earlier
        // test cannot count in this one.
        ui = ScriptedInteraction();
        form->setInteraction(&ui);
    }
    void cleanup() { mainWindow.reset(); }

    void opensWithTheRequestedEntryAndOkChoosesTheFocusedOne() {
        QString seen;
        bool face = false;
        // The lambda only records what it sees. A QCOMPARE inside it would return from the lambda
        // alone and let the test run on, so the comparisons wait until choose() is back.
        ChooserScript script([&](QWidget* w) {
            seen = currentCaption(w);
            face = w->windowTitle() == "Výber farby" && w->height() == 432 && !part<QLabel>(w, "Text")->isVisible() &&
                   part<QFrame>(w, "Panel")->isVisible() && part<QLineEdit>(w, "FINDTEXT")->isVisible() &&
                   part<QTreeView>(w, "Zoznam_V")->model()->rowCount() == 6 &&
                   part<QTreeView>(w, "Zoznam_V")->selectionModel()->isSelected(part<QTreeView>(w, "Zoznam_V")->currentIndex());
            click(w, "OK");
        });
        const std::optional<int32_t> chosen = form->choose(colours());
        QVERIFY(script.ran);
        QCOMPARE(seen, QStringLiteral("Zlatý dub"));
        QVERIFY(face);
        QCOMPARE(chosen, std::optional<int32_t>(12));
        // Afterwards the list is empty and the form hidden.
        QVERIFY(!form->isVisible());
        QCOMPARE(part<QTreeView>(form, "Zoznam_V")->model()->rowCount(), 0);
    }

    // What OK and Storno do, by the entry focused when they are clicked.
    void buttons_data() {
        QTest::addColumn<int>("focused");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<int>("chosen");  // 0: nothing chosen
        QTest::newRow("OK on an entry") << 4 << "OK" << false << 14;
        // Identifier 0 cannot be chosen, so OK leaves the chooser open, and 0 is free to mean
        // "nothing chosen" in the last column.
        QTest::newRow("OK on an entry with identifier 0") << 3 << "OK" << true << 0;
        QTest::newRow("OK with no entry focused") << -1 << "OK" << true << 0;
        QTest::newRow("Storno") << 0 << "Stotno" << false << 0;
        QTest::newRow("Escape") << 0 << "" << false << 0;
    }
    void buttons() {
        QFETCH(int, focused);
        QFETCH(QString, button);
        QFETCH(bool, staysOpen);
        QFETCH(int, chosen);
        ChooserRequest r = colours();
        r.focused = focused;
        ChooserScript script([&](QWidget* w) {
            // An empty button name stands for the Escape key, sent to the list.
            if (button.isEmpty())
                QTest::keyClick(part<QTreeView>(w, "Zoznam_V"), Qt::Key_Escape);
            else
                click(w, button.toLatin1().constData());
        });
        const std::optional<int32_t> got = form->choose(r);
        QVERIFY(script.ran);
        // stillOpen tells whether the action itself closed the chooser. Where it did not, the
        // script's closing button ends it and choose() returns no value, which value_or turns into
        // 0.
        QCOMPARE(script.stillOpen, staysOpen);
        QCOMPARE(got.value_or(0), chosen);
    }

    void anEmptyListChoosesNothing() {
        ChooserRequest r;
        r.caption = QStringLiteral("Výber šrafu");
        QString title;
        ChooserScript script([&](QWidget* w) {
            title = w->windowTitle();
            click(w, "OK");
        });
        // Without entries OK has nothing to choose, so the chooser stays open until the script
        // closes it.
        QCOMPARE(form->choose(r), std::optional<int32_t>());
        QVERIFY(script.stillOpen);
        QCOMPARE(title, QStringLiteral("Výber šrafu"));
    }

    void anEntryWithoutCaptionShowsDashes() {
        QString shown;
        ChooserScript script([&](QWidget* w) {
            QTreeView* list = part<QTreeView>(w, "Zoznam_V");
            shown = list->model()->index(2, 0).data().toString();
            list->setCurrentIndex(list->model()->index(2, 0));
            const QPoint at = list->visualRect(list->currentIndex()).center();
            // Item views take mouse events on their viewport, in the coordinates visualRect gives.
            // A double click counts only on the entry pressed before it, hence the single click at
            // the same point first.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        });
        QCOMPARE(form->choose(colours()), std::optional<int32_t>(13));  // a double click chooses
        QCOMPARE(shown, QStringLiteral("---"));
    }

    // Searching forward from the focused entry; letters a to z without case, others as they are.
    void search_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");  // the entry focused afterwards
        QTest::addColumn<bool>("end");       // "Koniec hľadania" shown
        QTest::newRow("next caption containing the text") << 0 << "DUB" << "Zlatý dub" << false;
        // The focused entry 1 contains "dub" itself but is passed over; the search goes on from 2
        // and stops at 4.
        QTest::newRow("lower-case text") << 1 << "dub" << "Tmavý dub" << false;
        // There is no wrap-around to entry 1: the focus stays at 4 and the end is announced.
        QTest::newRow("nothing after the focused one") << 4 << "dub" << "Tmavý dub" << true;
        // The search works on the caption as shown, so the dashes standing for the empty caption
        // of entry 2 are found.
        QTest::newRow("dashes of an empty caption") << 0 << "---" << "---" << false;
        QTest::newRow("non-ASCII letters keep their case") << 0 << "čierna" << "Biela" << true;
        QTest::newRow("exact non-ASCII") << 0 << "Čierna" << "Čierna" << false;
    }
    void search() {
        QFETCH(int, from);
        QFETCH(QString, text);
        QFETCH(QString, found);
        QFETCH(bool, end);
        ChooserRequest r = colours();
        r.focused = from;
        QString seen;
        ChooserScript script([&](QWidget* w) {
            part<QLineEdit>(w, "FINDTEXT")->setText(text);
            // FINDBUTON is a QToolButton, which click() would not find, as it looks for a
            // QPushButton.
            QTest::mouseClick(part<QToolButton>(w, "FINDBUTON"), Qt::LeftButton);
            seen = currentCaption(w);
        });
        form->choose(r);
        QVERIFY(script.ran);
        QCOMPARE(seen, found);
        QCOMPARE(ui.messages, end ? QStringList{QStringLiteral("Koniec hľadania")} : QStringList{});
    }

    void theProgressWindowAfterAChoiceHasItsOwnFace() {
        ChooserScript script([&](QWidget* w) { click(w, "Stotno"); });
        // The choice comes first on purpose: the same form then has to drop the chooser's list,
        // panel and height of 432 for the progress face of 70.
        form->choose(colours());
        form->Hlaska(true, QStringLiteral("Úpravy"), QStringLiteral("Načítavanie dát"));
        QVERIFY(part<QLabel>(form, "Text")->isVisible());
        QVERIFY(!part<QFrame>(form, "Panel")->isVisible());
        QVERIFY(!part<QTreeView>(form, "Zoznam_V")->isVisible());
        QCOMPARE(form->height(), 70);
        form->Hlaska(false);
    }
};

QTEST_MAIN(TstListChooser)
#include "tst_list_chooser.moc"
