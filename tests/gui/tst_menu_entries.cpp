// Which entries the two context menus offer for which node, object, type, children and record,
// and how the entries fill the fifteen items of the pop-up menu.
#include "browser/ContextMenus.h"
#include "browser/core/MenuEntries.h"
#include "BrowserBed.h"

#include <QtTest>

namespace {
// Object numbers of the fixture anchored to identifiers 100000000 + the number.
ObjektyBKDT objects() {
    ObjektyBKDT o;
    // Object numbers start at 1, so slot 0 keeps its initial value.
    for (int n = 1; n <= ObjektyBKDT::kPocet; ++n) o.param[size_t(n)] = 100000000 + n;
    return o;
}
// Must use the same base as objects(), so that obj(n) equals param[n] there.
int32_t obj(int n) { return 100000000 + n; }

// Has to stay outside the identifiers objects() hands out; otherwise the node would count as an
// object and get that object's entries.
constexpr int32_t kNode = 100500001;    // a parameter that is no object
constexpr int32_t kParent = 100500002;  // its tree parent

MenuParamRow found(int32_t type, int32_t owner) { return {MenuParamRow::Found, type, owner}; }

// n of type t owned by o; its parent P of type tp owned by op; children of these types.
TreeMenuFacts facts(int32_t t, int32_t o, int32_t tp, int32_t op, QList<int32_t> children = {}) {
    // hasTreeChildren keeps its default here; tests that need it set it themselves.
    TreeMenuFacts f;
    f.id = kNode;
    f.parentId = kParent;
    f.row = found(t, o);
    f.parentRow = found(tp, op);
    // An empty list still means that the children were read. Only childTypes.reset() stands for
    // children that were not.
    f.childTypes = children;
    // Set explicitly, because an unset systemType means the type row was not read, and that
    // withholds the entry deleting the node.
    f.systemType = false;
    return f;
}

// The add entries: everything before the first separator.
QList<int> addCodes(const TPole_Poloziek_LM& m) {
    // A menu without add entries has to begin with the separator to give an empty list here;
    // otherwise the copy entries from 10002 on would be counted as add entries.
    QList<int> out;
    for (const TPolozka_Lok_Menu& e : m) {
        if (e.text == QLatin1String("-")) break;
        out << e.kod;
    }
    return out;
}

// Looks through the whole menu, past the separators, so the position of the entry does not matter.
bool offers(const TPole_Poloziek_LM& m, int kod) {
    for (const TPolozka_Lok_Menu& e : m)
        if (e.kod == kod) return true;
    return false;
}

// Separators are kept and show up as 0, so an expected list without 0 also proves that there is no
// separator.
QList<int> codes(const TPole_Poloziek_LM& m) {
    QList<int> out;
    for (const TPolozka_Lok_Menu& e : m) out << e.kod;
    return out;
}
}  // namespace

// Needed at global scope before addColumn and QFETCH can carry these types in a QVariant.
Q_DECLARE_METATYPE(TreeMenuFacts)
Q_DECLARE_METATYPE(EditRecord)

class TstMenuEntries : public QObject {
    Q_OBJECT

private slots:
    void addEntries_data() {
        QTest::addColumn<TreeMenuFacts>("f");
        QTest::addColumn<QList<int>>("expected");
        // Makes the node itself the object by replacing its id. The rows written with facts(16,
        // obj(n), 0, 0) keep kNode as id and name the object as the owner instead, which leads to
        // different entries.
        const auto on = [](int object) {
            TreeMenuFacts f = facts(16, obj(1), 0, 0);
            f.id = obj(object);
            return f;
        };
        QTest::newRow("profile systems") << on(26) << QList<int>{2};
        QTest::newRow("hardware systems") << on(27) << QList<int>{2};
        QTest::newRow("position corrections") << on(23) << QList<int>{3};
        QTest::newRow("glass") << on(30) << QList<int>{4};
        QTest::newRow("infills") << on(31) << QList<int>{4};
        // Object 78 as the node itself gives 5, whereas a node owned by it gives 8, 9 and 10
        // further down.
        QTest::newRow("overheads on arches") << on(78) << QList<int>{5};
        QTest::newRow("hardware") << on(29) << QList<int>{4};
        // Under the window-sill and blind objects: what is not there yet.
        QTest::newRow("sill, empty") << facts(16, obj(46), 0, 0) << QList<int>{1, 19, 15};
        // A child of the matching type withdraws its add entry. From {1, 19, 15} the children 135
        // and 144 take away 1 and 19; with 119 as well, 15 goes too and the next row is left with
        // nothing.
        QTest::newRow("sill with category and correction")
            << facts(16, obj(46), 0, 0, {135, 144}) << QList<int>{15};
        QTest::newRow("inner sill with all three") << facts(16, obj(47), 0, 0, {135, 144, 119}) << QList<int>{};
        // Objects 49 and 52 do not offer 1 even with no children, and child 119 again removes 15.
        QTest::newRow("blinds: no category") << facts(16, obj(49), 0, 0) << QList<int>{19, 15};
        QTest::newRow("blinds on glazing, with list") << facts(16, obj(52), 0, 0, {119}) << QList<int>{19};
        QTest::newRow("overhead items") << facts(16, obj(77), 0, 0) << QList<int>{6, 7};
        // Child 115 withdraws only 6; entry 7 stays.
        QTest::newRow("overhead items, description there") << facts(16, obj(77), 0, 0, {115}) << QList<int>{7};
        QTest::newRow("arch overheads") << facts(16, obj(78), 0, 0) << QList<int>{8, 9, 10};
        // Children 30 and 89 withdraw 8 and 9, while 10 is still offered.
        QTest::newRow("arch overheads, points and raster there")
            << facts(16, obj(78), 0, 0, {30, 89}) << QList<int>{10};
        // Otherwise by n's type and its parent.
        QTest::newRow("article under a profile list") << facts(64, kParent, 77, 0) << QList<int>{1};
        // The same type 64 gets entry 1 only under a parent of type 77; here the parent has type
        // 16.
        QTest::newRow("article elsewhere") << facts(64, kParent, 16, 0) << QList<int>{};
        // For a node that is no object and has none as owner, the owner of the parent row decides:
        // 48 gives 1, and 33 below gives 18 and 20.
        QTest::newRow("item of a piece accessory") << facts(16, kParent, 22, obj(48)) << QList<int>{1};
        QTest::newRow("item under a profile list") << facts(16, kParent, 77, 0, {135}) << QList<int>{};
        QTest::newRow("profile") << facts(16, kParent, 22, obj(33)) << QList<int>{18, 20};
        // Child 68 withdraws 18 but leaves 20.
        QTest::newRow("profile with own shortening") << facts(16, kParent, 22, obj(33), {68}) << QList<int>{20};
        QTest::newRow("raster of arch overheads") << facts(89, kParent, 16, obj(78)) << QList<int>{11};
        QTest::newRow("raster elsewhere") << facts(89, kParent, 16, obj(77)) << QList<int>{};
        // Lists of type 77 differ only by the object owning their parent: 34 and 47 give 12, 38
        // and 42 give 13, 39 gives 14, and 44 gives nothing.
        QTest::newRow("frame profile list") << facts(77, kParent, 16, obj(34)) << QList<int>{12};
        QTest::newRow("inner sill profile list") << facts(77, kParent, 16, obj(47)) << QList<int>{12};
        QTest::newRow("glazing bead adhesive list") << facts(77, kParent, 16, obj(38)) << QList<int>{13};
        QTest::newRow("threshold list") << facts(77, kParent, 16, obj(42)) << QList<int>{13};
        QTest::newRow("glazing bead list") << facts(77, kParent, 16, obj(39)) << QList<int>{14};
        QTest::newRow("list under another profile kind") << facts(77, kParent, 16, obj(44)) << QList<int>{};
        // An item already below does not withdraw 16, unlike the entries that may be added once,
        // such as 17, which child 134 removes two rows on.
        QTest::newRow("optional accessories") << facts(119, kParent, 16, 0, {16}) << QList<int>{16};
        QTest::newRow("hardware system") << facts(84, kParent, 16, 0) << QList<int>{17};
        QTest::newRow("hardware system with press table") << facts(84, kParent, 16, 0, {134}) << QList<int>{};
        // The root has no parent to read, so its default parent row must not suppress the menu:
        // the test still requires one, only without add entries.
        TreeMenuFacts root = facts(16, 0, 0, 0);
        root.parentId = 0;
        root.parentRow = {};
        QTest::newRow("table root") << root << QList<int>{};
    }
    void addEntries() {
        QFETCH(TreeMenuFacts, f);
        QFETCH(QList<int>, expected);
        const std::optional<TPole_Poloziek_LM> m = Polozky_L_Zoznam(f, objects());
        QVERIFY(m);
        QCOMPARE(addCodes(*m), expected);
    }

    // A missing row or a failed statement shows no menu at all.
    void noMenu_data() {
        QTest::addColumn<TreeMenuFacts>("f");
        QTest::addColumn<bool>("menu");
        TreeMenuFacts f = facts(16, kParent, 22, 0);
        // f is changed step by step, and each row stores a copy of its state at that moment, so
        // the order of these lines matters.
        f.row.read = MenuParamRow::Missing;
        QTest::newRow("own row missing") << f << false;
        f.row.read = MenuParamRow::Failed;
        QTest::newRow("own row failed") << f << false;
        f = facts(16, kParent, 22, 0);
        f.parentRow.read = MenuParamRow::Missing;
        QTest::newRow("parent row missing") << f << false;
        f.childTypes.reset();
        QTest::newRow("children not read") << f << false;
        f = facts(16, obj(46), 0, 0);
        f.parentRow.read = MenuParamRow::Failed;
        // Owner 46 is an object and settles the entries alone, so even a failed read of the parent
        // row leaves the menu in place.
        QTest::newRow("parent row not needed under an object") << f << true;
        f = facts(16, kParent, 22, 0);
        f.id = obj(26);
        f.row.read = MenuParamRow::Failed;
        // Here the id is that of object 26, which is enough to pick the entries without the node's
        // own row.
        QTest::newRow("object node: own row not needed") << f << true;
    }
    void noMenu() {
        QFETCH(TreeMenuFacts, f);
        QFETCH(bool, menu);
        // Only the presence of a menu is compared, not its entries.
        QCOMPARE(bool(Polozky_L_Zoznam(f, objects())), menu);
    }

    // The list copy, the deletion entries: by children and system type.
    void otherEntries_data() {
        QTest::addColumn<TreeMenuFacts>("f");
        QTest::addColumn<bool>("listCopy");
        QTest::addColumn<bool>("deleteNode");
        QTest::addColumn<bool>("deleteChildren");
        TreeMenuFacts f = facts(22, kParent, 16, 0, {16});
        f.hasTreeChildren = true;
        QTest::newRow("children all items") << f << true << true << true;
        f.childTypes = QList<int32_t>{16, 30};
        // The list copy needs all children to be of type 16; one child of type 30 among them is
        // enough to withdraw it.
        QTest::newRow("children of two types") << f << false << true << true;
        f.childTypes = QList<int32_t>{30};
        QTest::newRow("children of another type") << f << false << true << true;
        f = facts(22, kParent, 16, 0, {16});
        f.systemType = true;
        f.hasTreeChildren = true;
        // A system type protects the node itself, not what lies below it: 10001 goes and 10000
        // stays.
        QTest::newRow("system type with items below") << f << true << false << true;
        f.systemType.reset();
        // An unknown system type is treated like a system type, so a failed read cannot open the
        // way to deleting the node.
        QTest::newRow("type row not read") << f << true << false << true;
        f = facts(30, kParent, 16, 0);
        // With no children the list copy is not offered, though "all children are of type 16"
        // would hold for an empty list. Without tree children 10000 is missing too.
        QTest::newRow("leaf") << f << false << true << false;
        f.row.read = MenuParamRow::Missing;
        f.id = obj(26);
        // The menu appears because the id is an object, but without the node's own row neither
        // deletion is offered.
        QTest::newRow("object without its row") << f << false << false << false;
    }
    void otherEntries() {
        QFETCH(TreeMenuFacts, f);
        QFETCH(bool, listCopy);
        QFETCH(bool, deleteNode);
        QFETCH(bool, deleteChildren);
        const std::optional<TPole_Poloziek_LM> m = Polozky_L_Zoznam(f, objects());
        QVERIFY(m);
        QCOMPARE(offers(*m, 10010), listCopy);
        QCOMPARE(offers(*m, 10001), deleteNode);
        QCOMPARE(offers(*m, 10000), deleteChildren);
    }

    // The whole list with its captions, in order.
    void fullTreeMenu() {
        // These facts bring out the longest list used here, 18 entries: an owner with all three
        // add entries open, a child of type 16 for the list copy, and tree children for 10000.
        // Child 16 withdraws none of the add entries.
        TreeMenuFacts f = facts(16, obj(46), 0, 0, {16});
        f.hasTreeChildren = true;
        const TPole_Poloziek_LM m = *Polozky_L_Zoznam(f, objects());
        const TPole_Poloziek_LM expected{
            {1, "Pridaj Kategorizáciu"},
            {19, "Pridaj korekciu šírky a výšky"},
            {15, "Pridaj Zoznam voliteľných doplnkov"},
            {0, "-"},
            {10002, "Naplň parameter kópiou obsahu iného parametra"},
            {10003, "Naplň parameter kópiou iného parametra vrátane jeho obsahu"},
            {10004, "Naplň parameter kópiou iného parametra bez jeho obsahu"},
            {10005, "Vytvor kópiu tohto parametra vrátane jeho obsahu"},
            {10006, "Vytvor kópiu tohto parametra bez jeho obsahu"},
            {10010, "Naplň parametre v zozname pod parametrom kópiou obsahu iného parametra vrátane parametra"},
            {10021, "Naplň parametrom presunutím obsahu iného parametera"},
            {10022, "Naplň parametrom presunutím obsahu iného parametera vrátane parametra"},
            {0, "-"},
            {10001, "Zmaž položku"},
            {10000, "Zmaž podriadené položky"},
            {0, "-"},
            {901, "Rozbaľ podriadené položky"},
            {902, "Zbaľ podriadené položky"},
        };
        QCOMPARE(m, expected);
    }

    void otherAddCaptions() {
        // Takes the first entry unchecked, so it suits only facts that yield a menu with at least
        // one add entry; otherwise it would return the separator's "-".
        const auto captionOf = [](const TreeMenuFacts& f) { return Polozky_L_Zoznam(f, objects())->front().text; };
        TreeMenuFacts f = facts(16, 0, 0, 0);
        const QList<std::pair<int, QString>> objectCaptions{
            {26, "Pridaj nový systém"},          {24, "Pridaj novú korekciu"},
            {30, "Pridaj novú skupunu skiel"},   {31, "Pridaj novú skupunu výplní"},
            {77, "Pridaj novú réžiu"},           {29, "Pridaj novú skupunu krídel"},
        };
        for (const auto& [object, caption] : objectCaptions) {
            // Type, owner and parent stay the same throughout, so the object's id alone must bring
            // about the caption.
            f.id = obj(object);
            QCOMPARE(captionOf(f), caption);
        }
        // The positions follow the order checked in addEntries: 6 and 7 here, then 8, 9 and 10 for
        // the arches, and 18 and 20 for the profile.
        const TPole_Poloziek_LM overheads = *Polozky_L_Zoznam(facts(16, obj(77), 0, 0), objects());
        QCOMPARE(overheads[0].text, QStringLiteral("Pridaj položku s popisom réžie"));
        QCOMPARE(overheads[1].text, QStringLiteral("Pridaj položku s odkazom na réžiu oblúkov"));
        const TPole_Poloziek_LM arches = *Polozky_L_Zoznam(facts(16, obj(78), 0, 0), objects());
        QCOMPARE(arches[0].text, QStringLiteral("Pridaj príplatok v bodoch"));
        QCOMPARE(arches[1].text, QStringLiteral("Pridaj zoznam rastrov"));
        QCOMPARE(arches[2].text, QStringLiteral("Pridaj príplatok v násobku základnej ceny"));
        const TPole_Poloziek_LM profile = *Polozky_L_Zoznam(facts(16, kParent, 22, obj(33)), objects());
        QCOMPARE(profile[0].text, QStringLiteral("Pridaj vlastné skrátenie"));
        QCOMPARE(profile[1].text, QStringLiteral("Pridaj dolnú výšku 2"));
        QCOMPARE(captionOf(facts(89, kParent, 16, obj(78))), QStringLiteral("Pridaj položku rastra réžie"));
        QCOMPARE(captionOf(facts(77, kParent, 16, obj(39))), QStringLiteral("Pridaj artikel"));
        QCOMPARE(captionOf(facts(119, kParent, 16, 0)), QStringLiteral("Pridaj kusový voliteľný doplnok"));
        QCOMPARE(captionOf(facts(84, kParent, 16, 0)), QStringLiteral("Pridaj odkaz na tabuľku šlisov"));
    }

    void propertyListEntries_data() {
        QTest::addColumn<EditRecords>("records");
        QTest::addColumn<int>("index");
        QTest::addColumn<QList<int>>("expected");
        const EditRecord card{true, "update HODN_011 set HODN1 = ", " where ID_HODN = 5", 53, 2, 1, 100000300};
        EditRecord unselected = card;
        // Without a refId there is no chosen card, and 50001 drops out while 50003 stays.
        unselected.refId = 0;
        const EditRecord typed{true, "update HODN_002 set HODN = ", " where ID_HODN = 5", 0, 4};
        // Leaves the fields after the fifth at their defaults; this reference gets 50003 but not
        // 50001.
        const EditRecord colour{true, "update PARAM_01 set ID_HODN = ", " where ID_PARAM = 7", 38, 2};
        EditRecord blankHead = colour;
        // Blanks alone count as no statement, so 50003 is withdrawn although the other fields are
        // those of colour.
        blankHead.head = QStringLiteral("  ");
        QTest::newRow("stock card") << EditRecords{card} << 0 << QList<int>{50002, 50001, 50003};
        QTest::newRow("card not chosen") << EditRecords{unselected} << 0 << QList<int>{50002, 50003};
        QTest::newRow("typed value") << EditRecords{typed} << 0 << QList<int>{50002};
        // The second record is picked by index 1. Were the first one used, the typed value would
        // give 50002 alone.
        QTest::newRow("reference") << EditRecords{typed, colour} << 1 << QList<int>{50002, 50003};
        QTest::newRow("blank statement head") << EditRecords{blankHead} << 0 << QList<int>{50002};
        QTest::newRow("empty record") << EditRecords{EditRecord{}} << 0 << QList<int>{50002};
        // An index past the end, like the -1 below, falls back to 50002 instead of reading a
        // record.
        QTest::newRow("no record for the row") << EditRecords{typed} << 1 << QList<int>{50002};
        QTest::newRow("no row") << EditRecords{typed} << -1 << QList<int>{50002};
    }
    void propertyListEntries() {
        QFETCH(EditRecords, records);
        QFETCH(int, index);
        QFETCH(QList<int>, expected);
        QCOMPARE(codes(Polozky_P_Zoznam(records, index)), expected);
    }

    // Entry i goes to item i; items without an entry are hidden, entries after the fifteenth too.
    void loadingTheItems() {
        BrowserBed bed;
        ContextMenus menus(*bed.browser, *bed.db, *bed.store);
        TreeMenuFacts f = facts(16, obj(46), 0, 0, {16});
        f.hasTreeChildren = true;
        const TPole_Poloziek_LM all = *Polozky_L_Zoznam(f, objects());
        // Three entries more than the menu has items, so the last separator, 901 and 902 find no
        // place.
        QCOMPARE(all.size(), 18);
        QVERIFY(menus.Nacitaj_Polozky(all));
        for (int i = 1; i <= ContextMenus::kItems; ++i) {
            QAction* item = menus.polozka(i);
            QCOMPARE(item->objectName(), QStringLiteral("polozka") + QString::number(i));
            QVERIFY(item->isVisible());
            // Items count from 1 and the list from 0, so item 4 shows all[3], a separator. Its "-"
            // must become a real separator without text.
            const bool separator = all[i - 1].text == QLatin1String("-");
            QCOMPARE(item->text(), separator ? QString() : all[i - 1].text);
            QCOMPARE(item->data().toInt(), all[i - 1].kod);
            QCOMPARE(item->isSeparator(), separator);
        }
        QCOMPARE(menus.Ponuka()->actions().size(), ContextMenus::kItems);  // no 16th item

        // A shorter list afterwards hides the rest; a former separator becomes an entry again.
        QVERIFY(menus.Nacitaj_Polozky(Polozky_P_Zoznam({}, -1)));
        QVERIFY(menus.polozka(1)->isVisible());
        for (int i = 2; i <= ContextMenus::kItems; ++i) QVERIFY(!menus.polozka(i)->isVisible());
        // Item 4 was a separator in the long list and was hidden by the short one. It now receives
        // 10001 and has to lose the separator flag.
        QVERIFY(menus.Nacitaj_Polozky({{0, "-"}, {901, "x"}, {902, "y"}, {10001, "z"}}));
        QVERIFY(!menus.polozka(4)->isSeparator());
        // An empty list is refused with false, which tells the caller that there is nothing to pop
        // up.
        QVERIFY(!menus.Nacitaj_Polozky({}));
        QVERIFY(!menus.Ponuka()->isVisible());
    }
};

QTEST_MAIN(TstMenuEntries)
#include "tst_menu_entries.moc"
