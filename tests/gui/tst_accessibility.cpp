// The module as a screen reader and a keyboard user meet it, on the demo installation: what the
// application's accessible interface leads to (the visible windows and the open pop-up menus,
// never a hidden form), the context menus read and chosen from there, Slovak names for what a
// user acts on and for Qt's own accessible texts, and the keys: F10, Shift+F10 and the
// context-menu key, Enter on the property list, Tab in the order of the layout.
#include "app/Accessibility.h"
#include "app/Hlavne_frm.h"
#include "app/Spustenie.h"
#include "browser/ParameterBrowser.h"
#include "browser/ParameterTreeView.h"
#include "browser/PropertyList.h"
#include "dialogs/BKD_frm.h"
#include "dialogs/Vstup_A_frm.h"
#include "i18n/bsPolyglotUn.h"
#include "tools/demo/DemoData.h"
#include "tests/support/DemoInstallation.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

QAccessibleInterface* root() { return QAccessible::queryAccessibleInterface(qApp); }

// Every interface below one, depth first; of an item view only its first cells.
void walk(QAccessibleInterface* iface, const std::function<void(QAccessibleInterface*)>& visit, int depth = 0) {
    if (!iface || depth > 40) return;
    visit(iface);
    const QAccessible::Role role = iface->role();
    const bool view = role == QAccessible::Tree || role == QAccessible::Table || role == QAccessible::List;
    const int count = view ? std::min(iface->childCount(), 12) : iface->childCount();
    for (int i = 0; i < count; ++i) walk(iface->child(i), visit, depth + 1);
}

QList<QObject*> reachable() {
    QList<QObject*> out;
    walk(root(), [&](QAccessibleInterface* i) {
        if (i->object()) out << i->object();
    });
    return out;
}

// The open pop-up menus found from the root, and the names of their visible entries.
QList<QAccessibleInterface*> openMenus() {
    QList<QAccessibleInterface*> out;
    walk(root(), [&](QAccessibleInterface* i) {
        if (i->role() == QAccessible::PopupMenu && !i->state().invisible) out << i;
    });
    return out;
}
QStringList entries(QAccessibleInterface* menu) {
    QStringList out;
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface* e = menu->child(i);
        if (e && !e->state().invisible && e->role() == QAccessible::MenuItem) out << e->text(QAccessible::Name);
    }
    return out;
}
QAccessibleInterface* entry(QAccessibleInterface* menu, const QString& name) {
    for (int i = 0; i < menu->childCount(); ++i) {
        QAccessibleInterface* e = menu->child(i);
        if (e && !e->state().invisible && e->text(QAccessible::Name) == name) return e;
    }
    return nullptr;
}

// For a failure message: the interface's role and the nearest object name above it.
QString describe(QAccessibleInterface* i) {
    QString where;
    for (QAccessibleInterface* p = i; p && where.isEmpty(); p = p->parent())
        if (p->object()) where = p->object()->objectName() + QLatin1Char('/') + p->object()->metaObject()->className();
    return QString::number(int(i->role()), 16) + QLatin1Char(' ') + where;
}

bool within(QObject* o, QWidget* form) {
    for (; o; o = o->parent())
        if (o == form) return true;
    return false;
}

// The demo installation with the module INI beside a stand-in executable.
struct Installation : DemoInstallation {
    QString exe;
    Installation()
        : DemoInstallation(Options().inFolder(QStringLiteral("data"), QStringLiteral("bin/datovy_modul.INI")).withoutSession()) {
        exe = dir.filePath(QStringLiteral("bin/datovy_modul"));
    }
};

const QSet<QAccessible::Role> kActedOn{
    QAccessible::PushButton, QAccessible::CheckBox, QAccessible::RadioButton, QAccessible::ComboBox,
    QAccessible::EditableText, QAccessible::SpinBox, QAccessible::Tree, QAccessible::Table,
    QAccessible::List, QAccessible::PageTab, QAccessible::ButtonMenu, QAccessible::ButtonDropDown,
    QAccessible::MenuItem};

}  // namespace

class TstAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<TbsCorePolyglot> polyglot_;
    std::unique_ptr<Installation> installation_;
    ScriptedInteraction ui_;
    std::unique_ptr<Spustenie> start_;

    THlavne_Okno* window() { return start_->Hlavne_Okno(); }
    ParameterBrowser* browser() { return window()->basicView(); }
    ParameterTreeView* tree() { return browser()->L_ZOZNAM_V; }

    // The profile systems of the demo's base language, focused in the tree.
    TreeNode* focusProfileSystems() {
        ParameterTreeModel& model = browser()->tree().model();
        TreeNode* database = model.child(model.root(), 0);
        tree()->expand(model.indexOf(database));
        TreeNode* language = model.child(database, 0);
        tree()->expand(model.indexOf(language));
        tree()->setCurrentIndex(model.indexOf(language));
        browser()->Skok_na_polozku(demo::node::kProfiloveSystemy);
        TreeNode* n = browser()->tree().focusedNode();
        return n && n->id == demo::node::kProfiloveSystemy ? n : nullptr;
    }

    void closeMenus() {
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }

private slots:
    void initTestCase() {
        installAccessibility();
        // Qt's own texts in Slovak from the shipped language files, before any widget exists.
        QVERIFY(QDir::setCurrent(qEnvironmentVariable("DM_SOURCE_DIR")));
        polyglot_ = InstallCorePolyglot(*qApp);
        installation_ = std::make_unique<Installation>();
        start_ = std::make_unique<Spustenie>(&ui_);
        QCOMPARE(start_->run({QStringLiteral("2")}, installation_->exe, false), 0);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    void cleanupTestCase() {
        ui_.answers = {true};
        start_.reset();
        polyglot_.reset();
    }

    void cleanup() { closeMenus(); }

    // The value entry form and the database form (the progress window and chooser) exist for the
    // whole run and are hidden most of it: hidden, nothing of them is reachable; the progress
    // window, while shown, shows only its text.
    void hiddenFormsAreNotExposed() {
        TBKD_frm* bkd = start_->BKD_frm();
        TVstupA_frm* vstup = start_->VstupA_frm();
        QVERIFY(bkd && vstup);
        vstup->show();
        QVERIFY(QTest::qWaitForWindowExposed(vstup));
        vstup->hide();
        bkd->progressShow(QStringLiteral("Správa dát"), QStringLiteral("Vytváranie záloh databáz"));
        const QList<QObject*> whileShown = reachable();
        QVERIFY(whileShown.contains(bkd));
        for (const char* hidden : {"OK", "Stotno", "Zoznam_V", "FINDTEXT", "Panel"})
            QVERIFY2(!whileShown.contains(bkd->findChild<QWidget*>(QLatin1String(hidden))), hidden);
        bkd->progressHide();

        // Qt still holds both windows; they are not on the accessible tree.
        QVERIFY(QGuiApplication::topLevelWindows().contains(bkd->windowHandle()));
        QVERIFY(QGuiApplication::topLevelWindows().contains(vstup->windowHandle()));
        const QList<QObject*> objects = reachable();
        for (QObject* o : objects) {
            QVERIFY2(!within(o, bkd), qPrintable(o->objectName()));
            QVERIFY2(!within(o, vstup), qPrintable(o->objectName()));
        }
        QCOMPARE(accessibleTopLevels(), QList<QObject*>{window()});
        QAccessibleInterface* app = root();
        QCOMPARE(app->childCount(), 1);
        QCOMPARE(app->child(0)->object(), window());
    }

    // The tree's menu opened with Shift+F10 at the focused node, read and chosen from the root.
    void treeMenuFromTheKeyboard() {
        TreeNode* node = focusProfileSystems();
        QVERIFY(node);
        const QModelIndex index = browser()->tree().model().indexOf(node);
        tree()->expand(index);
        QVERIFY(tree()->isExpanded(index));
        tree()->setFocus();
        QTest::keyClick(tree(), Qt::Key_F10, Qt::ShiftModifier);
        QList<QAccessibleInterface*> menus = openMenus();
        QCOMPARE(menus.size(), 1);
        QAccessibleInterface* menu = menus.first();
        auto* popup = qobject_cast<QMenu*>(menu->object());
        QVERIFY(popup && popup->isVisible());
        // Opened at the node's row, not at the mouse.
        const QRect row = tree()->visualRect(index);
        const QPoint at = tree()->viewport()->mapToGlobal(row.bottomLeft());
        QVERIFY2((popup->pos() - at).manhattanLength() <= 4, qPrintable(QStringLiteral("%1,%2 / %3,%4")
                                                                           .arg(popup->x()).arg(popup->y())
                                                                           .arg(at.x()).arg(at.y())));
        // The entries as the menu shows them, and the menu's place in the tree both ways.
        QStringList shown;
        for (QAction* a : popup->actions())
            if (a->isVisible() && !a->isSeparator()) shown << a->text();
        QCOMPARE(entries(menu), shown);
        QCOMPARE(entries(menu).value(0), QStringLiteral("Pridaj nový systém"));
        QVERIFY(entries(menu).contains(QStringLiteral("Zbaľ podriadené položky")));
        QCOMPARE(menu->parent()->object(), qApp);
        QVERIFY(root()->indexOfChild(menu) >= 0);

        QAccessibleInterface* collapse = entry(menu, QStringLiteral("Zbaľ podriadené položky"));
        QVERIFY(collapse && collapse->actionInterface());
        QCOMPARE(collapse->actionInterface()->localizedActionName(QAccessibleActionInterface::pressAction()),
                 QStringLiteral("Stlačiť"));
        collapse->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!tree()->isExpanded(browser()->tree().model().indexOf(node)));
        closeMenus();
        QVERIFY(openMenus().isEmpty());

        // The context-menu key reaches the tree from the window system as a keyboard event.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(1, 1), tree()->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(tree(), &key);
        QCOMPARE(openMenus().size(), 1);
        closeMenus();
        // A right click's own context event opens nothing: the menu comes on the button's release.
        QContextMenuEvent mouse(QContextMenuEvent::Mouse, QPoint(1, 1), tree()->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(tree(), &mouse);
        QVERIFY(openMenus().isEmpty());
    }

    // The property list's menu with Shift+F10 at the current row, chosen from the root; Enter on
    // a row does what a double click does.
    void propertyListFromTheKeyboard() {
        QVERIFY(focusProfileSystems());
        PropertyList* list = browser()->P_Zoznam;
        QVERIFY(list->dataRows() > 0);
        list->setCurrentCell(0, 1);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        const QList<QAccessibleInterface*> menus = openMenus();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(entries(menus.first()).value(0), QStringLiteral("Ulož do schránky Windows"));
        QGuiApplication::clipboard()->clear();
        entry(menus.first(), QStringLiteral("Ulož do schránky Windows"))
            ->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), list->value(1).trimmed());
        closeMenus();

        const qsizetype before = ui_.log.size();
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(ui_.log.size() > before);  // the row's edit asked or answered
    }

    // F10 opens the menu bar's first menu, which the menu bar leads to.
    void f10OpensTheMenuBar() {
        QApplication::setActiveWindow(window());
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QTest::keyClick(window(), Qt::Key_F10);
        auto* okno = window()->findChild<QMenu*>(QStringLiteral("Okno"));
        QTRY_COMPARE(QApplication::activePopupWidget(), okno);
        const QList<QAccessibleInterface*> menus = openMenus();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus.first()->object(), okno);
        QCOMPARE(entries(menus.first()), QStringList{QStringLiteral("Ukonč modul")});
        QVERIFY(!accessibleTopLevels().contains(okno));  // it is the menu bar's, not the root's
    }

    // Every panel and the value entry form: what a user acts on has a name, Qt's own texts are
    // Slovak.
    void everythingActedOnHasASlovakName() {
        QCOMPARE(browser()->FINDTEXT->accessibleName(), QStringLiteral("Hľadaný text"));
        QCOMPARE(browser()->FINDBUTON->accessibleName(), QStringLiteral("Hľadaj"));
        QStringList scroll;
        for (QToolButton* b : browser()->Zalozky->tabBar()->findChildren<QToolButton*>()) scroll << b->accessibleName();
        QCOMPARE(QSet<QString>(scroll.begin(), scroll.end()),
                 (QSet<QString>{QStringLiteral("Posunúť vľavo"), QStringLiteral("Posunúť vpravo")}));
        const AppModeT mode = window()->mode();
        for (int m : {2, 11, 21, 31}) {
            window()->Prepni_Mod(AppModeT(m));
            QCoreApplication::processEvents();
            walk(QAccessible::queryAccessibleInterface(window()), [&](QAccessibleInterface* i) {
                if (!kActedOn.contains(i->role()) || i->state().invisible) return;
                const QString name = i->text(QAccessible::Name).trimmed();
                QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("mode %1: %2 without a name").arg(m).arg(describe(i))));
                QVERIFY2(!name.startsWith(QLatin1String("Scroll")), qPrintable(name));
            });
        }
        window()->Prepni_Mod(mode);
        TVstupA_frm* vstup = start_->VstupA_frm();
        vstup->Nastav_Vst_Dialog(1, {QString(), QStringLiteral("Zadaj hodnotu")}, 0, QStringLiteral("12"));
        vstup->show();
        QVERIFY(QTest::qWaitForWindowExposed(vstup));
        QStringList names;
        walk(QAccessible::queryAccessibleInterface(vstup), [&](QAccessibleInterface* i) {
            if (!kActedOn.contains(i->role())) return;
            names << i->text(QAccessible::Name);
            QVERIFY2(!i->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(describe(i)));
        });
        QVERIFY(names.contains(QStringLiteral("Číselná klávesnica")));
        QVERIFY(names.contains(QStringLiteral("Vložiť zo schránky")));
        QVERIFY(names.contains(QStringLiteral("Hodnota")));
        QAccessibleInterface* ok = QAccessible::queryAccessibleInterface(vstup->findChild<QWidget*>(QStringLiteral("OK")));
        QCOMPARE(ok->text(QAccessible::Name), QStringLiteral("OK"));
        QCOMPARE(ok->actionInterface()->localizedActionDescription(QAccessibleActionInterface::pressAction()),
                 QStringLiteral("Vykoná akciu"));
        // The paste button from the keyboard, without leaving the edit line.
        QGuiApplication::clipboard()->setText(QStringLiteral("345"));
        auto* edit = vstup->findChild<QLineEdit*>(QStringLiteral("Text2"));
        QApplication::setActiveWindow(vstup);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(edit->text(), QStringLiteral("345"));
        vstup->hide();
    }

    // A panel switch takes the keys along: the focus is on the first control of the panel shown,
    // whatever had it in the panel just hidden.
    void panelSwitchMovesTheFocus() {
        window()->Prepni_Mod(2);
        QApplication::setActiveWindow(window());
        QVERIFY(QTest::qWaitForWindowActive(window()));
        tree()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(tree()));
        const struct {
            Qt::Key key;
            const char* panel;
            const char* first;
        } steps[] = {{Qt::Key_F2, "Panel_SQL_Prehliadac", "Prikaz_Editor"},
                     {Qt::Key_F3, "Panel_Funkcie_uprav", "TRUNC"},
                     {Qt::Key_F4, "Panel_Import_z_Gridu", "Poc_Stlpcov"},
                     {Qt::Key_F1, "Panel_zakl_obraz", "FINDTEXT"}};
        for (const auto& step : steps) {
            QTest::keyClick(QApplication::focusWidget(), step.key, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(window()->visiblePanel()->objectName(), QLatin1String(step.panel));
            QWidget* focused = QApplication::focusWidget();
            QVERIFY2(focused && focused->objectName() == QLatin1String(step.first),
                     qPrintable(QLatin1String(step.panel) + QStringLiteral(": ") + (focused ? focused->objectName() : QString())));
        }
        QCOMPARE(window()->mode(), AppModeT(2));
    }

    // Tree items are read without the blanks that pad the captions of databases and languages.
    void treeItemsAreReadWithoutPadding() {
        const QModelIndex first = tree()->model()->index(0, 0);
        QVERIFY(first.data().toString().endsWith(QString(16, u' ')));
        QAccessibleInterface* view = QAccessible::queryAccessibleInterface(tree());
        QVERIFY(view && view->tableInterface());
        QCOMPARE(view->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("BKD č.: 1"));
    }

    // Shift+F10 where the tree has no menu: a notice of its own in the status bar for 3 s.
    void menuKeyWithoutAMenuSaysSo() {
        window()->Prepni_Mod(2);
        const QString mode = window()->statusText(1);
        tree()->setCurrentIndex(tree()->model()->index(0, 0));  // a database
        tree()->setFocus();
        QTest::keyClick(tree(), Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(openMenus().isEmpty());
        QCOMPARE(window()->oznam(), QStringLiteral("Pre tento uzol nie je ponuka."));
        QCOMPARE(window()->statusText(1), mode);
        QVERIFY(focusProfileSystems());
        QTest::keyClick(tree(), Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(openMenus().size(), 1);
        closeMenus();
        QTRY_VERIFY_WITH_TIMEOUT(window()->oznam().isEmpty(), 4000);
    }

    // The menu titles open with Alt and their letter and are read without the "&"; Ctrl+Q closes
    // the module as "Ukonč modul" does (the question answered No here).
    void menuKeys() {
        window()->Prepni_Mod(2);
        QApplication::setActiveWindow(window());
        QVERIFY(QTest::qWaitForWindowActive(window()));
        auto* bar = window()->findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
        QStringList names, titles;
        QAccessibleInterface* barIface = QAccessible::queryAccessibleInterface(bar);
        for (int i = 0; i < barIface->childCount(); ++i) names << barIface->child(i)->text(QAccessible::Name);
        for (QAction* a : bar->actions()) titles << a->text();
        QCOMPARE(titles, (QStringList{"&Okno", "&Nastavenia", "&Akcie", "Ná&poveda"}));
        QCOMPARE(names, (QStringList{"Okno", "Nastavenia", "Akcie", "Nápoveda"}));
        for (QAction* a : bar->actions())
            QCOMPARE(QAccessible::queryAccessibleInterface(a->menu())->text(QAccessible::Name), QString(a->text()).remove(u'&'));
        QTest::keyClick(window(), Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), window()->findChild<QMenu*>(QStringLiteral("Akcie")));
        closeMenus();

        auto* koniec = window()->findChild<QAction*>(QStringLiteral("Koniec"));
        QCOMPARE(koniec->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        ui_.answers = {false};
        const qsizetype before = ui_.log.size();
        QTest::keyClick(window(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(ui_.log.mid(before), QStringList{QStringLiteral("question: Naozaj chcete ukončiť dátový modul?")});
        QVERIFY(window()->isVisible());
    }

    // Tab goes through the functions panel as it reads, group by group, and through the grid
    // import panel group by group, whatever order the widgets were made in.
    void tabFollowsTheLayout() {
        window()->Prepni_Mod(21);
        QCoreApplication::processEvents();
        QWidget* panel = window()->findChild<QWidget*>(QStringLiteral("Panel_Funkcie_uprav"));
        auto chain = [](QWidget* panel, QWidget* first) {
            QList<QWidget*> out;
            QWidget* w = first;
            do {
                if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && panel->isAncestorOf(w) && w->isVisible()) out << w;
                w = w->nextInFocusChain();
            } while (w && w != first);
            return out;
        };
        const QList<QWidget*> buttons = chain(panel, window()->findChild<QWidget*>(QStringLiteral("TRUNC")));
        QStringList order;
        for (QWidget* b : buttons) order << b->objectName();
        QVERIFY2(buttons.size() >= 16, qPrintable(order.join(u' ')));
        for (qsizetype i = 1; i < buttons.size(); ++i) {
            const QPoint a = buttons[i - 1]->mapTo(panel, QPoint(0, 0));
            const QPoint b = buttons[i]->mapTo(panel, QPoint(0, 0));
            QVERIFY2(b.y() > a.y() + 2 || (std::abs(b.y() - a.y()) <= 2 && b.x() > a.x()),
                     qPrintable(buttons[i - 1]->objectName() + QStringLiteral(" before ") + buttons[i]->objectName()));
        }

        window()->Prepni_Mod(31);
        QCoreApplication::processEvents();
        QWidget* grid = window()->findChild<QWidget*>(QStringLiteral("Panel_Import_z_Gridu"));
        QStringList names;
        for (QWidget* w : chain(grid, grid->findChild<QWidget*>(QStringLiteral("Poc_Stlpcov")))) names << w->objectName();
        QCOMPARE(names, (QStringList{"Poc_Stlpcov", "Poc_Riadkov", "NASTAV_TAB", "Dop_Pocet", "DOP_STLPCE",
                                     "DOP_RIADKY", "HODN_MIN_CENA", "HODN_JEDN_CENA", "IGNORUJ_PRAZDNE",
                                     "IMPORT_Z_TAB", "PREMAZ_TAB", "PREMAZ_TAB_HODN", "NAPLN_SKUS_TAB",
                                     "SKONTROLUJ_HODNOTY", "NAPLN_SCHR_TAB", "TAB_IMP_RASTRA"}));
        window()->Prepni_Mod(2);
    }
};

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
