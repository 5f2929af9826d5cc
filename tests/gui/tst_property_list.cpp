// The property list on the demo installation: the rows, captions, values and edit records of
// parameters of every value type and special column, database and language rows, the display
// options, the "Grafy" tab and the drawing of editable rows.
#include "BrowserBed.h"

#include <QHeaderView>
#include <QImage>
#include <QTabWidget>
#include <QtTest>

namespace {
// Parameters with chosen value rows are inserted, one is selected in the tree, and the property
// list is read back as "caption=value" texts next to its edit records joined with "|". Small
// helpers write the expected records in the same form, so a wrong table, column, identifier or
// chooser shows as a difference between two texts. The rows must be inserted before the parent
// level is expanded, and the root level built before anything is selected. The remaining tests
// check list state directly, or pixels of the drawn list.
constexpr int kCard = 100000121;  // stock card 100101 "Profil rámový P70 biely", P70-101
// A reference to a card shows the card number, the name and the material number, in this order.
const QString kCardText = QStringLiteral("Karta 100101: Profil rámový P70 biely P70-101");

// Test parameters under "Všeobecné dáta": identifier 100095000 + n.
void addTestNodes(BrowserBed& bed) {
    // PARAM_01 rows are identifier, parent, parameter type, value identifier: 100095012 has type
    // 50 and value 9501, so it reads (100000121, 3) from HODN_011. Some value rows serve several
    // parameters, which shows how the type alone changes the rows. 100099999 stands for a
    // reference that leads nowhere.
    bed.bkd({
        "INSERT INTO TYP_PARAM VALUES (900, 'Dvojica', 11, 0), (500000, 'Odkaz: hodnota / číslo', 11, 0)",
        "INSERT INTO HODN_001 VALUES (9501, 'Popisok')",
        "INSERT INTO HODN_010 VALUES (9501, 'Biela2', 4)",
        "INSERT INTO HODN_011 VALUES (9501, 100000121, 3), (9502, 0, 5), (9503, 100000003, 2), (9504, 100095003, 0),"
        " (9505, 7, 100095002), (9506, 1, 0), (9507, 0, 0), (9508, 0, 9), (9509, 1, 2), (9510, 100095002, 2)",
        "INSERT INTO HODN_021 VALUES (9501, 100099999, 15, 1), (9502, 5, 0, 100095003), (9503, 1, 2, 100000121)",
        "INSERT INTO HODN_032 VALUES (9501, 100000121, 0, 24, 26)",
        "INSERT INTO PARAM_01 VALUES"
        " (100095001, 100000001, 20, 0), (100095002, 100000001, 154, 7), (100095003, 100000001, 4, 9501),"
        " (100095004, 100000001, 16, 9501), (100095005, 100000001, 48, 0), (100095006, 100000001, 48, 100095003),"
        " (100095007, 100000001, 48, 100099999), (100095008, 100000001, 66, 100000121),"
        " (100095009, 100000001, 67, 100000003), (100095010, 100000001, 73, 100000041),"
        " (100095011, 100000001, 74, 100099999), (100095012, 100000001, 50, 9501), (100095013, 100000001, 64, 9502),"
        " (100095014, 100000001, 120, 9503), (100095015, 100000001, 56, 9504), (100095016, 100000001, 60, 9501),"
        " (100095017, 100000001, 83, 9505), (100095018, 100000001, 83, 9506), (100095019, 100000001, 142, 9502),"
        " (100095020, 100000001, 87, 9507), (100095021, 100000001, 141, 9508), (100095022, 100000001, 129, 9503),"
        " (100095023, 100000001, 76, 9501), (100095024, 100000001, 900, 9509), (100095025, 100000001, 48, 100000121),"
        " (100095026, 100000001, 48, 100095012), (100095027, 100000001, 53, 2), (100095028, 100000001, 139, 9501),"
        " (100095029, 100000001, 80, 9505), (100095030, 100000001, 500000, 9510), (100095031, 100000001, 48, 100095031)",
    });
}

// Data rows are numbered from 1 up to and including dataRows(). A row with neither caption nor
// value gives "=".
QStringList rowsOf(const PropertyList* list) {
    QStringList out;
    for (int r = 1; r <= list->dataRows(); ++r) out << list->caption(r) + QLatin1Char('=') + list->value(r);
    return out;
}

// Keeps the order of the records, so the comparison covers their sequence as well as their
// content.
QStringList recordsOf(const EditRecords& updates) {
    QStringList out;
    for (const EditRecord& e : updates) out << e.texts().join(QLatin1Char('|'));
    return out;
}

// Record for a value held in the parameter row itself. a(100095002, 0) ends in "ID_PARAM =
// 100095002|0|2"; the bar after "ID_HODN = " separates the two halves of the statement, between
// which the new value goes.
QString a(int p, int chooser) {
    return QStringLiteral("update PARAM_01 set ID_HODN = | where ID_PARAM = %1|%2|2").arg(p).arg(chooser);
}
// Record for one column of a value row. The last number follows the kind of column: 2 for whole
// numbers such as KARTA, 3 for texts such as NAZOV, 4 for decimals such as JEDN_CENA. Chooser 0
// goes with rows that are typed in rather than picked.
QString col(const QString& table, const QString& column, int h, int chooser, int input) {
    return QStringLiteral("update %1 set %2 = | where ID_HODN = %3|%4|%5").arg(table, column).arg(h).arg(chooser).arg(input);
}
// A card column has chooser 53 and two more texts, 1 and the reference now stored: for kCard the
// record ends in "|53|2|1|100000121".
QString card(const QString& table, const QString& column, int h, int ref) {
    return col(table, column, h, 53, 2) + QStringLiteral("|1|%1").arg(ref);
}

// Selects a parameter of "Všeobecné dáta" through the tree, as the user does.
void selectParameter(BrowserBed& bed, int id) {
    // baseLanguage() supplies the opened language node; the test parameters are direct children of
    // its first table root.
    TreeNode* general = BrowserBed::childWithId(bed.baseLanguage(), 100000001);
    bed.expand(general);
    TreeNode* n = BrowserBed::childWithId(general, id);
    // On failure QVERIFY returns from this helper alone. The failure is recorded, but the calling
    // test goes on to its own checks.
    QVERIFY(n);
    bed.select(n);
}

// Text pixels are smoothed: red text gives pixels that are clearly red, not all pure red.
bool hasRed(const QImage& image, const QRect& area) {
    // QRect's bottom and right are the last pixels inside, hence the inclusive bounds. Pure red
    // (255, 0, 0) passes, while white and grey fail on green and blue. The area must be in the
    // coordinates of the image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.red() > 160 && c.green() < 90 && c.blue() < 90) return true;
    return false;
}
}  // namespace

// The tests share no state: a fresh bed is made in each, and in the data-driven ones again for
// each table row, so an option switched on in one test is off in the next.
class TstPropertyList : public QObject {
    Q_OBJECT

private slots:
    // A table row is named after the value type, the parameter type or the case it covers. The
    // expected lists are complete and in order, so an extra row or record fails as well as a
    // missing one.
    void rowsAndEditRecordsOfAParameter_data() {
        QTest::addColumn<int>("node");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("records");
        const QString one = QStringLiteral("HODN_011"), three = QStringLiteral("HODN_021");
        // The number is the value identifier itself, so the record changes the parameter row and
        // no value table is involved.
        QTest::newRow("value type 2") << 100095002 << QStringList{"RAL : =7"} << QStringList{a(100095002, 0)};
        // The text lives in HODN_001, so the record addresses label row 9501 and not the
        // parameter.
        QTest::newRow("one-column label") << 100095003 << QStringList{"Hodnota : =Popisok"}
                                          << QStringList{col("HODN_001", "HODN", 9501, 0, 3)};
        QTest::newRow("ordered label") << 100095004 << QStringList{"názov : =Biela2", "poradie : =4"}
                                       << QStringList{col("HODN_010", "HODN1", 9501, 0, 3), col("HODN_010", "HODN2", 9501, 0, 2)};
        // A reference of 0 reads as not chosen, and the record still allows one to be picked.
        QTest::newRow("reference not chosen") << 100095005 << QStringList{"Systém kovania (výber) : =nevybrané"}
                                              << QStringList{a(100095005, 48)};
        QTest::newRow("reference to a label") << 100095006 << QStringList{"Systém kovania (výber) : =Popisok"}
                                              << QStringList{a(100095006, 48)};
        // The identifier that was not found is shown in brackets, which sets this case apart from
        // a reference of 0.
        QTest::newRow("reference that does not resolve")
            << 100095007 << QStringList{"Systém kovania (výber) : =nevhodná hodnota (100099999)"} << QStringList{a(100095007, 48)};
        QTest::newRow("reference to a card") << 100095025 << QStringList{"Systém kovania (výber) : =" + kCardText}
                                             << QStringList{a(100095025, 48)};
        // Two steps: 100095026 refers to 100095012, whose value row 9501 holds 100000121 in its
        // first column, and that is the card shown.
        QTest::newRow("reference to a card column, depth 2")
            << 100095026 << QStringList{"Hodnota (výber) : =" + kCardText} << QStringList{a(100095026, 48)};
        QTest::newRow("card parameter") << 100095008 << QStringList{"Skrutka výstuže (výber) : =" + kCardText}
                                        << QStringList{a(100095008, 53) + "|1|100000121"};
        // The parameter referred to is not a card, so the row reads as not chosen, yet the record
        // still carries the stored 100000003.
        QTest::newRow("card parameter, no card") << 100095009 << QStringList{"Dorazové tesnenie (výber) : =nevybrané"}
                                                 << QStringList{a(100095009, 53) + "|1|100000003"};
        QTest::newRow("glazing table") << 100095010
                                       << QStringList{"Zasklievacia tabuľka rámu (výber) : =Zaskl. tabuľka č.: 100000041"}
                                       << QStringList{a(100095010, 73)};
        // For a glazing table an unknown identifier reads as not chosen, unlike the general
        // reference above, which names the identifier.
        QTest::newRow("glazing table missing") << 100095011 << QStringList{"Zasklievacia tabuľka krídla (výber) : =nevybrané"}
                                               << QStringList{a(100095011, 74)};
        // A value row with two columns gives two list rows and two records, one picking a card and
        // one taking a number.
        QTest::newRow("card column 50") << 100095012 << QStringList{"artikel (výber) : =" + kCardText, "množstvo : =3"}
                                        << QStringList{card(one, "HODN1", 9501, kCard), col(one, "HODN2", 9501, 0, 2)};
        QTest::newRow("card column 64 holding 0") << 100095013 << QStringList{"artikel (výber) : =nevybrané", "typ množstva : =5"}
                                                  << QStringList{card(one, "HODN1", 9502, 0), col(one, "HODN2", 9502, 0, 2)};
        // The same 100000003 that reads as not chosen in the card parameter above is reported as
        // unsuitable when it stands in a value column.
        QTest::newRow("card column 120, no card")
            << 100095014 << QStringList{"artikel (výber) : =nevhodná hodnota (100000003)", "počet : =2"}
            << QStringList{card(one, "HODN1", 9503, 100000003), col(one, "HODN2", 9503, 0, 2)};
        // The first two columns are cards, the second of them holding 0; the last two are
        // thicknesses and take decimals.
        QTest::newRow("card columns 76") << 100095023
                                         << QStringList{"tesnenie profilu (výber) : =" + kCardText,
                                                        "tesnenie lišty (výber) : =nevybrané", "hrúbka od : =24",
                                                        "hrúbka do : =26"}
                                         << QStringList{card("HODN_032", "HODN1", 9501, kCard), card("HODN_032", "HODN2", 9501, 0),
                                                        col("HODN_032", "HODN3", 9501, 0, 4), col("HODN_032", "HODN4", 9501, 0, 4)};
        QTest::newRow("card column 129") << 100095022
                                         << QStringList{"hodnota 1 : =1", "hodnota 2 : =2", "artikel (výber) : =" + kCardText}
                                         << QStringList{col(three, "HODN1", 9503, 0, 2), col(three, "HODN2", 9503, 0, 2),
                                                        card(three, "HODN3", 9503, kCard)};
        // Value row 9504 is (100095003, 0): the first reference resolves to the label "Popisok",
        // the second is not chosen.
        QTest::newRow("references 56") << 100095015
                                       << QStringList{"farba 1 (výber) : =Popisok", "farba 2 (výber) : =nevybrané"}
                                       << QStringList{col(one, "HODN1", 9504, 56, 2), col(one, "HODN2", 9504, 56, 2)};
        QTest::newRow("reinforcement 60") << 100095016
                                          << QStringList{"Výstuž (výber):=nevhodná hodnota (100099999)",
                                                         "skrátenie výstuže : =15", "príznak : =1"}
                                          << QStringList{col(three, "HODN1", 9501, 142, 2), col(three, "HODN2", 9501, 0, 2),
                                                         col(three, "HODN3", 9501, 0, 2)};
        // Value row 9505 is (7, 100095002). The second column leads to a parameter holding the
        // number 7, and the record of that row is the one of the referenced parameter: an edit
        // changes 100095002, not HODN2.
        QTest::newRow("83 keeps the nested record")
            << 100095017 << QStringList{"výstuž : =7", "použitie výstuže (výber) :  : =7"}
            << QStringList{col(one, "HODN1", 9505, 0, 2), a(100095002, 0)};
        // Two rows but one record: a use of 0 does not resolve, and its row gets nothing to edit.
        QTest::newRow("83 with 0") << 100095018 << QStringList{"výstuž : =1", "použitie výstuže (výber) : =nevhodná hodnota (0)"}
                                   << QStringList{col(one, "HODN1", 9506, 0, 2)};
        QTest::newRow("reinforcements 142") << 100095019
                                            << QStringList{"hodnota : =5", "Výstuž 1 (výber):=nevybrané", "Výstuž 2 (výber):=Popisok"}
                                            << QStringList{col(three, "HODN1", 9502, 0, 2), col(three, "HODN2", 9502, 142, 2),
                                                           col(three, "HODN3", 9502, 142, 2)};
        // Both columns are 0, but they have different choosers, 87 for the colour and 52 for the
        // position.
        QTest::newRow("colour and position 87")
            << 100095020 << QStringList{"farba (výber) : =nevybrané", "poloha kovania (výber) : =nevybrané"}
            << QStringList{col(one, "HODN1", 9507, 87, 2), col(one, "HODN2", 9507, 52, 2)};
        QTest::newRow("statics 141") << 100095021 << QStringList{"tabuľka (výber) : =nevybrané", "hodnota : =9"}
                                     << QStringList{col(one, "HODN1", 9508, 141, 2), col(one, "HODN2", 9508, 0, 2)};
        // Value identifier 2 is a row of HODN_040. Its seven columns come out one per row, with an
        // input kind matching the column.
        QTest::newRow("stock card")
            << 100095027
            << QStringList{"číslo karty : =100101", "materiálové číslo : =P70-101", "názov : =Profil rámový P70 biely",
                           "jednotková cena : =4.85", "merná jednotka : =m", "dodávateľ : =1", "skupina artiklov : =10"}
            << QStringList{col("HODN_040", "KARTA", 2, 0, 2), col("HODN_040", "MATER_C", 2, 0, 3),
                           col("HODN_040", "NAZOV", 2, 0, 3), col("HODN_040", "JEDN_CENA", 2, 0, 4),
                           col("HODN_040", "M_J", 2, 0, 3), col("HODN_040", "DODAVATEL", 2, 0, 2),
                           col("HODN_040", "ART_SKUP", 2, 0, 2)};
        // Reads the same value row as the type 76 case. Here the second column is a plain number,
        // so 0 is shown as 0 and not as a card not chosen.
        QTest::newRow("card column 139")
            << 100095028 << QStringList{"artikel (výber) : =" + kCardText, "- : =0", "Ix : =24", "- : =26"}
            << QStringList{card("HODN_032", "HODN1", 9501, kCard), col("HODN_032", "HODN2", 9501, 0, 2),
                           col("HODN_032", "HODN3", 9501, 0, 4), col("HODN_032", "HODN4", 9501, 0, 4)};
        // Value row 9505 again, now with both columns as references: 7 is no parameter and is
        // unsuitable, while 100095002 shows its number. The record stays on HODN2, unlike the type
        // 83 case.
        QTest::newRow("references 80, the second one a number")
            << 100095029
            << QStringList{"farba 1 (výber) : =nevhodná hodnota (7)", "farba 4 (výber) :  : =7"}
            << QStringList{col(one, "HODN1", 9505, 80, 2), col(one, "HODN2", 9505, 80, 2)};
        // The type name "Odkaz: hodnota / číslo" supplies the captions: the parts after the colon,
        // divided by the slash. The first row edits the referenced parameter, the second its own
        // column.
        QTest::newRow("500000 keeps the nested record")
            << 100095030 << QStringList{"hodnota (výber) :  : =7", "číslo : =2"}
            << QStringList{a(100095002, 0), col(one, "HODN2", 9510, 0, 2)};
        // The type name "Dvojica" has no colon and no parts, so the rows get numbered captions.
        QTest::newRow("type name without captions") << 100095024 << QStringList{"Hodnota 1 : =1", "Hodnota 2 : =2"}
                                                    << QStringList{col(one, "HODN1", 9509, 0, 2), col(one, "HODN2", 9509, 0, 2)};
    }
    void rowsAndEditRecordsOfAParameter() {
        QFETCH(int, node);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, records);
        BrowserBed bed;
        addTestNodes(bed);
        bed.browser->Inicializuj_L_Zoznam();
        // Goes through the tree and not straight to the list, so filling the list on selection is
        // covered too.
        selectParameter(bed, node);
        QCOMPARE(rowsOf(bed.browser->P_Zoznam), rows);
        QCOMPARE(recordsOf(bed.browser->P_Zoznam_Updates()), records);
    }

    // A reference that leads back to its own parameter ends in one row saying the value does not
    // resolve, instead of reading on without end.
    void aReferenceToItselfEndsInAnUnsuitableValue() {
        BrowserBed bed;
        addTestNodes(bed);
        bed.browser->Inicializuj_L_Zoznam();
        selectParameter(bed, 100095031);
        const PropertyList* list = bed.browser->P_Zoznam;
        QCOMPARE(list->dataRows(), 1);
        // Just the start of the caption is compared.
        QVERIFY(list->caption(1).startsWith(QStringLiteral("Systém kovania (výber) : ")));
        QCOMPARE(list->value(1), QStringLiteral("nevhodná hodnota (100095031)"));
        // The record still addresses the parameter itself, so another reference can be chosen in
        // place of the circular one.
        QCOMPARE(recordsOf(bed.browser->P_Zoznam_Updates()), QStringList{a(100095031, 48)});
    }

    void theFourDisplayOptions() {
        BrowserBed bed;
        addTestNodes(bed);
        bed.browser->Inicializuj_L_Zoznam();
        selectParameter(bed, 100095001);
        QCOMPARE(rowsOf(bed.browser->P_Zoznam), QStringList{"="});  // value type 0: no rows of its own
        // The rows are compared without selecting the node again, so the switches have to refill
        // the list for the focused node themselves.
        bed.browser->Zobraz_Typ_Parametra(true);
        bed.browser->Zobraz_Adresu_Parametra(true);
        bed.browser->Zobraz_Typ_Hodnoty(true);
        bed.browser->Zobraz_Popis_Hodnoty(true);
        QCOMPARE(rowsOf(bed.browser->P_Zoznam),
                 (QStringList{"Typ parametra : =Zasklievacia tabuľka", "Adresa parametra : =100095001",
                              "Typ hodnoty : =Bez hodnoty", "Popis hodnoty : =Parameter nemá hodnotu"}));
        bed.browser->Zobraz_Adresu_Parametra(false);
        // The options outlive the selection: the next parameter shows its type rows too, without
        // the address that was just switched off.
        bed.select(BrowserBed::childWithId(bed.tree().focusedNode()->parent, 100095002));
        QCOMPARE(rowsOf(bed.browser->P_Zoznam),
                 (QStringList{"Typ parametra : =RAL", "Typ hodnoty : =Číslo", "Popis hodnoty : =Celé číslo uložené v ID_HODN",
                              "RAL : =7"}));
        // The three describing rows take up places in the record list, so the fourth record
        // belongs to row 4, the editable one.
        QCOMPARE(bed.browser->P_Zoznam_Updates().size(), 4);
        QVERIFY(bed.browser->isRedRow(4));
        QVERIFY(!bed.browser->isRedRow(1));
    }

    void databaseAndLanguageRows() {
        BrowserBed bed;
        addTestNodes(bed);
        bed.browser->Inicializuj_L_Zoznam();
        selectParameter(bed, 100095003);  // a system item
        // A label parameter counts as a system item; the drawing test relies on this for the row
        // that must not be red.
        QVERIFY(bed.browser->Systemova_Polozka());
        bed.select(bed.root(0));
        QCOMPARE(rowsOf(bed.browser->P_Zoznam),
                 (QStringList{"Číslo: =1", "Názov: =Ukážkový katalóg okien a dverí",
                              "Popis: =Konštrukčné dáta s profilmi, sklami, kovaním a cenami na vyskúšanie modulu",
                              "Databáza: =BKD_DEMO", "Základný jazyk: =Slovenčina", "Verzia štruktúry: =4"}));
        // The rows of a database describe it and are not editable, so none of the six is red.
        for (int r = 1; r <= 6; ++r) QVERIFY(!bed.browser->isRedRow(r));
        bed.select(bed.child(bed.root(0), 0));
        // The base language has no number of its own to show, and its name comes from the
        // database's row.
        QCOMPARE(rowsOf(bed.browser->P_Zoznam), (QStringList{"Číslo: =", "Jazyk: =Slovenčina"}));
        // Besides number and name, a mutation lists the base tables with the tables that replace
        // them: HODN_001 is read from HODN_001_EN.
        const QStringList english{"Číslo: =1", "Jazyk: =Angličtina", "HODN_001: =HODN_001_EN", "HODN_010: =HODN_010_EN",
                                  "HODN_040: =HODN_040_EN", "TYP_HODN: =TYP_HODN_EN", "TYP_PARAM: =TYP_PARAM_EN"};
        bed.select(bed.child(bed.root(0), 1));
        QCOMPARE(rowsOf(bed.browser->P_Zoznam), english);
        // Slot 52 read again for another database behind the note's back: still this database's row.
        bed.sql(demo::kBdsName, {"INSERT INTO MUTACIE VALUES (2, 1, 'Nemčina', '', '', '', '', '')"});
        // Moving to the database first makes the later selection of the language a real change, so
        // its rows are filled again.
        bed.select(bed.root(0));
        QVERIFY(bed.store->params.Kontrola_BKD(2, 1));
        bed.select(bed.child(bed.root(0), 1));
        QCOMPARE(rowsOf(bed.browser->P_Zoznam), english);
    }

    void failingKontrolaBkdShowsOneEmptyRow() {
        BrowserBed bed;
        bed.sql(demo::kBdsName, {"INSERT INTO BKDS VALUES (7, 'CHYBA', 'x', 'y', 'Slovenčina', 4)"});
        bed.browser->Inicializuj_L_Zoznam();
        bed.select(bed.root(0));
        // The list holds six rows first, so the single empty row below shows that old content is
        // cleared when the check fails.
        QCOMPARE(bed.browser->P_Zoznam->dataRows(), 6);
        // A chain built by hand, outside the model: parameter, language, database 7, model root.
        // The database is found by way of the parent pointers. Parents are declared before their
        // children and so outlive them.
        TreeNode db;
        db.id = 7;
        db.parent = bed.model().root();
        TreeNode lang;
        lang.parent = &db;
        TreeNode param;
        param.parent = &lang;
        param.id = 100000001;
        bed.browser->Napln_P_Zoznam(&param);
        QCOMPARE(rowsOf(bed.browser->P_Zoznam), QStringList{"="});
        // With no records left, nothing from the previously shown node can be edited.
        QVERIFY(bed.browser->P_Zoznam_Updates().isEmpty());
    }

    void grafyCannotBeKeptActiveAndTabsMove() {
        BrowserBed bed;
        QTabWidget* tabs = bed.browser->Zalozky;
        QCOMPARE(tabs->tabText(0), QStringLiteral("Popis parametra"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Grafy"));
        QCOMPARE(bed.browser->DATA->property("tag").toInt(), 1);
        QCOMPARE(bed.browser->GRAFY->property("tag").toInt(), 2);
        // The switch to the second tab is undone at once. The check compares the widget and not
        // the index, because movable tabs can change places.
        tabs->setCurrentIndex(1);
        QCOMPARE(tabs->currentWidget(), bed.browser->DATA);
        QVERIFY(tabs->tabBar()->isMovable());
    }

    void listLayout() {
        BrowserBed bed;
        PropertyList* list = bed.browser->P_Zoznam;
        QCOMPARE(list->objectName(), QStringLiteral("P_Zoznam"));
        QCOMPARE(list->horizontalHeaderItem(0)->text(), QStringLiteral("Parameter"));
        QCOMPARE(list->horizontalHeaderItem(1)->text(), QStringLiteral("Hodnota"));
        // Column widths depend on the size of the viewport, which is settled after showing the
        // widget and processing events.
        bed.browser->show();
        QCoreApplication::processEvents();
        QCOMPARE(list->columnWidth(0), 225);
        // The value column takes the free width, and keeps its 255 pixels where there is less.
        const int free = list->viewport()->width() - 225;
        QVERIFY(free > 255);
        QCOMPARE(list->columnWidth(1), free);
        // Leaves 100 pixels for the value column, less than its minimum, so it must stop at 255
        // and reach beyond the viewport.
        list->horizontalHeader()->resizeSection(0, list->viewport()->width() - 100);
        QCoreApplication::processEvents();
        QCOMPARE(list->columnWidth(1), 255);
        // A list with nothing selected still has one data row.
        QCOMPARE(list->dataRows(), 1);
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // Editable rows are red except in mode 0 and for system items; the rest is black on white, or
    // the palette's text on its background when that is dark.
    void editableRowsDrawnRed_data() {
        // Red needs both an editable value and a mode other than 0; the dark rows repeat the first
        // two cases with other colours.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("node");
        QTest::addColumn<bool>("red");
        QTest::addColumn<bool>("dark");
        QTest::newRow("mode 2") << 2 << 100095002 << true << false;
        QTest::newRow("mode 0") << 0 << 100095002 << false << false;
        QTest::newRow("system item") << 2 << 100095003 << false << false;
        // A dark palette keeps the meaning: the editable value red, the rest the palette's text.
        QTest::newRow("mode 2, dark") << 2 << 100095002 << true << true;
        QTest::newRow("mode 0, dark") << 0 << 100095002 << false << true;
    }
    // Draws the list and judges it by its pixels: red in the value cell as expected, none in the
    // caption cell, the right background and readable text.
    void editableRowsDrawnRed() {
        QFETCH(int, mode);
        QFETCH(int, node);
        QFETCH(bool, red);
        QFETCH(bool, dark);
        BrowserBed bed{AppModeT(mode)};
        QPalette palette = bed.browser->palette();
        if (dark) {
            palette.setColor(QPalette::Base, QColor(32, 32, 32));
            palette.setColor(QPalette::Text, QColor(224, 224, 224));
            // Set on the list itself before it is shown and filled, so the grab below already has
            // these colours.
            bed.browser->P_Zoznam->setPalette(palette);
        }
        addTestNodes(bed);
        bed.browser->show();
        bed.browser->Inicializuj_L_Zoznam();
        selectParameter(bed, node);
        PropertyList* list = bed.browser->P_Zoznam;
        // The viewport is grabbed, not the whole list: visualRect gives viewport coordinates, so
        // its rectangles can be used on the image as they are.
        const QImage image = list->viewport()->grab().toImage();
        // Model rows count from 0 where the list's own data rows count from 1, so model row 0 is
        // the first data row; column 1 holds the value.
        const QRect value = list->visualRect(list->model()->index(0, 1));
        const QRect caption = list->visualRect(list->model()->index(0, 0));
        QCOMPARE(hasRed(image, value), red);
        QVERIFY(!hasRed(image, caption));
        // A pixel near the lower right corner of the cell lies beyond the short value text and
        // shows the plain background.
        QCOMPARE(image.pixelColor(value.right() - 1, value.bottom() - 1), dark ? QColor(32, 32, 32) : QColor(Qt::white));
        // The caption's text dark on the light palette, light on the dark one.
        bool text = false;
        // Both loops end at the first text pixel. Text of 224 on a base of 32 passes the limit of
        // 180, and black on white falls under 60; the background passes neither test.
        for (int y = caption.top(); y <= caption.bottom() && !text; ++y)
            for (int x = caption.left(); x <= caption.right() && !text; ++x)
                text = dark ? image.pixelColor(x, y).lightness() > 180 : image.pixelColor(x, y).lightness() < 60;
        QVERIFY(text);
    }
};

// Provides the application object and main(); selecting nodes and grabbing the viewport need it.
QTEST_MAIN(TstPropertyList)
#include "tst_property_list.moc"
