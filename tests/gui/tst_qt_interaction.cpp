// The user's side of the messages and questions: real Qt message boxes, answered by clicking
// their buttons once they are up.
#include "app/QtInteraction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {
// Clicks a standard button of the message box once it is the active modal window, and keeps
// what the box looked like.
struct BoxSeen {
    bool seen = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Call this before the code that opens the box: that call blocks until the box closes, and its
// nested event loop is what lets the timer fire. The slot holds references to seen and poll, so
// both must outlive the polling.
void answerWhenUp(BoxSeen& seen, QMessageBox::StandardButton click, QTimer& poll) {
    QObject::connect(&poll, &QTimer::timeout, [&seen, click, &poll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        // Stopped before the click, so a later tick cannot overwrite the record or click a second
        // time.
        poll.stop();
        // Recorded while the box is still up, because the click below closes it.
        seen = {true, box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        QAbstractButton* b = box->button(click);
        // If the wanted button is missing, the first one is clicked instead. The blocked call can
        // then return, and the comparison of the buttons reports the difference.
        if (!b) b = box->buttons().value(0);
        QTest::mouseClick(b, Qt::LeftButton);
    });
    poll.start(10);
}
}  // namespace

class TstQtInteraction : public QObject {
    Q_OBJECT

private slots:
    void messageIsAPlainBoxWithOk_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shownTitle");
        // A null title stands for no title given and has to come out as the default one.
        QTest::newRow("default title") << QString() << QStringLiteral("Dátový modul");
        QTest::newRow("own title") << QStringLiteral("O module dáta:") << QStringLiteral("O module dáta:");
    }
    void messageIsAPlainBoxWithOk() {
        QFETCH(QString, title);
        QtInteraction ui;
        BoxSeen seen;
        QTimer poll;
        answerWhenUp(seen, QMessageBox::Ok, poll);
        ui.message(QStringLiteral("Zálohovanie prebehlo v poriadku."), title);
        // Stays false when the call returned without a box having been answered, which the other
        // fields alone would not tell clearly.
        QVERIFY(seen.seen);
        QTEST(seen.title, "shownTitle");
        QCOMPARE(seen.text, QStringLiteral("Zálohovanie prebehlo v poriadku."));
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void questionIsYesOrNo_data() {
        QTest::addColumn<int>("click");
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }
    void questionIsYesOrNo() {
        QFETCH(int, click);
        QtInteraction ui;
        BoxSeen seen;
        QTimer poll;
        answerWhenUp(seen, QMessageBox::StandardButton(click), poll);
        const bool answer = ui.question(QStringLiteral("Naozaj chcete ukončiť dátový modul?"),
                                        QStringLiteral("Ukončenie modulu"));
        QVERIFY(seen.seen);
        QTEST(answer, "answer");
        QCOMPARE(seen.title, QStringLiteral("Ukončenie modulu"));
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    }

    void filterInQtsForm_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        QTest::newRow("backups") << QStringLiteral("záloha databázy (.bak)|*.bak")
                                 << QStringLiteral("záloha databázy (.bak) (*.bak)");
        // The bars separate names and patterns in turn. Here "Zošity" takes "*.xls;*.xlsx", whose
        // semicolon becomes a blank inside the brackets, "Všetko" takes "*", and the two filters
        // are joined by ";;".
        QTest::newRow("two patterns, two filters") << QStringLiteral("Zošity|*.xls;*.xlsx|Všetko|*")
                                                   << QStringLiteral("Zošity (*.xls *.xlsx);;Všetko (*)");
        QTest::newRow("empty") << QString() << QString();
    }
    void filterInQtsForm() {
        QFETCH(QString, filter);
        QTEST(QtInteraction::qtFilter(filter), "qt");
    }
};

QTEST_MAIN(TstQtInteraction)
#include "tst_qt_interaction.moc"
