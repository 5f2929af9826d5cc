// The value entry dialog, driven through real key and mouse events on the real widgets.
#include "dialogs/Vstup_A_frm.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include "tests/gui/ModalScript.h"

#include <functional>
#include <memory>

namespace {
// Drives the value entry dialog with key and mouse events and checks its geometry, key filter,
// buttons and results. A new main window and form are built for each test function and data row.
// Tests of layout and editing call prepare, which sets a question and shows the form without
// blocking; tests of the result call Zadanie_Hodnoty, askValue or exec, which block, so a
// ModalScript created beforehand acts on the form from inside the modal loop. In the selectors
// used here 0 takes whole numbers, 1 decimal numbers, and 100 or 150 free text of at most that
// length.
enum class Answer { Ok, Storno, Enter, Escape, ClearThenOk, TypeThenOk };
}  // namespace
// Lets an Answer travel through a test data column, which stores its values as QVariant. The macro
// specialises a Qt template, so it has to stand at global scope, outside the class and the unnamed
// namespace.
Q_DECLARE_METATYPE(Answer)

class TstVstupA : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> mainWindow;
    // Replaced by init and deleted by cleanup. The lookups below search the form at each call
    // instead of keeping pointers, so they cannot return a widget of an earlier form.
    TVstupA_frm* form = nullptr;

    QLineEdit* edit() const { return form->findChild<QLineEdit*>(QStringLiteral("Text2")); }
    QTextEdit* memo() const { return form->findChild<QTextEdit*>(QStringLiteral("Text1")); }
    QFrame* panel(const char* name) const {
        return form->findChild<QFrame*>(QString::fromLatin1(name));
    }
    QPushButton* button(const QString& name) const {
        return form->findChild<QPushButton*>(name);
    }

    // Types text key by key; "\b" is Backspace. Non-ASCII characters go as key events with
    // their text only, as a keyboard layout delivers them.
    static void type(QWidget* w, const QString& keys) {
        // Printable ASCII, 0x20 to 0x7e, goes as a plain character: '.' is 0x2e. A letter such as
        // 'ý', 0xfd, takes the last branch. '\b' is tested first because it lies below 0x20 and
        // would otherwise be sent as an unknown key.
        for (QChar ch : keys) {
            if (ch == QLatin1Char('\b'))
                QTest::keyClick(w, Qt::Key_Backspace);
            else if (ch.unicode() >= 0x20 && ch.unicode() < 0x7f)
                QTest::keyClick(w, char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
        }
    }

    // Prepares a question and shows the form without a modal loop.
    void prepare(int layout, int selector, const QString& initial,
                 const QStringList& lines = {QString(), QStringLiteral("Zadaj hodnotu")}) {
        // The question is set before the form is shown, so the layout is in place when a test
        // measures it. A test may call prepare again for a second question on the same form; the
        // tests here that do so hide the form first.
        form->Nastav_Vst_Dialog(layout, lines, selector, initial);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }

    // The initial text comes up selected (buttons() checks this), so a key typed at once would
    // replace it. Placing the caret drops the selection, except for -2, which asks for it.
    void placeCaret(int caret) {
        if (caret == -1) edit()->end(false);
        else if (caret == -2) edit()->selectAll();
        else edit()->setCursorPosition(caret);
    }

    // Compares the centres including the window frames. The horizontal and vertical offsets are
    // added, so 2 and 2 still pass while 3 and 2 do not; the slack absorbs integer halving.
    bool centredOnMainWindow() const {
        const QPoint d = form->frameGeometry().center() - mainWindow->frameGeometry().center();
        return d.manhattanLength() <= 4;
    }

private slots:
    // The window gets a fixed place and is waited for because centredOnMainWindow measures the
    // form against it.
    void init() {
        mainWindow = std::make_unique<QWidget>();
        mainWindow->setGeometry(120, 80, 800, 600);
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow.get()));
        form = new TVstupA_frm(mainWindow.get());
    }
    void cleanup() {
        // The form goes first. If it is a child of the main window, resetting the window would
        // delete it as well, and this delete would then hit a dangling pointer.
        delete form;
        form = nullptr;
        mainWindow.reset();
    }

    // Looks at the form as its constructor leaves it: no question has been set and it is not
    // shown, so the visibility of the keypad is left to layoutByLines.
    void formAndComponents() {
        QCOMPARE(form->objectName(), QStringLiteral("VstupA_frm"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Konštrukcia"));
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(form->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(form->font().pointSize(), 8);
        QCOMPARE(form->width(), 224);
        QCOMPARE(form->minimumSize(), form->maximumSize());  // no resizing

        // The panels stack without gaps: 0 + 50 = 50, 50 + 28 = 78, 78 + 25 = 103, and 103 + 52 =
        // 155, the client height layoutByLines expects for a short question with the keypad.
        const struct { const char* name; int top; int height; } panels[] = {
            {"Panel1", 0, 50}, {"Panel2", 50, 28}, {"Panel4", 78, 25}, {"Panel3", 103, 52}};
        for (const auto& p : panels) {
            QFrame* f = panel(p.name);
            QVERIFY2(f, p.name);
            QCOMPARE(f->geometry(), QRect(0, p.top, 224, p.height));
        }
        QCOMPARE(memo()->parentWidget(), panel("Panel1"));
        QCOMPARE(memo()->geometry(), panel("Panel1")->contentsRect());  // inside the bevel
        QCOMPARE(edit()->parentWidget(), panel("Panel2"));
        QCOMPARE(edit()->geometry().topLeft(), QPoint(3, 3));
        QCOMPARE(edit()->width(), 220);

        // Panel4, left to right.
        const QStringList bar{"CISLA", "SCHRANKA", "STORNO", "OK"};
        const QStringList captions{QStringLiteral("č"), "S", "Storno", "O   K"};
        // Starts at -1 so that a first button at x = 0 passes. QRect::right() is the last column
        // inside the button, so neighbours may touch but not overlap.
        int lastRight = -1;
        for (int i = 0; i < bar.size(); ++i) {
            QPushButton* b = button(bar[i]);
            QVERIFY2(b, qPrintable(bar[i]));
            QCOMPARE(b->parentWidget(), panel("Panel4"));
            QCOMPARE(b->text(), captions[i]);
            QVERIFY(b->x() > lastRight);
            lastRight = b->geometry().right();
        }
        QVERIFY(lastRight < 224);
        QVERIFY(button("OK")->isDefault());
        QVERIFY(button("CISLA")->font().pointSize() < 8);

        // The keypad: 1 to 5 above, 6 to 9 and 0 below, 28 x 25, 36 apart.
        const QStringList keys{"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "C0"};
        for (int i = 0; i < keys.size(); ++i) {
            QPushButton* k = button(keys[i]);
            QVERIFY2(k, qPrintable(keys[i]));
            QCOMPARE(k->parentWidget(), panel("Panel3"));
            QCOMPARE(k->size(), QSize(28, 25));
            QCOMPARE(k->text(), keys[i].mid(1));
            // Compares a key with its left neighbour: C7 (i = 6) must stand 36 right of C6. The
            // first key of a row, i = 0 or 5, has none and is compared with itself, which gives 0.
            QCOMPARE(k->x() - button(keys[i % 5 == 0 ? i : i - 1])->x(), i % 5 == 0 ? 0 : 36);
            QCOMPARE(k->y(), button(i < 5 ? "C1" : "C6")->y());
        }
        QVERIFY(button("C6")->y() > button("C1")->geometry().bottom());
        for (const char* name : {"DES", "MIN"}) {
            QCOMPARE(button(name)->y(), button("C1")->y());
            QVERIFY(button(name)->x() > button("C5")->geometry().right());
            QVERIFY(button(name)->geometry().right() < 224);
        }
        QCOMPARE(button("DES")->text(), QStringLiteral(","));
        QCOMPARE(button("MIN")->text(), QStringLiteral("-"));
        QCOMPARE(button("DEL")->text(), QStringLiteral("DEL"));
        QCOMPARE(button("DEL")->y(), button("C6")->y());
        QVERIFY(button("DEL")->x() > button("C0")->geometry().right());
        QVERIFY(button("DEL")->geometry().right() < 224);
    }

    // The client height follows from the memo: below it come 28 for the edit line and 25 for the
    // button bar, plus 52 for the keypad when shown. So 50 gives 155 with the keypad and 103
    // without, and 91 gives 196 and 144. Up to three lines use the low memo, four or five the tall
    // one; layout 1 shows the keypad and layout 2 hides it.
    void layoutByLines_data() {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("memoHeight");
        QTest::addColumn<int>("clientHeight");
        QTest::addColumn<bool>("keypad");
        QTest::newRow("two lines, keypad") << 1 << 2 << 50 << 155 << true;
        QTest::newRow("three lines, keypad") << 1 << 3 << 50 << 155 << true;
        QTest::newRow("four lines, keypad") << 1 << 4 << 91 << 196 << true;
        QTest::newRow("two lines, no keypad") << 2 << 2 << 50 << 103 << false;
        QTest::newRow("five lines, no keypad") << 2 << 5 << 91 << 144 << false;
        QTest::newRow("no lines") << 1 << 0 << 50 << 155 << true;
    }
    void layoutByLines() {
        QFETCH(int, layout);
        QFETCH(int, lines);
        QFETCH(int, memoHeight);
        QFETCH(int, clientHeight);
        QFETCH(bool, keypad);
        QStringList text;
        for (int i = 0; i < lines; ++i) text << QStringLiteral("riadok %1").arg(i);
        prepare(layout, 0, QString(), text);

        QCOMPARE(panel("Panel1")->geometry(), QRect(0, 0, 224, memoHeight));
        QCOMPARE(memo()->geometry(), panel("Panel1")->contentsRect());
        QCOMPARE(panel("Panel2")->y(), memoHeight);
        QCOMPARE(panel("Panel4")->y(), memoHeight + 28);
        // 53 is the edit line's 28 plus the button bar's 25. The position is checked for a hidden
        // keypad too, so the panel has to be moved even when it is not shown.
        QCOMPARE(panel("Panel3")->y(), memoHeight + 53);
        QCOMPARE(form->size(), QSize(224, clientHeight));
        // isVisible is false for a child of a hidden window, so this comparison needs the form
        // shown, as prepare has done.
        QCOMPARE(panel("Panel3")->isVisible(), keypad);
        QCOMPARE(form->keypadHidden(), !keypad);

        QCOMPARE(memo()->toPlainText(), text.join('\n'));
        QVERIFY(memo()->isReadOnly());
        // The mask leaves out the vertical alignment bits. A text document has at least one block
        // even when empty, so the row without lines checks the alignment too.
        for (QTextBlock b = memo()->document()->begin(); b.isValid(); b = b.next())
            QCOMPARE(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(centredOnMainWindow());
    }

    void keypadToggle() {
        // Four lines give the tall memo, so the height switches between 196 and 144, the 52 of
        // Panel3. As the steps below show, Nastav_Cisla(1) shows the keypad, 2 hides it and 0
        // flips it; 1 and 2 change nothing when repeated.
        prepare(1, 0, QStringLiteral("7"), {"", "a", "b", "c"});
        QCOMPARE(form->height(), 196);
        form->Nastav_Cisla(1);  // already shown
        QCOMPARE(form->height(), 196);
        form->Nastav_Cisla(2);
        QCOMPARE(form->height(), 144);
        QVERIFY(!panel("Panel3")->isVisible());
        form->Nastav_Cisla(2);  // already hidden
        QCOMPARE(form->height(), 144);
        form->Nastav_Cisla(0);
        QCOMPARE(form->height(), 196);
        QVERIFY(panel("Panel3")->isVisible());
        form->Nastav_Cisla(0);
        QCOMPARE(form->height(), 144);

        // "č" toggles and leaves the caret at the end of the edit line.
        QTest::mouseClick(button("CISLA"), Qt::LeftButton);
        QCOMPARE(form->height(), 196);
        QCOMPARE(form->focusWidget(), edit());
        QVERIFY(!edit()->hasSelectedText());
        QTest::mouseClick(button("CISLA"), Qt::LeftButton);
        QCOMPARE(form->height(), 144);

        // The next question lays the form out afresh, whatever the last one left.
        form->hide();
        prepare(1, 0, QString());
        // The last question left a tall memo and a hidden keypad. Two lines in layout 1 must undo
        // both: 50 + 105 = 155.
        QCOMPARE(form->height(), 155);
        QVERIFY(panel("Panel3")->isVisible());
    }

    // Each row sets the initial text, places the caret and types the keys one by one. The filter
    // judges a key by the text and caret at that moment, so the same minus is taken at position 0
    // and dropped elsewhere in a number.
    void keyFilter_data() {
        QTest::addColumn<int>("selector");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<int>("caret");  // -1 at the end, -2 all selected
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole: letter dropped") << 0 << "12" << -1 << "a" << "12";
        QTest::newRow("whole: minus at start") << 0 << "12" << 0 << "-" << "-12";
        // Being at position 0 is not enough: the text already starts with a minus, so a second one
        // is dropped.
        QTest::newRow("whole: second minus dropped") << 0 << "-12" << 0 << "-" << "-12";
        QTest::newRow("whole: minus inside dropped") << 0 << "12" << 1 << "-" << "12";
        QTest::newRow("whole: minus at the end dropped") << 0 << "12" << -1 << "-" << "12";
        // The first minus lands at position 0 of an empty line and is taken, 5 follows, and the
        // second minus, now at position 2, is dropped.
        QTest::newRow("whole: minus into empty") << 0 << "" << 0 << "-5-" << "-5";
        // The selected "12" is replaced by the key, so a minus is accepted here although the text
        // was not empty.
        QTest::newRow("whole: minus over selection") << 0 << "12" << -2 << "-" << "-";
        QTest::newRow("whole: separators dropped") << 0 << "1" << -1 << ".,2" << "12";
        QTest::newRow("whole: backspace taken") << 0 << "123" << -1 << "\b" << "12";
        QTest::newRow("whole: national letters dropped")
            << 0 << "" << -1 << QStringLiteral("ýč7Žá +") << "7";
        QTest::newRow("decimal: point becomes comma") << 1 << "1" << -1 << "." << "1,";
        QTest::newRow("decimal: comma taken") << 1 << "1" << -1 << ",5" << "1,5";
        // The filter looks at characters, not at whether the result is a number: points turn into
        // commas and their count is not limited.
        QTest::newRow("decimal: several commas") << 1 << "" << -1 << "1.2,3." << "1,2,3,";
        QTest::newRow("decimal: letters dropped") << 1 << "" << -1 << "3a.5e" << "3,5";
        QTest::newRow("decimal: minus at start") << 1 << "2,5" << 0 << "-" << "-2,5";
        QTest::newRow("text: everything taken")
            << 100 << "" << -1 << QStringLiteral("Ab-.,ýč 9") << QStringLiteral("Ab-.,ýč 9");
        // The selector of 150 is free text as well, so neither the position nor the number of
        // minus signs matters.
        QTest::newRow("text: minus anywhere") << 150 << "a-" << -1 << "-" << "a--";
    }
    void keyFilter() {
        QFETCH(int, selector);
        QFETCH(QString, initial);
        QFETCH(int, caret);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        prepare(1, selector, initial);
        placeCaret(caret);
        type(edit(), keys);
        QCOMPARE(edit()->text(), expected);
    }

    void controlKeys() {
        // Holds a digit and a letter, so a paste that got through would change the number line
        // whether or not the letter was filtered out.
        QGuiApplication::clipboard()->setText(QStringLiteral("9x"));

        // Numbers: the keyboard's paste is dropped; caret and editing keys still work.
        prepare(1, 0, QStringLiteral("12"));
        placeCaret(-1);
        QTest::keyClick(edit(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit(), Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(edit()->text(), QStringLiteral("12"));
        QTest::keyClick(edit(), Qt::Key_Home);
        QTest::keyClick(edit(), '-');
        QCOMPARE(edit()->text(), QStringLiteral("-12"));
        // After the minus was typed at the start the caret stands at 1. Left moves it to 0, so
        // Delete removes the minus and "-12" becomes "12" again.
        QTest::keyClick(edit(), Qt::Key_Left);
        // X11 gives the Delete key the text DEL (0x7f); it edits, it types nothing.
        QTest::sendKeyEvent(QTest::Click, edit(), Qt::Key_Delete, QString(QChar(0x7f)),
                            Qt::NoModifier);
        QCOMPARE(edit()->text(), QStringLiteral("12"));
        QTest::keyClick(edit(), Qt::Key_End);
        QTest::keyClick(edit(), '3');
        QCOMPARE(edit()->text(), QStringLiteral("123"));

        // Free text takes the paste.
        form->hide();
        prepare(2, 100, QStringLiteral("ab"));
        // Without this the paste would replace the selected "ab" and give "9x".
        placeCaret(-1);
        QTest::keyClick(edit(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit()->text(), QStringLiteral("ab9x"));
    }

    void lengthLimit() {
        prepare(2, 100, QString());
        // The selector 100 is also the length limit, so the last 20 of the 120 keys are dropped.
        type(edit(), QString(120, QLatin1Char('x')));
        QCOMPARE(edit()->text().size(), 100);

        // Without a limit numbers take long input.
        form->hide();
        prepare(1, 0, QString());
        type(edit(), QString(120, QLatin1Char('1')));
        QCOMPARE(edit()->text().size(), 120);

        // A longer value passed in is shown whole, not cut to the limit.
        form->hide();
        // QLineEdit cuts a text it is given to its maximum length, so with a plain limit of 100
        // this value would lose 30 characters; the form has to make room for it.
        const QString longValue(130, QLatin1Char('y'));
        prepare(2, 100, longValue);
        QCOMPARE(edit()->text(), longValue);
    }

    void digitKeys() {
        for (int selector : {0, 1, 100}) {
            prepare(1, selector, QString());
            QString expected;
            // Covers the ten digits, with 1 clicked twice, and so shows that a click appends to
            // what is there instead of replacing it.
            for (int d : {3, 1, 4, 1, 5, 9, 2, 6, 8, 7, 0}) {
                QTest::mouseClick(button(QStringLiteral("C%1").arg(d)), Qt::LeftButton);
                expected += QString::number(d);
            }
            QCOMPARE(edit()->text(), expected);
            form->hide();
        }
    }

    // The expected texts show that the buttons work on the text as a whole and ignore the
    // selection. MIN toggles a leading minus, so "12" becomes "-12" and "-12" becomes "12"; DEL
    // takes the last character; DES and the digits append. DES adds a comma for decimal numbers
    // and text, but not for whole numbers.
    void buttons_data() {
        QTest::addColumn<int>("selector");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole: DES does nothing") << 0 << "12" << "DES" << "12";
        QTest::newRow("decimal: DES appends comma") << 1 << "12" << "DES" << "12,";
        QTest::newRow("decimal: DES twice") << 1 << "1," << "DES" << "1,,";
        QTest::newRow("text: DES appends comma") << 100 << "ab" << "DES" << "ab,";
        QTest::newRow("MIN adds") << 0 << "12" << "MIN" << "-12";
        QTest::newRow("MIN removes") << 0 << "-12" << "MIN" << "12";
        QTest::newRow("MIN on empty") << 0 << "" << "MIN" << "-";
        QTest::newRow("text: MIN adds") << 100 << "ab" << "MIN" << "-ab";
        QTest::newRow("DEL removes last") << 0 << "12" << "DEL" << "1";
        QTest::newRow("DEL on empty") << 1 << "" << "DEL" << "";
        QTest::newRow("digit after text") << 100 << "ab" << "C7" << "ab7";
    }
    void buttons() {
        QFETCH(int, selector);
        QFETCH(QString, initial);
        QFETCH(QString, button);
        QFETCH(QString, expected);
        prepare(1, selector, initial);
        // The starting state matters: with the text selected, a button that merely sent a key
        // would replace "12" instead of extending it.
        QVERIFY(edit()->text().isEmpty() || edit()->hasSelectedText());
        // The local variable has to carry the column's name for QFETCH and hides the member
        // function, hence this->.
        QTest::mouseClick(this->button(button), Qt::LeftButton);
        QCOMPARE(edit()->text(), expected);
        // Focus stays in the edit line, caret at the end, nothing selected.
        QCOMPARE(form->focusWidget(), edit());
        // The caret goes to the end even when the change was at the start: after MIN turns "12"
        // into "-12" it stands at 3.
        QCOMPARE(edit()->cursorPosition(), int(expected.size()));
        QVERIFY(!edit()->hasSelectedText());
    }

    void clipboardButton() {
        prepare(1, 0, QStringLiteral("12"));
        // No filter: letters and a minus inside reach a whole-number line.
        QGuiApplication::clipboard()->setText(QStringLiteral("ab-1"));
        QTest::mouseClick(button("SCHRANKA"), Qt::LeftButton);
        // The clipboard replaces the line instead of being inserted: "12" is gone, and the caret
        // stands after the four new characters.
        QCOMPARE(edit()->text(), QStringLiteral("ab-1"));
        QCOMPARE(edit()->cursorPosition(), 4);
        QCOMPARE(form->focusWidget(), edit());

        // A clipboard without text empties the line.
        auto* noText = new QMimeData;
        noText->setData(QStringLiteral("application/octet-stream"), QByteArray("\x01\x02"));
        // The clipboard takes ownership of the data object, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(noText);
        QTest::mouseClick(button("SCHRANKA"), Qt::LeftButton);
        QCOMPARE(edit()->text(), QString());
    }

    // Kinds 2 to 6 map to the dialog's layouts and filters: 3 is free text without the keypad, the
    // others show it, and 5 adds a third line naming the two answers. The value column is the
    // caller's variable afterwards: it is trimmed on success and left as it was when the result is
    // false.
    void askByKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("keypad");
        const QString p = QStringLiteral("Zadaj novú hodnotu");
        const QStringList two{QString(), p};
        const QStringList yesNo{QString(), p, QStringLiteral("Áno=1, Nie=0")};
        QTest::newRow("2 confirmed") << 2 << "12" << Answer::Ok << "" << true << "12" << two << true;
        QTest::newRow("3 trimmed, Enter") << 3 << "  abc " << Answer::Enter << "" << true << "abc" << two << false;
        QTest::newRow("4 typed point") << 4 << "" << Answer::TypeThenOk << "2.5" << true << "2,5" << two << true;
        QTest::newRow("5 yes or no") << 5 << "1" << Answer::Ok << "" << true << "1" << yesNo << true;
        QTest::newRow("6 typed") << 6 << "1" << Answer::TypeThenOk << ",5x" << true << "1,5" << two << true;
        QTest::newRow("2 Storno") << 2 << "12" << Answer::Storno << "" << false << "12" << two << true;
        QTest::newRow("3 Esc") << 3 << "x" << Answer::Escape << "" << false << "x" << two << false;
        // Confirming an empty line counts as no answer: the result is false and the caller keeps
        // "12".
        QTest::newRow("2 emptied") << 2 << "12" << Answer::ClearThenOk << "" << false << "12" << two << true;
        QTest::newRow("3 typed blanks trimmed") << 3 << "ab" << Answer::TypeThenOk << "  " << true << "ab" << two << false;
    }
    void askByKind() {
        QFETCH(int, kind);
        QFETCH(QString, initial);
        QFETCH(Answer, answer);
        QFETCH(QString, typed);
        QFETCH(bool, result);
        QFETCH(QString, value);
        QFETCH(QStringList, lines);
        QFETCH(bool, keypad);

        QString shownLines, shownText;
        bool shownKeypad = false, focused = false, centred = false, wasModal = false;
        // Has to exist before Zadanie_Hodnoty is called, since that call returns after the dialog
        // has closed. The script just records what it sees and the checks follow later: a QVERIFY
        // failing in here would leave the lambda with the dialog still open.
        ModalScript script([&](QWidget* modal) {
            wasModal = modal == form;
            shownLines = memo()->toPlainText();
            shownText = edit()->text();
            shownKeypad = panel("Panel3")->isVisible();
            focused = form->focusWidget() == edit();
            centred = centredOnMainWindow();
            switch (answer) {
            case Answer::Ok: QTest::mouseClick(button("OK"), Qt::LeftButton); break;
            case Answer::Storno: QTest::mouseClick(button("STORNO"), Qt::LeftButton); break;
            case Answer::Enter: QTest::keyClick(edit(), Qt::Key_Return); break;
            case Answer::Escape: QTest::keyClick(edit(), Qt::Key_Escape); break;
            case Answer::ClearThenOk:
                edit()->selectAll();
                QTest::keyClick(edit(), Qt::Key_Backspace);
                QTest::mouseClick(button("OK"), Qt::LeftButton);
                break;
            case Answer::TypeThenOk:
                // Moves behind the selected initial text so that the typed keys extend it: "1" and
                // ",5x" give "1,5", the x being filtered out.
                edit()->end(false);
                type(edit(), typed);
                QTest::mouseClick(button("OK"), Qt::LeftButton);
                break;
            }
            // Without this the modal loop would keep running and the test would hang instead of
            // failing.
            if (form->isVisible()) form->reject();  // the answer failed to close it
        });

        QString v = initial;
        const bool ok = form->Zadanie_Hodnoty(QStringLiteral("Zadaj novú hodnotu"), v, kind);
        QVERIFY(script.ran);
        QVERIFY(wasModal);
        QCOMPARE(shownLines, lines.join('\n'));
        QCOMPARE(shownText, initial);
        QCOMPARE(shownKeypad, keypad);
        QVERIFY(focused);
        QVERIFY(centred);
        QCOMPARE(ok, result);
        QCOMPARE(v, value);
        QVERIFY(!form->isVisible());
    }

    void unknownKindShowsNothing() {
        // 1 and 7 lie just outside the known kinds 2 to 6; 0, -1 and 255 lie further off.
        for (int kind : {0, 1, 7, -1, 255}) {
            // A dialog that did open would be rejected at once, so a mistake shows up as
            // script.ran being true and not as a hang.
            ModalScript script([&](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
            QString v = QStringLiteral("12");
            QVERIFY(!form->Zadanie_Hodnoty(QStringLiteral("Zadaj hodnotu"), v, kind));
            QCOMPARE(v, QStringLiteral("12"));
            QVERIFY(!script.ran);
            QVERIFY(!form->isVisible());
        }
    }

    void kindThreeLimitAndKeypad() {
        // Text of at most 100 characters, keypad hidden until "č".
        int maxLength = 0;
        bool hiddenFirst = false, shownAfter = false;
        ModalScript script([&](QWidget*) {
            maxLength = edit()->maxLength();
            // 103 is the low memo's 50 plus 53 for the edit line and the buttons; opening the
            // keypad adds its 52 and gives the 155 expected below.
            hiddenFirst = !panel("Panel3")->isVisible() && form->height() == 103;
            QTest::mouseClick(button("CISLA"), Qt::LeftButton);
            shownAfter = panel("Panel3")->isVisible() && form->height() == 155;
            // The digit is appended to the "BKD" the dialog opened with, which gives the "BKD4"
            // expected in v.
            QTest::mouseClick(button("C4"), Qt::LeftButton);
            QTest::mouseClick(button("OK"), Qt::LeftButton);
            if (form->isVisible()) form->reject();
        });
        QString v = QStringLiteral("BKD");
        QVERIFY(form->Zadanie_Hodnoty(QStringLiteral("Zadaj zdrojovú databázu"), v, 3));
        QCOMPARE(maxLength, 100);
        QVERIFY(hiddenFirst);
        QVERIFY(shownAfter);
        QCOMPARE(v, QStringLiteral("BKD4"));
    }

    void askValueAdapter() {
        ValuePrompt prompt;
        prompt.layout = 2;
        prompt.selector = 150;
        prompt.lines = {QString(), QStringLiteral("Zadaj názov databázy"),
                        QStringLiteral("BDS, BKD, BOD, BDU, BDZ ...")};
        prompt.initial = QStringLiteral(" X_3 ");

        int maxLength = 0;
        bool keypadHidden = false;
        // Starts at a kind other than the expected FreeText, so the comparison fails if the script
        // never sets it.
        TVstupA_frm::InputKind kind = TVstupA_frm::WholeNumber;
        {
            // Each script lives in a block of its own, so it is destroyed before the next question
            // gets its script.
            ModalScript script([&](QWidget*) {
                maxLength = edit()->maxLength();
                keypadHidden = !panel("Panel3")->isVisible() && form->height() == 103;
                kind = form->inputKind();
                QTest::keyClick(edit(), Qt::Key_Return);
                if (form->isVisible()) form->reject();
            });
            // The text as typed: the callers trim it themselves.
            QCOMPARE(form->askValue(prompt), std::optional<QString>(QStringLiteral(" X_3 ")));
        }
        QCOMPARE(maxLength, 150);
        QVERIFY(keypadHidden);
        QCOMPARE(kind, TVstupA_frm::FreeText);

        {
            ModalScript script([&](QWidget*) {
                QTest::mouseClick(button("STORNO"), Qt::LeftButton);
                if (form->isVisible()) form->reject();
            });
            // Storno yields an optional without a value, which the caller can tell from a
            // confirmed text.
            QCOMPARE(form->askValue(prompt), std::optional<QString>());
        }

        // Layout 1 with four lines: tall memo and the keypad.
        prompt.layout = 1;
        prompt.selector = 1;
        prompt.lines << QStringLiteral("štvrtý");
        int height = 0;
        {
            ModalScript script([&](QWidget*) {
                height = form->height();
                kind = form->inputKind();
                // Selector 1 means decimal numbers, so the letter is dropped and "5" is the
                // answer.
                type(edit(), QStringLiteral("a5"));
                QTest::mouseClick(button("OK"), Qt::LeftButton);
                if (form->isVisible()) form->reject();
            });
            prompt.initial.clear();
            QCOMPARE(form->askValue(prompt), std::optional<QString>(QStringLiteral("5")));
        }
        // The prompt now has its three lines plus the one added, which brings the tall memo: 91 +
        // 53 + 52 = 196.
        QCOMPARE(height, 196);
        QCOMPARE(kind, TVstupA_frm::DecimalNumber);
    }

    // A screen reader reads the edit line: its description is the question, set anew for each
    // question of the reused form.
    void theQuestionIsTheFieldsDescription() {
        prepare(2, 150, QString(), {QString(), QStringLiteral("Zadaj názov databázy"), QStringLiteral("BDS, BKD_DEMO, BOD ...")});
        // The lines are joined by single blanks, and the empty first line leaves no blank in
        // front.
        QCOMPARE(edit()->accessibleDescription(), QStringLiteral("Zadaj názov databázy BDS, BKD_DEMO, BOD ..."));
        // Asks through the accessibility interface as well, the way a screen reader gets the text,
        // and not just through the widget's property.
        QCOMPARE(QAccessible::queryAccessibleInterface(edit())->text(QAccessible::Description),
                 QStringLiteral("Zadaj názov databázy BDS, BKD_DEMO, BOD ..."));
        form->hide();
        QString description;
        {
            ModalScript script([&](QWidget*) { description = edit()->accessibleDescription(); }, QStringLiteral("STORNO"));
            QString value = QStringLiteral("1");
            form->Zadanie_Hodnoty(QStringLiteral("Zadaj novú hodnotu"), value, 5);
        }
        // Kind 5 brings its own extra line, which belongs to the description too; nothing of the
        // earlier question may remain in it.
        QCOMPARE(description, QStringLiteral("Zadaj novú hodnotu Áno=1, Nie=0"));
    }

    // Tab reaches "č" and "S" after the edit line; their action gives the focus back to it. Enter
    // on a focused button presses that button; in the edit line it is OK.
    void helperButtonsFromTheKeyboard() {
        prepare(2, 0, QStringLiteral("12"));
        // QApplication::focusWidget() reports a widget of the active window, so the form is
        // activated first and the focus is then waited for.
        QApplication::setActiveWindow(form);
        edit()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), edit());
        QStringList order;
        // Layout 2 hides the keypad, and Tab passes over hidden widgets, so four steps cover the
        // button bar from left to right.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"CISLA", "SCHRANKA", "STORNO", "OK"}));

        // With TabFocus a mouse click does not move the focus to these two buttons; the keyboard
        // still reaches them.
        for (const char* name : {"CISLA", "SCHRANKA"}) QCOMPARE(button(name)->focusPolicy(), Qt::TabFocus);
        button("CISLA")->setFocus();
        QVERIFY(form->keypadHidden());
        QTest::keyClick(button("CISLA"), Qt::Key_Space);
        QVERIFY(!form->keypadHidden());
        QCOMPARE(QApplication::focusWidget(), edit());

        QGuiApplication::clipboard()->setText(QStringLiteral("77"));
        button("SCHRANKA")->setFocus();
        QTest::keyClick(button("SCHRANKA"), Qt::Key_Return);
        QCOMPARE(edit()->text(), QStringLiteral("77"));
        QCOMPARE(QApplication::focusWidget(), edit());
        // Return on the focused button must not also trigger the default button OK, which would
        // have closed the form.
        QVERIFY(form->isVisible());
        form->hide();

        // Runs the form modally, presses the key on the named button, or on the edit line for
        // nullptr, and returns the result of exec().
        auto endsWith = [&](Qt::Key key, const char* focused) {
            int result = -1;
            ModalScript script([&](QWidget*) {
                QWidget* w = focused ? static_cast<QWidget*>(button(focused)) : edit();
                w->setFocus();
                QTest::keyClick(w, key);
            }, QStringLiteral("STORNO"));
            form->Nastav_Vst_Dialog(2, {QString(), QStringLiteral("Zadaj hodnotu")}, 0, QStringLiteral("5"));
            result = form->exec();
            return result;
        };
        // Both runs press the same key and differ in the focus: on STORNO it presses that button,
        // while in the edit line it reaches the default button OK.
        QCOMPARE(endsWith(Qt::Key_Return, "STORNO"), int(QDialog::Rejected));
        QCOMPARE(endsWith(Qt::Key_Return, nullptr), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TstVstupA)
#include "tst_vstup_a_frm.moc"
