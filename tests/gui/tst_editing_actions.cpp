// Editing a row of the property list and adding parameters under the focused node, on the demo
// installation: the statements sent, the values stored and the refreshed list.
#include "BrowserBed.h"
#include "browser/EditingActions.h"

#include <QtTest>

namespace {
constexpr int kVseobecne = 100000001;
constexpr int kFarby = 100000002;
// The colour parameter 100095001 is inserted with this identifier as its last column, so its row
// must show "Zlatý dub" and the chooser must open focused on this entry.
constexpr int kZlatyDub = 100000178;

// Test parameters under "Všeobecné dáta": a colour reference, a decimal, an ordered label.
void addTestNodes(BrowserBed& bed) {
    // Both value rows carry the identifier 99001 although they lie in different tables. Parameter
    // 100095002 leads to HODN_002 and 100095003 to HODN_010, so an edit that picked the wrong
    // table would show in the compared statement.
    bed.bkd({
        "INSERT INTO HODN_002 VALUES (99001, 2.5)",
        "INSERT INTO HODN_010 VALUES (99001, 'Popis', 1)",
        "INSERT INTO PARAM_01 VALUES (100095001, 100000001, 38, 100000178), (100095002, 100000001, 30, 99001),"
        " (100095003, 100000001, 16, 99001)",
    });
}

// Works on the tree as it stands, so Inicializuj_L_Zoznam has to run first. The parent is expanded
// before the search, and the result is null when it has no child with that identifier; the tests
// turn that into a failure with QVERIFY.
TreeNode* selectParameter(BrowserBed& bed, int id) {
    TreeNode* general = BrowserBed::childWithId(bed.baseLanguage(), kVseobecne);
    bed.expand(general);
    TreeNode* n = BrowserBed::childWithId(general, id);
    if (n) bed.select(n);
    return n;
}

// The row as the user double-clicks it: it becomes current, then the action runs.
void doubleClick(BrowserBed& bed, int row) {
    // Rows are counted from 1 in these tests, as in P_Zoznam->value(row), but setCurrentCell
    // counts from 0: row 2 makes the cell row 1 current.
    bed.browser->P_Zoznam->setCurrentCell(row - 1, 1);
    // The argument selects the way of editing a reference: false goes through the chooser, true
    // asks for the identifier in an edit line.
    bed.browser->editing().P_Zoznam_Akcia(false);
}

}  // namespace

class TstEditingActions : public QObject {
    Q_OBJECT

private slots:
    // A typed value: the update sent with the value bound, what is stored and shown afterwards.
    void typedValue_data() {
        QTest::addColumn<int>("node");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("bound");
        QTest::addColumn<QString>("shown");
        // The comma is taken as the decimal point and the digits after the fourth place are
        // dropped, not rounded: "1,23456" gives 1.2345, where rounding would give 1.2346.
        QTest::newRow("decimal cut after 4 places")
            << 100095002 << 1 << "1,23456" << "update HODN_002 set HODN = ? where ID_HODN = 99001" << QVariant(1.2345)
            << "1.2345";
        QTest::newRow("whole decimal") << 100095002 << 1 << "7" << "update HODN_002 set HODN = ? where ID_HODN = 99001"
                                       << QVariant(qlonglong(7)) << "7";
        // The apostrophes travel in the bound value, so the statement text stays the same as for
        // any other text and needs no escaping.
        QTest::newRow("text with an apostrophe")
            << 100095003 << 1 << "Okno 'Štandard'" << "update HODN_010 set HODN1 = ? where ID_HODN = 99001"
            << QVariant(QStringLiteral("Okno 'Štandard'")) << "Okno 'Štandard'";
        // The same record as in the case above, but the second row of the list: row 1 writes
        // HODN1, row 2 writes HODN2.
        QTest::newRow("order number") << 100095003 << 2 << "12" << "update HODN_010 set HODN2 = ? where ID_HODN = 99001"
                                      << QVariant(qlonglong(12)) << "12";
    }
    void typedValue() {
        QFETCH(int, node);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, sql);
        QFETCH(QVariant, bound);
        QFETCH(QString, shown);
        BrowserBed bed;
        addTestNodes(bed);
        bed.browser->Inicializuj_L_Zoznam();
        QVERIFY(selectParameter(bed, node));
        // Read before the edit, because the list is filled again afterwards and the old value
        // would be gone.
        const QString before = bed.browser->P_Zoznam->value(row);
        // The answer has to be waiting before the double click, since the prompt is raised and
        // answered inside that call.
        bed.ui.values = {typed};
        // Recording starts only after the node is selected, which keeps the statements that filled
        // the tree and the list out of the record.
        bed.db->ADOConnection1.setRecording(true);
        doubleClick(bed, row);
        QCOMPARE(bed.ui.prompts.size(), 1);
        QCOMPARE(bed.ui.prompts[0].lines.value(1), QStringLiteral("Zadaj novú hodnotu"));
        QCOMPARE(bed.ui.prompts[0].initial, before.trimmed());
        const QList<SentStatement>& sent = bed.db->ADOConnection1.recorded();
        // The edit may send other statements too, such as those that refill the list, so the
        // update is searched for instead of being expected at a fixed place.
        auto it = std::find_if(sent.begin(), sent.end(), [](const SentStatement& s) { return s.sql.startsWith("update"); });
        QVERIFY(it != sent.end());
        QCOMPARE(it->sql, sql);
        QCOMPARE(it->params, QVariantList{bound});
        QCOMPARE(bed.browser->P_Zoznam->value(row), shown);  // the list was filled again
        QVERIFY(bed.ui.messages.isEmpty());
    }

    void aColourIsChosenFromTheListOrTypedByNumber() {
        BrowserBed bed;
        addTestNodes(bed);
        bed.browser->Inicializuj_L_Zoznam();
        QVERIFY(selectParameter(bed, 100095001));
        QCOMPARE(bed.browser->P_Zoznam->value(1), QStringLiteral("Zlatý dub"));
        // From the list: the current colour is focused; the chosen one is written.
        bed.ui.choices = {100000180};
        doubleClick(bed, 1);
        QCOMPARE(bed.ui.choosers.size(), 1);
        const ChooserRequest& r = bed.ui.choosers[0];
        QCOMPARE(r.caption, QStringLiteral("Výber farby"));
        // value() gives a default entry for an index out of range, so a chooser opened without a
        // focused entry fails the comparison instead of reading past the list.
        QCOMPARE(r.entries.value(r.focused).id, kZlatyDub);
        // Read from the table itself, so that a list showing the new colour cannot hide a missing
        // write.
        QCOMPARE(bed.stored("SELECT ID_HODN FROM PARAM_01 WHERE ID_PARAM = 100095001").toInt(), 100000180);
        QCOMPARE(bed.browser->P_Zoznam->value(1), QStringLiteral("Orech"));
        // By number: an empty edit line, and the typed identifier is written whatever it is.
        bed.ui.values = {QStringLiteral("100000006")};
        bed.browser->editing().P_Zoznam_Akcia(true);
        QCOMPARE(bed.ui.prompts.size(), 1);
        QCOMPARE(bed.ui.prompts[0].initial, QString());
        // Still the one chooser from the first edit: typing the number must not open another.
        QCOMPARE(bed.ui.choosers.size(), 1);
        QCOMPARE(bed.stored("SELECT ID_HODN FROM PARAM_01 WHERE ID_PARAM = 100095001").toInt(), 100000006);
        // Storno in the chooser changes nothing.
        doubleClick(bed, 1);
        // The single scripted choice was used up by the first chooser, so this second one ends as
        // cancelled and the typed 100000006 stays stored.
        QCOMPARE(bed.ui.choosers.size(), 2);
        QCOMPARE(bed.stored("SELECT ID_HODN FROM PARAM_01 WHERE ID_PARAM = 100095001").toInt(), 100000006);
    }

    void nothingIsWrittenWithoutAnEditableRowOrInMode0() {
        {
            BrowserBed bed(0);
            addTestNodes(bed);
            bed.browser->Inicializuj_L_Zoznam();
            QVERIFY(selectParameter(bed, 100095002));
            bed.ui.values = {QStringLiteral("9")};
            // Taken after the selection, which sends statements of its own. An equal count
            // afterwards proves that the double click sent nothing at all, not even a read.
            const qint64 statements = bed.bkdStatements();
            doubleClick(bed, 1);
            QVERIFY(bed.ui.log.isEmpty());
            QCOMPARE(bed.bkdStatements(), statements);
        }
        {
            // A database node and a system parameter refuse with the message.
            BrowserBed bed;
            bed.browser->Inicializuj_L_Zoznam();
            bed.select(bed.root(0));
            doubleClick(bed, 1);
            QCOMPARE(bed.ui.messages, QStringList{QStringLiteral("Systemová položka - needitovateľná.")});
            QVERIFY(selectParameter(bed, kFarby));  // type 4 is a system type
            doubleClick(bed, 1);
            // Messages accumulate within one bed: one refusal from the database node and one from
            // the system parameter.
            QCOMPARE(bed.ui.messages.size(), 2);
            QVERIFY(bed.ui.prompts.isEmpty());
        }
    }

    void aBadNumberOrAFailedUpdateIsReportedAndNothingRefreshed() {
        BrowserBed bed;
        addTestNodes(bed);
        bed.browser->Inicializuj_L_Zoznam();
        QVERIFY(selectParameter(bed, 100095002));
        bed.ui.values = {QStringLiteral("1,2,3")};
        doubleClick(bed, 1);
        // Only the first comma is turned into a point, so "1,2,3" is reported as "1.2,3", the text
        // after conversion and not as typed.
        QCOMPARE(bed.ui.messages, QStringList{QStringLiteral("Zadaná hodnota nie je číslo: 1.2,3")});
        QCOMPARE(bed.stored("SELECT HODN FROM HODN_002 WHERE ID_HODN = 99001").toDouble(), 2.5);
        // With its table gone the update must fail, although the 3 typed next is a valid number
        // and passes the check that stopped the previous value.
        bed.bkd({"DROP TABLE HODN_002"});
        bed.ui.values = {QStringLiteral("3")};
        doubleClick(bed, 1);
        QCOMPARE(bed.ui.messages.size(), 2);
        QVERIFY(bed.ui.messages[1].contains("HODN_002"));
        // The value from before both attempts: a refill after the failed update would have
        // disturbed this row.
        QCOMPARE(bed.browser->P_Zoznam->value(1), QStringLiteral("2.5"));
    }

    void addedParametersAppearUnderTheFocusedNode() {
        BrowserBed bed;
        bed.browser->Inicializuj_L_Zoznam();
        TreeNode* general = BrowserBed::childWithId(bed.baseLanguage(), kVseobecne);
        bed.expand(general);
        TreeNode* farby = BrowserBed::childWithId(general, kFarby);
        bed.select(farby);
        bed.expand(farby);
        // Counted after the expansion, so that children loaded by it are not taken for added ones.
        const int before = int(farby->children().size());
        bed.browser->editing().Pridaj_Parameter(QStringLiteral("16"));
        bed.browser->editing().Pridaj_Parameter(QStringLiteral("999"));  // not addable: nothing
        bed.browser->editing().Pridaj_Prof_Kostru(1, 125);
        // One node from type 16, none from 999 and one from Pridaj_Prof_Kostru. The test does not
        // reload the tree, so the two calls must have put their nodes there themselves.
        QCOMPARE(int(farby->children().size()), before + 2);
        QStringList captions;
        for (TreeNode& c : farby->children()) captions << bed.tree().L_ZOZNAM_VGetText(&c);
        QVERIFY(captions.join('|').contains(QStringLiteral("Pridaná položka")));
        QVERIFY(captions.join('|').contains(QStringLiteral("Pridaná nová položka")));
        QVERIFY(bed.ui.messages.isEmpty());
    }
};

QTEST_MAIN(TstEditingActions)
#include "tst_editing_actions.moc"
