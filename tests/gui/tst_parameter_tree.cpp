// The parameter tree on the demo installation: root and language levels, lazy levels and their
// statement budgets, reloading on expansion, search, jump, refresh and the context-menu hook.
#include "BrowserBed.h"
#include "db/OperationScope.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QtTest>

namespace {
// A test here makes a BrowserBed, adds rows to the demo databases where it needs them, builds the
// root level with Inicializuj_L_Zoznam and opens the path to the nodes it checks. Rows go in
// before the level above them is expanded, because a level holds what the database had when it was
// loaded. The checks then read captions, ids and focus from the tree, rows from the property list,
// and differences of a running statement counter. Nodes below a reloaded level are looked up again
// instead of being kept as pointers.
constexpr int kGroup = 100090001;
// Two levels, one on either side of the limit of 25 children at which captions stop being read
// together with the level.
constexpr int kP24 = 100090002;
constexpr int kP25 = 100090003;
// The first two captions differ in the case of the accented first letter alone, and the third
// mixes capital ASCII letters with small accented ones, which is what the search rows need.
constexpr int kZltaUpper = 100090010, kZltaLower = 100090011, kProfil = 100090012;

// Padding of the expected captions: the tree's own texts end in a fixed run of spaces, so a
// comparison without them would fail.
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// A group under "Všeobecné dáta" with two levels of 24 and 25 ordered items and three labels.
void addTestNodes(BrowserBed& bed) {
    // A PARAM_01 row is identifier, parent, parameter type, value identifier. So 100090010 hangs
    // under kGroup and takes its caption from row 9010 of HODN_001.
    QStringList s{
        "INSERT INTO HODN_001 VALUES (9001, 'Testovacia skupina'), (9002, 'Dvadsaťštyri'), (9003, 'Dvadsaťpäť'),"
        " (9010, 'Žltá farba'), (9011, 'žltá farba'), (9012, 'PROFIL hliníkový')",
        "INSERT INTO PARAM_01 VALUES (100090001, 100000001, 4, 9001), (100090002, 100090001, 4, 9002),"
        " (100090003, 100090001, 4, 9003), (100090010, 100090001, 4, 9010), (100090011, 100090001, 4, 9011),"
        " (100090012, 100090001, 4, 9012)"};
    // One loop fills both levels, and item 25 goes to kP25 alone. The number ranges stay apart:
    // item 7 is 100091007 with value 9107 under kP24, and 100092007 with value 9207 under kP25.
    for (int i = 1; i <= 25; ++i) {
        // The quotes belong to the SQL text, and the number is padded to two digits: item 3 gives
        // 'Položka 03'.
        const QString label = QStringLiteral("'Položka %1'").arg(i, 2, 10, QLatin1Char('0'));
        if (i <= 24) {
            // Chained arg calls fill the lowest marker left, so the order is value identifier,
            // label, position. A label containing a percent sign and a digit would be taken for a
            // marker.
            s << QStringLiteral("INSERT INTO HODN_010 VALUES (%1, %2, %3)").arg(9100 + i).arg(label).arg(i)
              << QStringLiteral("INSERT INTO PARAM_01 VALUES (%1, %2, 16, %3)").arg(100091000 + i).arg(kP24).arg(9100 + i);
        }
        s << QStringLiteral("INSERT INTO HODN_010 VALUES (%1, %2, %3)").arg(9200 + i).arg(label).arg(i)
          << QStringLiteral("INSERT INTO PARAM_01 VALUES (%1, %2, 16, %3)").arg(100092000 + i).arg(kP25).arg(9200 + i);
    }
    bed.bkd(s);
}

// Expands database 1, its base language, "Všeobecné dáta" and the test group.
TreeNode* openGroup(BrowserBed& bed) {
    // Inicializuj_L_Zoznam and addTestNodes must have run. A child can be found by identifier once
    // its parent has been expanded, hence the strict order of expanding and looking up.
    TreeNode* lang = bed.baseLanguage();
    TreeNode* general = BrowserBed::childWithId(lang, 100000001);
    bed.expand(general);
    TreeNode* group = BrowserBed::childWithId(general, kGroup);
    bed.expand(group);
    return group;
}

// Counts statements, not occurrences: one that contains the text twice adds 1. The comparison is
// case-sensitive.
int countMatching(const QList<SentStatement>& sent, const QString& part) {
    int n = 0;
    for (const SentStatement& s : sent) n += s.sql.contains(part) ? 1 : 0;
    return n;
}
}  // namespace

// QtTest runs the private slots one by one; a slot whose name ends in _data fills the table for
// the slot of the same name and is not a test itself. A bed is local to its test, so no database
// row or tree state passes from one to the next.
class TstParameterTree : public QObject {
    Q_OBJECT

private slots:
    void rootLevelOnePerDatabaseAlsoWhenBuiltTwice() {
        BrowserBed bed;
        // Added before the first build, so that the root level has a third node whose number does
        // not follow on from 2.
        bed.sql(demo::kBdsName, {"INSERT INTO BKDS VALUES (7, 'CHYBA', 'x', 'y', 'Slovenčina', 4)"});
        QVERIFY(!bed.tree().L_Zoznam_Pripraveny);
        for (int pass = 0; pass < 2; ++pass) {
            bed.browser->Inicializuj_L_Zoznam();
            QVERIFY(bed.tree().L_Zoznam_Pripraveny);
            // In the second pass this shows that the level is replaced: appending would give 6
            // rows.
            QCOMPARE(bed.model().rowCount(), 3);
            const int ids[] = {1, 2, 7};
            for (int i = 0; i < 3; ++i) {
                TreeNode* n = bed.root(i);
                QCOMPARE(n->id, ids[i]);
                // For database 7 the expected text is "BKD č.: 7" followed by 16 spaces.
                QCOMPARE(n->caption, QStringLiteral("BKD č.: ") + QString::number(ids[i]) + blanks(16));
                // The one child is a placeholder with id 0 and the text "---". It makes the node
                // expandable before its languages have been read.
                QCOMPARE(BrowserBed::childCount(n), 1);
                QCOMPARE(bed.child(n, 0)->id, 0);
                QCOMPARE(bed.tree().L_ZOZNAM_VGetText(bed.child(n, 0)), QStringLiteral("---"));
            }
        }
        // The setting holds the name of database 1, although two more databases follow it in the
        // level.
        QCOMPARE(bed.settings.BKD_DATABAZA, QStringLiteral("BKD_DEMO"));
    }

    void noRootLevelInModesWithoutTheTree_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("10") << 10;
        QTest::newRow("20") << 20;
    }
    // In these modes the call returns with an empty model and the ready flag still off, so the
    // flag tells whether a tree exists.
    void noRootLevelInModesWithoutTheTree() {
        QFETCH(int, mode);
        BrowserBed bed{AppModeT(mode)};
        bed.browser->Inicializuj_L_Zoznam();
        QCOMPARE(bed.model().rowCount(), 0);
        QVERIFY(!bed.tree().L_Zoznam_Pripraveny);
    }

    // Follows two expansions: a database gives its languages, a language gives one root per
    // parameter table. The new nodes have a single child, so they can be opened in turn.
    void languagesThenTableRootsWithOneChildTestEach() {
        BrowserBed bed;
        bed.browser->Inicializuj_L_Zoznam();
        QVERIFY(bed.expand(bed.root(0)));
        TreeNode* db = bed.root(0);
        QCOMPARE(db->children().size(), size_t(2));
        // The base language has id 0 and a caption padded with 14 spaces; the mutation has its own
        // number and no padding.
        QCOMPARE(db->children()[0].caption, QStringLiteral("Základný jazyk") + blanks(14));
        QCOMPARE(db->children()[0].id, 0);
        QCOMPARE(db->children()[1].caption, QStringLiteral("Angličtina"));
        QCOMPARE(db->children()[1].id, 1);
        for (TreeNode& lang : db->children()) QCOMPARE(BrowserBed::childCount(&lang), 1);

        // Done before recording starts, so that statements sent by this check do not come before
        // the table listing, which must be the first one recorded.
        QVERIFY(bed.store->params.Kontrola_BKD(1, 0));
        bed.db->ADOConnection1.setRecording(true);
        TreeNode* lang = bed.child(db, 0);
        QVERIFY(bed.expand(lang));
        const QList<SentStatement>& sent = bed.db->ADOConnection1.recorded();
        // value() gives an empty statement when the list is too short, so a missing statement
        // fails the comparison instead of reading past the end.
        QCOMPARE(sent.value(0).sql, bed.db->ADOConnection1.dialect().listParamTables());
        // Three UNIONs join four selects: the roots of the four tables come from one statement.
        QCOMPARE(sent.value(1).sql.count(QStringLiteral(" UNION ")), 3);
        QCOMPARE(countMatching(sent, QStringLiteral("ID_MAJ_PARAM")), 4);
        const QStringList captions{"Všeobecné dáta", "Sklá / Výplne / Mriežky /Sieťky / Žalúzie / Rolety", "Profily",
                                   "Kovanie"};
        QCOMPARE(lang->children().size(), size_t(4));
        for (int i = 0; i < 4; ++i) {
            TreeNode* r = bed.child(lang, i);
            // Index 0 gives 100000001 and index 3 gives 400000001, the node the search test finds
            // as "kovanie".
            QCOMPARE(r->id, (i + 1) * 100000000 + 1);
            QCOMPARE(r->caption, captions[i]);
            QCOMPARE(BrowserBed::childCount(r), 1);  // a placeholder: every demo table has children
        }
    }

    // Below 25 children every caption is read with the level; from 25 on only the rows shown.
    void captionsOfSmallLevelsAtOnceOfLargeOnesWhenShown_data() {
        QTest::addColumn<int>("parent");
        QTest::addColumn<int>("children");
        QTest::newRow("24") << kP24 << 24;
        QTest::newRow("25") << kP25 << 25;
    }
    // The level of 24 ends at the early return with its captions present. The level of 25 goes on:
    // nothing named after the fill, nothing read while an operation runs, then one paint that
    // reads the visible rows.
    void captionsOfSmallLevelsAtOnceOfLargeOnesWhenShown() {
        QFETCH(int, parent);
        QFETCH(int, children);
        BrowserBed bed;
        addTestNodes(bed);
        // The height is kept small so that 25 rows do not fit; otherwise the check that fewer rows
        // are shown than exist could not hold.
        bed.browser->resize(700, 260);
        bed.browser->show();
        bed.browser->Inicializuj_L_Zoznam();
        TreeNode* group = openGroup(bed);
        TreeNode* level = BrowserBed::childWithId(group, parent);
        // The node is brought to the top while still closed, so that its first children appear
        // right below it. Processing events lets the outstanding paints run before the statements
        // are counted.
        bed.view()->setCurrentIndex(bed.model().indexOf(level));
        bed.view()->scrollTo(bed.model().indexOf(level), QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();

        const qint64 before = bed.bkdStatements();
        QVERIFY(bed.expand(level));
        const qint64 fill = bed.bkdStatements() - before;
        QCOMPARE(int(level->children().size()), children);
        int named = 0;
        // An empty caption marks a row whose caption has not been read yet.
        for (TreeNode& c : level->children()) named += c.caption.isEmpty() ? 0 : 1;
        if (children < 25) {
            QCOMPARE(named, children);
            // The caption of an ordered label is its position, ".- " and the text, so index 2
            // gives "3.- Položka 03".
            QCOMPARE(bed.child(level, 2)->caption, QStringLiteral("3.- Položka 03"));
            QVERIFY(fill > 1);
            return;
        }
        // No events are processed between the expansion and this check, so no paint has had a
        // chance to read captions.
        QCOMPARE(named, 0);
        QCOMPARE(fill, qint64(1));  // the fill statement alone

        {
            // While an operation runs, painting shows what the tree has and reads nothing.
            OperationScope busy(bed.db->ADOConnection1);
            const qint64 beforeBusy = bed.bkdStatements();
            // repaint() draws at once, while update() would wait for the event loop. The two
            // counter readings therefore enclose exactly this paint.
            bed.view()->viewport()->repaint();
            QCOMPARE(bed.bkdStatements(), beforeBusy);
            QVERIFY(bed.child(level, 0)->caption.isEmpty());
            // Ends the operation before the next repaint, which has to be free to read.
            busy.rollback();
        }

        const qint64 beforePaint = bed.bkdStatements();
        bed.view()->viewport()->repaint();
        int shown = 0;
        for (TreeNode& c : level->children()) shown += c.caption.isEmpty() ? 0 : 1;
        QVERIFY(shown > 0);
        QVERIFY(shown < children);
        QCOMPARE(bed.child(level, 0)->caption, QStringLiteral("1.- Položka 01"));
        QVERIFY(bed.child(level, 24)->caption.isEmpty());
        // The captions of one paint are read together: the parameter rows with their types and
        // value types in one statement, and the value rows of each table in one, however many
        // rows are shown.
        QVERIFY(shown >= 5);
        // With at least 5 rows shown, reading row by row would need more than the 2 statements
        // allowed here.
        QCOMPARE(bed.bkdStatements() - beforePaint, qint64(2));
        // The named rows are the leading ones without a gap: if 8 are shown, index 7 reads "8.-
        // Položka 08".
        QCOMPARE(bed.child(level, shown - 1)->caption,
                 QStringLiteral("%1.- Položka %2").arg(shown).arg(shown, 2, 10, QLatin1Char('0')));

        // The keyboard search compares resolved captions only.
        const qint64 beforeKeys = bed.bkdStatements();
        // No caption here starts with "x", so the search finds no early match and has to pass the
        // rows whose captions are still empty.
        bed.view()->keyboardSearch(QStringLiteral("x"));
        QCOMPARE(bed.bkdStatements(), beforeKeys);
    }

    // Lazy captions of a level under the mutation are read in the mutation, and showing them
    // leaves the language of the node the property list shows in force. Refreshing that node
    // gives its base-language caption, not the mutation's.
    void lazyCaptionsOfAnotherLanguageKeepTheCurrentOne() {
        BrowserBed bed;
        addTestNodes(bed);
        // The label of kProfil gets a different text in the mutation, so a caption read in the
        // wrong language shows up in the comparisons below.
        QStringList english{"INSERT INTO HODN_001_EN VALUES (9012, 'ALUMINIUM PROFILE')"};
        for (int i = 1; i <= 25; ++i)
            english << QStringLiteral("INSERT INTO HODN_010_EN VALUES (%1, 'Item %2', %3)")
                           .arg(9200 + i)
                           .arg(i, 2, 10, QLatin1Char('0'))
                           .arg(i);
        bed.bkd(english);
        bed.browser->resize(700, 260);
        bed.browser->show();
        bed.browser->Inicializuj_L_Zoznam();
        // The same parameters are opened under both languages. baseGroup and the later group carry
        // the same id but are different nodes.
        TreeNode* baseGroup = openGroup(bed);
        TreeNode* mutation = bed.child(bed.root(0), 1);
        QVERIFY(bed.expand(mutation));
        TreeNode* general = BrowserBed::childWithId(mutation, 100000001);
        QVERIFY(bed.expand(general));
        TreeNode* group = BrowserBed::childWithId(general, kGroup);
        QVERIFY(bed.expand(group));
        TreeNode* level = BrowserBed::childWithId(group, kP25);
        QVERIFY(bed.expand(level));
        QCOMPARE(level->children().size(), size_t(25));

        TreeNode* profil = BrowserBed::childWithId(baseGroup, kProfil);
        bed.select(profil);
        // Selecting a node of the base language makes that language current again after the
        // expansions under the mutation.
        QCOMPARE(bed.store->params.AktMutacia, uint16_t(0));
        bed.view()->scrollTo(bed.model().indexOf(bed.child(level, 0)), QAbstractItemView::PositionAtTop);
        QCoreApplication::processEvents();
        bed.view()->viewport()->repaint();
        QCOMPARE(bed.child(level, 0)->caption, QStringLiteral("1.- Item 01"));
        // The paint has just read English captions; the current language must be 0 afterwards as
        // it was before.
        QCOMPARE(bed.store->params.AktMutacia, uint16_t(0));
        QCOMPARE(bed.db->AktBKD.id, uint16_t(1));
        // Argument 2 refreshes the caption of the focused node; argument 1 reloads its children.
        bed.browser->Obnov_L_Zoznam(2);
        QCOMPARE(profil->caption, QStringLiteral("PROFIL hliníkový"));

        // Expanding a node of the mutation makes the mutation current; the refresh of the
        // selected node still reads the node's own language.
        bed.view()->collapse(bed.model().indexOf(level));
        QVERIFY(bed.expand(level));
        QCOMPARE(bed.store->params.AktMutacia, uint16_t(1));
        bed.browser->Obnov_L_Zoznam(2);
        QCOMPARE(profil->caption, QStringLiteral("PROFIL hliníkový"));
        QCOMPARE(bed.browser->P_Zoznam->value(1), QStringLiteral("PROFIL hliníkový"));
    }

    void everyExpansionReadsTheChildrenAgain() {
        BrowserBed bed;
        addTestNodes(bed);
        bed.browser->Inicializuj_L_Zoznam();
        TreeNode* group = openGroup(bed);
        TreeNode* level = BrowserBed::childWithId(group, kP24);
        QVERIFY(bed.expand(level));
        QCOMPARE(level->children().size(), size_t(24));
        bed.view()->collapse(bed.model().indexOf(level));
        // Removes item 5 behind the tree's back. The closed level still has its old nodes, and the
        // next expansion must bring 23.
        bed.bkd({"DELETE FROM PARAM_01 WHERE ID_PARAM = 100091005"});
        QVERIFY(bed.expand(level));
        QCOMPARE(level->children().size(), size_t(23));
        // childWithId gives null for an identifier that is not among the children.
        QVERIFY(!BrowserBed::childWithId(level, 100091005));
    }

    void aFailedLoadRefusesTheExpansionAndKeepsTheButton() {
        BrowserBed bed;
        bed.sql(demo::kBdsName, {"INSERT INTO BKDS VALUES (7, 'CHYBA', 'x', 'y', 'Slovenčina', 4)"});
        bed.browser->Inicializuj_L_Zoznam();
        TreeNode* missing = bed.root(2);
        QVERIFY(bed.expand(missing));  // the languages come from the system database
        TreeNode* lang = bed.child(missing, 0);
        // The second attempt shows that a failed load leaves the node ready for another: no
        // children, but hasChildren still true, so the view keeps its expand button.
        for (int attempt = 0; attempt < 2; ++attempt) {
            QVERIFY(!bed.expand(lang));
            QVERIFY(lang->children().empty());
            QVERIFY(bed.model().hasChildren(bed.model().indexOf(lang)));
            QVERIFY(bed.tree().L_Zoznam_Pripraveny);
        }
        // The refusal is silent: two failed attempts put no message before the user.
        QVERIFY(bed.ui.messages.isEmpty());
    }

    void searchUpperCasesOnlyAtoZ_data() {
        // The column found holds the id of the expected node, or 0 when the search must end
        // without a match.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("lower") << "profil hliník" << kProfil;
        QTest::newRow("upper") << "PROFIL HLINík" << kProfil;
        QTest::newRow("mixed") << "pRoFiL hLiNík" << kProfil;
        // The letters a to z are folded but Í is not, so it does not match the í in "hliníkový".
        // For the same reason "žltá" and "Žltá" find different nodes.
        QTest::newRow("upper accented letter") << "PROFIL HLINÍK" << 0;
        QTest::newRow("lower accented") << "žltá" << kZltaLower;
        QTest::newRow("upper accented") << "Žltá" << kZltaUpper;
        QTest::newRow("caption of another level") << "kovanie" << 400000001;
    }
    void searchUpperCasesOnlyAtoZ() {
        QFETCH(QString, text);
        QFETCH(int, found);
        BrowserBed bed;
        addTestNodes(bed);
        bed.browser->Inicializuj_L_Zoznam();
        openGroup(bed);
        // The search runs onwards from the focused node, so it starts at the first root to have
        // the whole opened tree ahead of it.
        bed.select(bed.root(0));
        bed.browser->FINDTEXT->setText(text);
        bed.browser->FINDBUTONClick();
        QVERIFY(bed.tree().focusedNode());
        QVERIFY(bed.tree().L_Zoznam_Pripraveny);
        if (found == 0) {
            QCOMPARE(bed.ui.messages, QStringList{QStringLiteral("Koniec hľadania")});
            // A search without a match leaves the focus where it began.
            QCOMPARE(bed.tree().focusedNode(), bed.root(0));
            return;
        }
        QCOMPARE(bed.tree().focusedNode()->id, found);
        QVERIFY(bed.view()->selectionModel()->isSelected(bed.view()->currentIndex()));
        QVERIFY(bed.ui.messages.isEmpty());
    }

    void searchFromTheLastNodeEndsWithAMessageAndKeepsTheFocus() {
        BrowserBed bed;
        bed.browser->Inicializuj_L_Zoznam();
        TreeNode* last = bed.child(bed.root(1), 0);  // the placeholder under database 2
        bed.select(last);
        // Both database captions above contain this text, so the message also shows that the
        // search does not start again from the top.
        bed.browser->FINDTEXT->setText(QStringLiteral("bkd"));
        bed.browser->FINDBUTONClick();
        QCOMPARE(bed.ui.messages, QStringList{QStringLiteral("Koniec hľadania")});
        QCOMPARE(bed.tree().focusedNode(), last);
        // An empty text gives the focused node back and fills the list for it again.
        bed.ui.messages.clear();
        // The focus moves to a database node, whose first row is "Číslo: ", so the refilled list
        // can be told from the one before.
        bed.select(bed.root(0));
        bed.browser->FINDTEXT->clear();
        bed.browser->FINDBUTONClick();
        QCOMPARE(bed.tree().focusedNode(), bed.root(0));
        QCOMPARE(bed.browser->P_Zoznam->caption(1), QStringLiteral("Číslo: "));
        QVERIFY(bed.ui.messages.isEmpty());
    }

    void jumpOpensThePathInAnExpandedLanguage() {
        BrowserBed bed;
        addTestNodes(bed);
        bed.browser->Inicializuj_L_Zoznam();
        // Opens the path as far as the language; the table root, the group and kP25 are left for
        // the jump to open.
        bed.baseLanguage();
        bed.select(bed.root(0));
        bed.browser->Skok_na_polozku(100092007);
        TreeNode* n = bed.tree().focusedNode();
        QVERIFY(n);
        QCOMPARE(n->id, 100092007);
        // Counted from 0 at the database: language 1, table root 2, group 3, kP25 4, item 5.
        QCOMPARE(n->level(), 5);
        QCOMPARE(n->parent->id, kP25);
        QVERIFY(bed.view()->isExpanded(bed.model().indexOf(n->parent)));
        // The progress window is the first thing logged and its hiding the last, so it encloses
        // the whole jump.
        QCOMPARE(bed.ui.log.first(), QStringLiteral("progress: Hľadanie | Vyhľadávam položku"));
        QCOMPARE(bed.ui.log.last(), QStringLiteral("progress hide"));
        QCOMPARE(bed.browser->P_Zoznam->caption(1), QStringLiteral("názov : "));
    }

    void jumpIntoALanguageNotExpandedStaysOnTheFirstDatabase() {
        BrowserBed bed;
        bed.browser->Inicializuj_L_Zoznam();
        // Starting on the second database makes the move visible: the focus ends on the first one
        // although the item was not reached.
        bed.select(bed.root(1));
        QVERIFY(bed.store->params.Kontrola_BKD(1, 0));
        bed.browser->Skok_na_polozku(100000003);
        QCOMPARE(bed.tree().focusedNode(), bed.root(0));
        // Six rows are those of a database node, so the list follows the focus.
        QCOMPARE(bed.browser->P_Zoznam->dataRows(), 6);
        QCOMPARE(bed.browser->P_Zoznam->value(4), QStringLiteral("BKD_DEMO"));
    }

    void refreshReloadsChildrenOrCaption() {
        BrowserBed bed;
        addTestNodes(bed);
        bed.browser->Inicializuj_L_Zoznam();
        TreeNode* group = openGroup(bed);
        TreeNode* level = BrowserBed::childWithId(group, kP24);
        QVERIFY(bed.expand(level));
        bed.expand(bed.child(group, 0));
        bed.select(group);
        // The group had five children, and this makes the sixth; the tree does not show it until
        // the reload.
        bed.bkd({"INSERT INTO HODN_001 VALUES (9050, 'Nová')", "INSERT INTO PARAM_01 VALUES (100090050, 100090001, 4, 9050)"});
        bed.browser->Obnov_L_Zoznam(1);
        QVERIFY(bed.view()->isExpanded(bed.model().indexOf(group)));
        QCOMPARE(group->children().size(), size_t(6));
        QCOMPARE(group->children().back().caption, QStringLiteral("Nová"));
        // The group stays open, but its children are new nodes and come back closed, including the
        // level opened above.
        for (TreeNode& c : group->children()) QVERIFY(!bed.view()->isExpanded(bed.model().indexOf(&c)));

        bed.select(BrowserBed::childWithId(group, kProfil));
        // Changes the text in the label row while the parameter row stays as it was, so reading
        // the caption again is enough.
        bed.bkd({"UPDATE HODN_001 SET HODN = 'Profil oceľový' WHERE ID_HODN = 9012"});
        bed.browser->Obnov_L_Zoznam(2);
        QCOMPARE(bed.tree().focusedNode()->caption, QStringLiteral("Profil oceľový"));
        QCOMPARE(bed.browser->P_Zoznam->value(1), QStringLiteral("Profil oceľový"));
    }

    void contextMenuHookOnRightClickExceptInMode0_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("calls");
        QTest::newRow("mode 2") << 2 << 1;
        QTest::newRow("mode 1") << 1 << 1;
        QTest::newRow("mode 0") << 0 << 0;
    }
    void contextMenuHookOnRightClickExceptInMode0() {
        QFETCH(int, mode);
        QFETCH(int, calls);
        BrowserBed bed{AppModeT(mode)};
        bed.browser->show();
        bed.browser->Inicializuj_L_Zoznam();
        int called = 0;
        QObject::connect(&bed.tree(), &ParameterTree::Otvor_ponuku_L_Zoznam, [&](const QPoint&) { ++called; });
        bed.select(bed.root(0));
        // The click goes to the second root while the first has the focus, so that a click moving
        // the focus would be noticed.
        const QRect second = bed.view()->visualRect(bed.model().indexOf(bed.root(1)));
        QTest::mouseClick(bed.view()->viewport(), Qt::RightButton, {}, second.center());
        QCOMPARE(called, calls);
        QCOMPARE(bed.tree().focusedNode(), bed.root(0));  // the menu is for the focused node
    }

    void modelStaysConsistentThroughLoadsSearchesAndReloads() {
        BrowserBed bed;
        addTestNodes(bed);
        // Attached before the first build, so the tester checks the model at each change from the
        // empty state on and reports faults as test failures.
        QAbstractItemModelTester tester(&bed.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        bed.browser->show();
        bed.browser->Inicializuj_L_Zoznam();
        TreeNode* group = openGroup(bed);
        QVERIFY(bed.expand(BrowserBed::childWithId(group, kP25)));
        // The first match is item 20, in the level of 25 whose captions are not read with the
        // level.
        bed.browser->FINDTEXT->setText(QStringLiteral("položka 2"));
        bed.browser->FINDBUTONClick();
        bed.select(group);
        bed.browser->Obnov_L_Zoznam(1);
        // Builds the root again while deep levels are loaded, which makes the model remove a whole
        // opened tree.
        bed.browser->Inicializuj_L_Zoznam();
        QCOMPARE(bed.model().rowCount(), 2);
    }

    void treeRefusesDrags() {
        BrowserBed bed;
        bed.browser->Inicializuj_L_Zoznam();
        QVERIFY(!bed.view()->dragEnabled());
        QVERIFY(!(bed.model().flags(bed.model().indexOf(bed.root(0))) & Qt::ItemIsDragEnabled));
        // With uniform heights the view measures one row and uses it for the rest, instead of
        // asking for the size of row after row.
        QVERIFY(bed.view()->uniformRowHeights());
        QVERIFY(bed.view()->isHeaderHidden());
    }
};

// Creates the application object the widgets need, then runs the slots. The moc include below is
// needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstParameterTree)
#include "tst_parameter_tree.moc"
