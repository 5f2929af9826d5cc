// The copy and move commands on the real parameter tree of the demo: what the tree shows and
// focuses afterwards.
#include "BrowserBed.h"
#include "browser/BranchCommands.h"

#include <QtTest>

namespace {
namespace n = demo::node;

// Expands database 1, its base language and "Všeobecné dáta"; focuses the node with the id.
TreeNode* focusInGeneral(BrowserBed& bed, int32_t id) {
    // Each level must be open before the next can be searched, so the order is fixed: list, base
    // language, general node, then the wanted id. A failed expansion or an unknown id gives null
    // and leaves the selection alone, which is why callers verify the result first.
    bed.browser->Inicializuj_L_Zoznam();
    TreeNode* general = BrowserBed::childWithId(bed.baseLanguage(), n::kVseobecneData);
    if (!general || !bed.expand(general)) return nullptr;
    TreeNode* node = BrowserBed::childWithId(general, id);
    if (node) bed.select(node);
    return node;
}
}  // namespace

class TstBranchCommands : public QObject {
    Q_OBJECT

private slots:
    void duplicateIsFocusedBesideTheOriginal() {
        BrowserBed bed;
        QVERIFY(focusInGeneral(bed, n::kPolohaKovania));
        BranchCommands commands(bed.tree(), *bed.store, *bed.db, bed.ui);
        QCOMPARE(commands.Kopirovanie_Vetvy(3), BranchOutcome::Succeeded);
        QCOMPARE(bed.ui.messages, QStringList{QStringLiteral("Kopírovanie prebehlo v poriadku")});
        QVERIFY(bed.tree().L_Zoznam_Pripraveny);
        TreeNode* copy = bed.tree().focusedNode();
        QVERIFY(copy);
        // A new, higher id proves that focus left the original; an equal id would mean that it
        // stayed there.
        QVERIFY(copy->id > n::kPolohaKovania);
        QCOMPARE(copy->parent->id, n::kVseobecneData);
        QVERIFY(BrowserBed::childWithId(copy->parent, n::kPolohaKovania));  // the original stays
        QCOMPARE(copy->caption, BrowserBed::childWithId(copy->parent, n::kPolohaKovania)->caption);
        // Children load on expansion, so the copy is opened before its three are counted.
        QVERIFY(bed.expand(copy));
        QCOMPARE(BrowserBed::childCount(copy), 3);
    }

    void movedChildrenShowUnderTheTarget() {
        BrowserBed bed;
        TreeNode* target = focusInGeneral(bed, n::kZaradenieKovania);
        QVERIFY(target);
        BranchCommands commands(bed.tree(), *bed.store, *bed.db, bed.ui);
        // The focused node is the target; the source id is queued beforehand because the command
        // asks for it while running.
        bed.ui.values = {QString::number(n::kPolohaKovania)};
        QCOMPARE(commands.Presun_Vetvy(1), BranchOutcome::Succeeded);
        QCOMPARE(bed.ui.messages, QStringList{QStringLiteral("Presunutie prebehlo v poriadku")});
        QVERIFY(bed.tree().L_Zoznam_Pripraveny);
        TreeNode* f = bed.tree().focusedNode();
        QVERIFY(f);
        QCOMPARE(f->id, n::kZaradenieKovania);
        // The test never expands the target, so the move itself must have done it.
        QVERIFY(bed.view()->isExpanded(bed.model().indexOf(f)));
        // The source's three children join the target's own three: 3 + 3 = 6. The source stays
        // beside it with 0.
        QCOMPARE(BrowserBed::childCount(f), 6);
        TreeNode* source = BrowserBed::childWithId(f->parent, n::kPolohaKovania);
        QVERIFY(source);
        QCOMPARE(BrowserBed::childCount(source), 0);
    }

    void withoutAFocusedNodeNothingRuns() {
        BrowserBed bed;
        // The tree is filled but nothing is selected, so both commands must return before any
        // question or progress window reaches the log.
        bed.browser->Inicializuj_L_Zoznam();
        BranchCommands commands(bed.tree(), *bed.store, *bed.db, bed.ui);
        QCOMPARE(commands.Kopirovanie_Vetvy(3), BranchOutcome::NotRun);
        QCOMPARE(commands.Presun_Vetvy(1), BranchOutcome::NotRun);
        QVERIFY(bed.ui.log.isEmpty());
    }
};

QTEST_MAIN(TstBranchCommands)
#include "tst_branch_commands.moc"
