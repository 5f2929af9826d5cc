// The context menus on the demo installation: opened for the focused node or row, an entry
// triggered, and what the store, the tree and the messages show afterwards.
#include "BrowserBed.h"
#include "browser/ContextMenus.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

namespace {
namespace n = demo::node;
constexpr int32_t kTestNode = 100095001;  // a group under "Všeobecné dáta" with two items
constexpr int32_t kTestLeaf = 100095004;  // a surcharge with no children

// Test parameters: a group (type 22) with two items (type 16), and a surcharge leaf (type 30).
void addTestNodes(BrowserBed& bed) {
    bed.bkd({
        "INSERT INTO HODN_010 VALUES (99001, 'Skupina', 1), (99002, 'Prvá', 1), (99003, 'Druhá', 2)",
        "INSERT INTO HODN_002 VALUES (99004, 3)",
        "INSERT INTO PARAM_01 VALUES (100095001, 100000001, 22, 99001), (100095002, 100095001, 16, 99002),"
        " (100095003, 100095001, 16, 99003), (100095004, 100000001, 30, 99004)",
    });
}


// The tree opened and the parameter focused through the jump, as the user reaches it.
TreeNode* focus(BrowserBed& bed, int32_t id) {
    bed.browser->Inicializuj_L_Zoznam();
    bed.select(bed.baseLanguage());
    bed.tree().Skok_na_polozku(id);
    bed.ui.log.clear();  // the jump's progress window
    TreeNode* f = bed.tree().focusedNode();
    return f && f->id == id ? f : nullptr;
}

// The captions of the visible items, separators as "-".
QStringList shown(const ContextMenus& menus) {
    QStringList out;
    if (!menus.Ponuka()->isVisible()) return out;
    for (int i = 1; i <= ContextMenus::kItems; ++i)
        if (menus.polozka(i)->isVisible()) out << menus.polozka(i)->text();
    return out;
}

// Triggers the visible item with the caption; false when there is none.
bool choose(ContextMenus& menus, const QString& caption) {
    for (int i = 1; i <= ContextMenus::kItems; ++i) {
        QAction* item = menus.polozka(i);
        if (item->isVisible() && item->text() == caption) {
            menus.Ponuka()->hide();
            item->trigger();
            return true;
        }
    }
    return false;
}

const QPoint kAt(100, 100);
}  // namespace

class TstContextMenus : public QObject {
    Q_OBJECT

private slots:
    void noTreeMenuOnDatabaseOrLanguage() {
        BrowserBed bed;
        ContextMenus menus(*bed.browser, *bed.db, *bed.store);
        bed.browser->Inicializuj_L_Zoznam();
        bed.select(bed.root(0));
        menus.Otvor_ponuku_L_Zoznam(kAt);
        QVERIFY(!menus.Ponuka()->isVisible());
        bed.select(bed.baseLanguage());
        menus.Otvor_ponuku_L_Zoznam(kAt);
        QVERIFY(!menus.Ponuka()->isVisible());
    }

    // Mode 0: the tree stays without a menu, the property list still has its own.
    void modeZero() {
        BrowserBed bed(0);
        ContextMenus menus(*bed.browser, *bed.db, *bed.store);
        QVERIFY(focus(bed, n::kProfiloveSystemy));
        menus.Otvor_ponuku_L_Zoznam(kAt);
        QVERIFY(!menus.Ponuka()->isVisible());
        bed.browser->P_Zoznam->setCurrentCell(0, 1);
        menus.P_ZoznamMouseUp(Qt::LeftButton, kAt);
        QVERIFY(!menus.Ponuka()->isVisible());
        menus.P_ZoznamMouseUp(Qt::RightButton, kAt);
        QCOMPARE(shown(menus), QStringList{QStringLiteral("Ulož do schránky Windows")});
    }

    // The tree's right click reaches the menu through the basic view's signal.
    void rightClickOnTheTreeOpensIt() {
        BrowserBed bed;
        ContextMenus menus(*bed.browser, *bed.db, *bed.store);
        QObject::connect(bed.browser.get(), &ParameterBrowser::Otvor_ponuku_L_Zoznam,
                         [&](const QPoint& at) { menus.Otvor_ponuku_L_Zoznam(at); });
        TreeNode* systems = focus(bed, n::kProfiloveSystemy);
        QVERIFY(systems);
        const QRect r = bed.view()->visualRect(bed.model().indexOf(systems));
        QTest::mouseClick(bed.view()->viewport(), Qt::RightButton, {}, r.center());
        QCOMPARE(shown(menus).value(0), QStringLiteral("Pridaj nový systém"));
    }

    // "Pridaj nový systém" on the profile systems adds an item that the tree shows at once.
    void addingASystem() {
        BrowserBed bed;
        ContextMenus menus(*bed.browser, *bed.db, *bed.store);
        QVERIFY(focus(bed, n::kProfiloveSystemy));
        const qint64 before = bed.stored("select count(*) from PARAM_01 where ID_MAJ_PARAM = 100000035").toLongLong();
        menus.Otvor_ponuku_L_Zoznam(kAt);
        QVERIFY(choose(menus, QStringLiteral("Pridaj nový systém")));
        QCOMPARE(bed.stored("select count(*) from PARAM_01 where ID_MAJ_PARAM = 100000035 and ID_TYP_PARAM = 16")
                     .toLongLong(),
                 before + 1);
        TreeNode* f = bed.tree().focusedNode();
        QCOMPARE(f->id, n::kProfiloveSystemy);
        QCOMPARE(BrowserBed::childCount(f), int(before + 1));
        QCOMPARE(bed.ui.log.last(), QStringLiteral("progress hide"));
    }

    // Deleting the node with its branch: No keeps everything, Yes deletes it and shows its parent.
    void deletingABranch() {
        BrowserBed bed;
        addTestNodes(bed);
        ContextMenus menus(*bed.browser, *bed.db, *bed.store);
        QVERIFY(focus(bed, kTestNode));
        const QString name = bed.tree().focusedNode()->caption;
        menus.Otvor_ponuku_L_Zoznam(kAt);
        QVERIFY(choose(menus, QStringLiteral("Zmaž položku")));
        QCOMPARE(bed.ui.log, QStringList{QStringLiteral("question: Naozaj si prajete zmazať parameter: ") + name +
                                         QStringLiteral(" a jemu podriadené položky ?")} +
                                 QStringList{QStringLiteral("progress hide")});
        QCOMPARE(bed.stored("select count(*) from PARAM_01 where ID_PARAM between 100095001 and 100095003").toInt(), 3);

        bed.ui.log.clear();
        bed.ui.answers = {true};
        menus.Otvor_ponuku_L_Zoznam(kAt);
        QVERIFY(choose(menus, QStringLiteral("Zmaž položku")));
        QCOMPARE(bed.ui.messages, QStringList{QStringLiteral("Mazanie položiek prebehlo v poriadku.")});
        QVERIFY(bed.ui.log.contains(QStringLiteral("progress: Mazanie | Prebieha mazanie dátových položiek")));
        QCOMPARE(bed.stored("select count(*) from PARAM_01 where ID_PARAM between 100095001 and 100095003").toInt(), 0);
        QCOMPARE(bed.stored("select count(*) from HODN_010 where ID_HODN between 99001 and 99003").toInt(), 0);
        TreeNode* f = bed.tree().focusedNode();
        QCOMPARE(f->id, n::kVseobecneData);
        QVERIFY(!BrowserBed::childWithId(f, kTestNode));
        QVERIFY(BrowserBed::childWithId(f, kTestLeaf));
        QVERIFY(bed.tree().L_Zoznam_Pripraveny);
    }

    // A deletion that fails at its last step, the node itself, has deleted nothing and says so.
    void aFailedDeletionKeepsTheWholeBranch() {
        BrowserBed bed;
        addTestNodes(bed);
        bed.bkd({"CREATE TRIGGER nie BEFORE DELETE ON PARAM_01 WHEN OLD.ID_PARAM = 100095001 BEGIN"
                 " SELECT RAISE(ABORT, 'nie'); END"});
        ContextMenus menus(*bed.browser, *bed.db, *bed.store);
        QVERIFY(focus(bed, kTestNode));
        bed.ui.answers = {true};
        menus.Otvor_ponuku_L_Zoznam(kAt);
        QVERIFY(choose(menus, QStringLiteral("Zmaž položku")));
        QCOMPARE(bed.ui.messages,
                 QStringList{QStringLiteral("Nepodarilo sa zmazať všetky položky. Databáza zostala bez zmeny.\nnie")});
        QCOMPARE(bed.stored("select count(*) from PARAM_01 where ID_PARAM between 100095001 and 100095003").toInt(), 3);
        QCOMPARE(bed.stored("select count(*) from HODN_010 where ID_HODN between 99001 and 99003").toInt(), 3);
        QVERIFY(bed.tree().L_Zoznam_Pripraveny);
    }

    // "Zmaž podriadené položky": offered for a node with children not yet loaded, not for a leaf;
    // it keeps the node.
    void deletingTheChildren() {
        BrowserBed bed;
        addTestNodes(bed);
        ContextMenus menus(*bed.browser, *bed.db, *bed.store);
        QVERIFY(focus(bed, kTestLeaf));
        menus.Otvor_ponuku_L_Zoznam(kAt);
        QVERIFY(shown(menus).contains(QStringLiteral("Zmaž položku")));
        QVERIFY(!shown(menus).contains(QStringLiteral("Zmaž podriadené položky")));

        TreeNode* group = focus(bed, kTestNode);
        QVERIFY(group && group->children().empty());  // only the placeholder stands for the items
        menus.Otvor_ponuku_L_Zoznam(kAt);
        QVERIFY(shown(menus).contains(QStringLiteral(
            "Naplň parametre v zozname pod parametrom kópiou obsahu iného parametra vrátane parametra")));
        bed.ui.answers = {true};
        QVERIFY(choose(menus, QStringLiteral("Zmaž podriadené položky")));
        QCOMPARE(bed.ui.log.first(), QStringLiteral("question: Naozaj si prajete zmazať podriadené položky k parametru: ") +
                                         bed.tree().focusedNode()->caption + QStringLiteral(" ?"));
        QCOMPARE(bed.ui.messages, QStringList{QStringLiteral("Mazanie položiek prebehlo v poriadku.")});
        QCOMPARE(bed.stored("select count(*) from PARAM_01 where ID_MAJ_PARAM = 100095001").toInt(), 0);
        QCOMPARE(bed.stored("select count(*) from PARAM_01 where ID_PARAM = 100095001").toInt(), 1);
        QCOMPARE(bed.tree().focusedNode()->id, kTestNode);
        QCOMPARE(BrowserBed::childCount(bed.tree().focusedNode()), 0);
    }

    // A node of a system type offers no deletion of itself, though its items are not system.
    void systemNodeKeepsItself() {
        BrowserBed bed;
        bed.bkd({"INSERT INTO HODN_001 VALUES (99010, 'Systémová')",
                 "INSERT INTO HODN_010 VALUES (99011, 'Prvá', 1)",
                 "INSERT INTO PARAM_01 VALUES (100095010, 100000001, 1, 99010), (100095011, 100095010, 16, 99011)"});
        ContextMenus menus(*bed.browser, *bed.db, *bed.store);
        QVERIFY(focus(bed, 100095010));
        menus.Otvor_ponuku_L_Zoznam(kAt);
        const QStringList entries = shown(menus);
        QVERIFY(!entries.contains(QStringLiteral("Zmaž položku")));
        QVERIFY(entries.contains(QStringLiteral("Zmaž podriadené položky")));
        QVERIFY(entries.contains(QStringLiteral(
            "Naplň parametre v zozname pod parametrom kópiou obsahu iného parametra vrátane parametra")));
    }

    // Full expansion loads and opens the whole branch; collapsing closes it again.
    void expandingAndCollapsingTheBranch() {
        BrowserBed bed;
        ContextMenus menus(*bed.browser, *bed.db, *bed.store);
        TreeNode* root = focus(bed, n::kPolohaKovania);
        QVERIFY(root);
        menus.Otvor_ponuku_L_Zoznam(kAt);
        QVERIFY(choose(menus, QStringLiteral("Rozbaľ podriadené položky")));
        QCOMPARE(bed.ui.log.first(), QStringLiteral("progress: Dáta | Prebieha rozbaľovanie podriadených položiek"));
        QVERIFY(!bed.ui.progressVisible);
        int expanded = 0;
        std::function<void(TreeNode*)> walk = [&](TreeNode* t) {
            QVERIFY(!t->placeholderPending);
            if (!t->children().empty()) {
                QVERIFY(bed.view()->isExpanded(bed.model().indexOf(t)));
                ++expanded;
            }
            for (TreeNode& c : t->children()) walk(&c);
        };
        walk(root);
        QVERIFY(expanded >= 1);
        QCOMPARE(int(root->children().size()), 3);

        menus.Otvor_ponuku_L_Zoznam(kAt);
        QVERIFY(choose(menus, QStringLiteral("Zbaľ podriadené položky")));
        QVERIFY(!bed.view()->isExpanded(bed.model().indexOf(root)));
        for (TreeNode& c : root->children()) QVERIFY(!bed.view()->isExpanded(bed.model().indexOf(&c)));
    }

    // The copy entries run the copy of the focused node: a duplicate beside it.
    void duplicatingFromTheMenu() {
        BrowserBed bed;
        addTestNodes(bed);
        ContextMenus menus(*bed.browser, *bed.db, *bed.store);
        QVERIFY(focus(bed, kTestNode));
        menus.Otvor_ponuku_L_Zoznam(kAt);
        QVERIFY(choose(menus, QStringLiteral("Vytvor kópiu tohto parametra vrátane jeho obsahu")));
        QCOMPARE(bed.ui.messages, QStringList{QStringLiteral("Kopírovanie prebehlo v poriadku")});
        QCOMPARE(bed.stored("select count(*) from PARAM_01 where ID_MAJ_PARAM = 100000001 and ID_TYP_PARAM = 22").toInt(),
                 2);
        QVERIFY(bed.tree().focusedNode()->id != kTestNode);
        QVERIFY(!bed.ui.progressVisible);
    }

    // A stock-card row offers the jump to its card, which focuses the card; the value goes to
    // the clipboard trimmed.
    void stockCardRow() {
        BrowserBed bed;
        const int card = bed.stored("select min(ID_PARAM) from PARAM_01 where ID_TYP_PARAM = 53").toInt();
        QVERIFY(card > 100000000);
        bed.bkd({QStringLiteral("INSERT INTO HODN_011 VALUES (99020, %1, 0), (99021, 0, 0)").arg(card),
                 "INSERT INTO PARAM_01 VALUES (100095020, 100000001, 64, 99020), (100095021, 100000001, 64, 99021)"});
        ContextMenus menus(*bed.browser, *bed.db, *bed.store);
        QVERIFY(focus(bed, 100095021));
        bed.browser->P_Zoznam->setCurrentCell(0, 1);
        QCOMPARE(bed.browser->P_Zoznam->value(1), QStringLiteral("nevybrané"));
        menus.P_ZoznamMouseUp(Qt::RightButton, kAt);
        QVERIFY(!shown(menus).contains(QStringLiteral("Nájdi skladovú kartu")));

        QVERIFY(focus(bed, 100095020));
        bed.browser->P_Zoznam->setCurrentCell(0, 1);
        QVERIFY(bed.browser->P_Zoznam->value(1).startsWith(QStringLiteral("Karta ")));
        menus.P_ZoznamMouseUp(Qt::RightButton, kAt);
        QCOMPARE(shown(menus), (QStringList{QStringLiteral("Ulož do schránky Windows"), QStringLiteral("Nájdi skladovú kartu"),
                                            QStringLiteral("Zadaj hodnotu číslom parametra")}));
        QVERIFY(choose(menus, QStringLiteral("Ulož do schránky Windows")));
        QCOMPARE(QGuiApplication::clipboard()->text(), bed.browser->P_Zoznam->value(1).trimmed());
        menus.P_ZoznamMouseUp(Qt::RightButton, kAt);
        QVERIFY(choose(menus, QStringLiteral("Nájdi skladovú kartu")));
        QCOMPARE(bed.tree().focusedNode()->id, card);
    }

    // "Zadaj hodnotu číslom parametra" asks for the identifier and writes it.
    void enteringByNumber() {
        BrowserBed bed;
        bed.bkd({"INSERT INTO HODN_011 VALUES (99020, 0, 0)",
                 "INSERT INTO PARAM_01 VALUES (100095020, 100000001, 64, 99020)"});
        ContextMenus menus(*bed.browser, *bed.db, *bed.store);
        QVERIFY(focus(bed, 100095020));
        bed.browser->P_Zoznam->setCurrentCell(0, 1);
        menus.P_ZoznamMouseUp(Qt::RightButton, kAt);
        bed.ui.values = {QStringLiteral("100000003")};
        QVERIFY(choose(menus, QStringLiteral("Zadaj hodnotu číslom parametra")));
        QCOMPARE(bed.ui.prompts.size(), 1);
        QCOMPARE(bed.ui.prompts.first().initial, QString());
        QCOMPARE(bed.stored("select HODN1 from HODN_011 where ID_HODN = 99020").toInt(), 100000003);
    }

    void unknownCodeDoesNothing() {
        BrowserBed bed;
        ContextMenus menus(*bed.browser, *bed.db, *bed.store);
        QVERIFY(focus(bed, n::kProfiloveSystemy));
        bed.ui.log.clear();
        menus.Polozka_Ponuky(0);
        menus.Polozka_Ponuky(777);
        QVERIFY(bed.ui.log.isEmpty());
    }
};

QTEST_MAIN(TstContextMenus)
#include "tst_context_menus.moc"
