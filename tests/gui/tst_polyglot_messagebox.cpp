// Qt's own dialogs and menus with the shipped Slovak language file: translated while the
// translator exists, the toolkit's English once it is destroyed.
#include "i18n/bsPolyglotUn.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <memory>

namespace {

// Menu entries without the shortcut text after the tab, and the shortcut texts.
QStringList entries(const QMenu& menu, bool shortcuts = false) {
    QStringList list;
    // Separators are left out, so a position in the list counts real entries. Disabled actions
    // stay in, because only the text is read. For a text such as "&Undo" + tab + "Ctrl+Z", field 0
    // is "&Undo" and field 1 is "Ctrl+Z"; an entry without a tab gives an empty string for field
    // 1.
    for (const QAction* a : menu.actions())
        if (!a->isSeparator())
            list << a->text().section(u'\t', shortcuts ? 1 : 0, shortcuts ? 1 : 0);
    return list;
}

// The entries of the context menu a widget opens on a right click; the menu is closed again.
QStringList popupEntries(QWidget* widget) {
    QStringList seen;
    QTimer poll;
    // The widget's handler runs the menu in a nested event loop, so sendEvent() below does not
    // come back while the menu is open. This timer fires inside that loop, copies the entries and
    // closes the menu, which lets sendEvent() return. Without it the test would hang at the open
    // menu.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            seen = entries(*menu);
            menu->close();
        }
    });
    poll.start(10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &event);
    // The list is filled by then, because the poll ran while sendEvent() was still waiting. It is
    // empty if no popup menu was opened, and the caller's comparison then fails.
    return seen;
}

}  // namespace

// Each slot keeps the translator in a local variable. A failed check returns early from the slot
// and destroys it as well, so the next slot starts with English texts again.
class PolyglotMessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the other slots, and a failure here keeps them from running. The
    // language files are looked up relative to the working directory, so it must be set before the
    // first InstallCorePolyglot().
    void initTestCase() {
        // The shipped files, found as the module finds them: ./Language/ below the working directory.
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("DM_SOURCE_DIR")));
    }

    void messageBoxButtonsFollowTheTranslator() {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Dátový modul"), QStringLiteral("Pokračovať?"),
                        QMessageBox::Yes | QMessageBox::No);
        // The detailed text makes the message box add its own button for showing the details. The
        // search through box.buttons() further down needs that button.
        box.setDetailedText(QStringLiteral("podrobnosti"));
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));

        auto polyglot = InstallCorePolyglot(*qApp);
        QCOMPARE(polyglot->LanguageName(), QStringLiteral("Slovensky"));
        QMessageBox fresh(QMessageBox::Question, QStringLiteral("Dátový modul"), QStringLiteral("Pokračovať?"),
                          QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(fresh.button(QMessageBox::Yes)->text(), QStringLiteral("&Áno"));
        QCOMPARE(fresh.button(QMessageBox::No)->text(), QStringLiteral("&Nie"));
        // A box that was open already takes the new texts too.
        QTRY_COMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Áno"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Nie"));
        const QList<QAbstractButton*> buttons = box.buttons();
        // The details button is not one of the standard buttons, so it can't be fetched with
        // box.button() and is found by its text.
        QVERIFY(std::any_of(buttons.begin(), buttons.end(), [](QAbstractButton* b) {
            return b->text() == QStringLiteral("Zobraziť podrobnosti...");
        }));

        polyglot.reset();
        QCOMPARE(TbsCorePolyglot::GetCorePolyglot(), nullptr);
        // The new box takes English texts at construction, so a plain comparison is enough. The
        // old box needs the event loop again to go back from "&Áno" to "&Yes".
        QMessageBox after(QMessageBox::Question, QStringLiteral("Dátový modul"), QStringLiteral("Pokračovať?"),
                          QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(after.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
        QCOMPARE(after.button(QMessageBox::No)->text(), QStringLiteral("&No"));
        QTRY_COMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&No"));
    }

    void everyStandardButtonIsTranslated() {
        // The mask sets bits 10 to 27, one bit for each standard button, which makes the 18
        // buttons counted below.
        const auto all = QDialogButtonBox::StandardButtons(0x0FFFFC00);
        // This box must be built before the translator is installed. No events are processed in
        // this slot afterwards, so it keeps its English texts for the comparison; running the
        // event loop before the end would translate it too and make the texts equal.
        QDialogButtonBox english(all);
        auto polyglot = InstallCorePolyglot(*qApp);
        QDialogButtonBox slovak(all);
        const QList<QAbstractButton*> buttons = english.buttons();
        QCOMPARE(buttons.size(), 18);
        for (QAbstractButton* b : buttons) {
            const auto which = english.standardButton(b);
            const QString text = slovak.button(which)->text();
            QVERIFY2(!text.isEmpty(), qPrintable(b->text()));
            // The text for Ok may be the same in both languages, so for that button it only has to
            // be present.
            if (which != QDialogButtonBox::Ok)
                QVERIFY2(text != b->text(), qPrintable(b->text()));
        }
        QCOMPARE(slovak.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Zrušiť"));
        QCOMPARE(slovak.button(QDialogButtonBox::Save)->text(), QStringLiteral("Uložiť"));
        QCOMPARE(slovak.button(QDialogButtonBox::Close)->text(), QStringLiteral("Zavrieť"));
        QCOMPARE(slovak.button(QDialogButtonBox::Open)->text(), QStringLiteral("Otvoriť"));
    }

    void editMenusAreTranslated() {
        auto polyglot = InstallCorePolyglot(*qApp);
        QLineEdit line(QStringLiteral("text"));
        line.selectAll();
        // The caller owns the menu that createStandardContextMenu() returns. The pointer is
        // declared after the line edit, so the menu is deleted before the widget it works on.
        std::unique_ptr<QMenu> lineMenu(line.createStandardContextMenu());
        const QStringList expected{QStringLiteral("&Späť"), QStringLiteral("&Znova"),
                                   QStringLiteral("Vy&strihnúť"), QStringLiteral("&Kopírovať"),
                                   QStringLiteral("&Vložiť"), QStringLiteral("Odstrániť"),
                                   QStringLiteral("Vybrať všetko")};
        // The order counts as well as the texts. Undo and redo are in the list although nothing
        // was edited, since entries() doesn't ask whether an action is enabled.
        QCOMPARE(entries(*lineMenu), expected);
        QVERIFY(entries(*lineMenu, true).contains(QStringLiteral("Ctrl+Z")));

        QPlainTextEdit memo(QStringLiteral("text"));
        memo.selectAll();
        std::unique_ptr<QMenu> memoMenu(memo.createStandardContextMenu());
        QCOMPARE(entries(*memoMenu), expected);

        polyglot.reset();
        // A menu gets its texts when it is created, so the same line edit gives English entries
        // from a new menu as soon as the translator is gone.
        std::unique_ptr<QMenu> englishMenu(line.createStandardContextMenu());
        QCOMPARE(entries(*englishMenu).first(), QStringLiteral("&Undo"));
    }

    void scrollBarAndSpinBoxMenusAreTranslated() {
        auto polyglot = InstallCorePolyglot(*qApp);
        // The orientation matters: the expected entries speak of up and down, the wording for a
        // vertical bar.
        QScrollBar bar(Qt::Vertical);
        bar.resize(20, 200);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(popupEntries(&bar),
                 (QStringList{QStringLiteral("Posunúť sem"), QStringLiteral("Úplne hore"),
                              QStringLiteral("Úplne dole"), QStringLiteral("O stranu hore"),
                              QStringLiteral("O stranu dole"), QStringLiteral("Posunúť hore"),
                              QStringLiteral("Posunúť dole")}));

        QSpinBox spin;
        spin.show();
        QVERIFY(QTest::qWaitForWindowExposed(&spin));
        const QStringList spinMenu = popupEntries(&spin);
        // The spin box has its own text for selecting everything, with a mnemonic in "&všetko",
        // while the line edit's menu above has "Vybrať všetko" without one. Only the presence of
        // the entries is checked here, not their order.
        QVERIFY2(spinMenu.contains(QStringLiteral("Vybrať &všetko")), qPrintable(spinMenu.join(u'|')));
        QVERIFY(spinMenu.contains(QStringLiteral("Krok na&hor")));
        QVERIFY(spinMenu.contains(QStringLiteral("Krok na&dol")));
        QVERIFY(spinMenu.contains(QStringLiteral("&Kopírovať")));
    }

    void ownFileDialogIsTranslated() {
        auto polyglot = InstallCorePolyglot(*qApp);
        QFileDialog dialog(nullptr, QString(), QDir::currentPath());
        // The platform's own dialog would have no Qt child widgets, and the findChild() lookups
        // below rely on the object names inside Qt's dialog.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        auto label = [&](const char* name) {
            auto* l = dialog.findChild<QLabel*>(QString::fromLatin1(name));
            return l ? l->text() : QStringLiteral("<none>");
        };
        QCOMPARE(label("lookInLabel"), QStringLiteral("Hľadať v:"));
        QCOMPARE(label("fileNameLabel"), QStringLiteral("&Názov súboru:"));
        QCOMPARE(label("fileTypeLabel"), QStringLiteral("Súbory typu:"));
        auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(box);
        // The file dialog sets its own text with a mnemonic on this button; the plain standard
        // button in everyStandardButtonIsTranslated() reads "Otvoriť".
        QCOMPARE(box->button(QDialogButtonBox::Open)->text(), QStringLiteral("&Otvoriť"));
        QCOMPARE(box->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Zrušiť"));

        auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(tree && tree->model());
        QStringList headers;
        for (int c = 0; c < 4; ++c)
            headers << tree->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{QStringLiteral("Názov"), QStringLiteral("Veľkosť"),
                                       QStringLiteral("Typ"), QStringLiteral("Dátum zmeny")}));
        for (const char* button : {"backButton", "forwardButton", "toParentButton", "newFolderButton",
                                   "listModeButton", "detailModeButton"}) {
            auto* w = dialog.findChild<QWidget*>(QString::fromLatin1(button));
            QVERIFY2(w, button);
            // The emptiness check must come first, because at(0) needs at least one character.
            // These tooltips only have to exist and start with a capital; two of them are compared
            // exactly below.
            QVERIFY2(!w->toolTip().isEmpty() && w->toolTip().at(0).isUpper(), button);
        }
        QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("backButton"))->toolTip(), QStringLiteral("Späť"));
        QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("toParentButton"))->toolTip(),
                 QStringLiteral("Nadradený priečinok"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Otvoriť"));
        QStringList actions;
        for (const QAction* a : dialog.findChildren<QAction*>())
            actions << a->text();
        QVERIFY2(actions.contains(QStringLiteral("Zobraziť Veľkosť")), qPrintable(actions.join(u'|')));
        QVERIFY(actions.contains(QStringLiteral("&Premenovať")));
        QVERIFY(actions.contains(QStringLiteral("Zobraziť &skryté súbory")));

        polyglot.reset();
        // The dialog is still open, so its labels return to English only after the language change
        // event has been processed.
        QTRY_COMPARE(label("lookInLabel"), QStringLiteral("Look in:"));
    }
};

QTEST_MAIN(PolyglotMessageBoxTest)
#include "tst_polyglot_messagebox.moc"
