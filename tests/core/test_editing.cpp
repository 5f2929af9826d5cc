// Editing values of the property list, the chooser's lists and the additions under a parameter,
// on a fresh copy of the demo installation.
#include "db/Databases.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "store/ListChooser.h"
#include "store/ParameterAdding.h"
#include "store/Store.h"
#include "store/ValueEdit.h"
#include "tools/demo/DemoData.h"
#include "tests/support/DemoInstallation.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The expected statements and offsets below build on these three identifiers of the demo data.
// kZlatyDub is the colour expected at index 2 of the colour list, and kZlatyDub + 2 is another
// identifier, which the scripted chooser returns.
constexpr int32_t kFarby = 100000002;       // object 76, the colours
constexpr int32_t kVseobecne = 100000001;   // "Všeobecné dáta"
constexpr int32_t kZlatyDub = 100000178;

// The demo BKD opened in its base language, with the anchors loaded.
struct DemoBkd : ::testing::Test {
    // Declared first on purpose: members are initialised in declaration order, and the four
    // references below bind to parts of this object. db and store refer to the installation's own
    // pointers, so a change it makes to them is seen here too.
    DemoInstallation installation;
    ModuleSettings& settings = installation.settings;
    ScriptedInteraction& ui = installation.ui;
    Databases*& db = installation.db;
    Store*& store = installation.store;

    // A fatal failure here makes the test framework skip the test body, so the tests can use db
    // and store without checking them again. The connection has to be open before the BKD is
    // selected; the second argument 0 picks the base language.
    void SetUp() override {
        ASSERT_TRUE(db->OpenBDS(demo::kBdsName, 2));
        ASSERT_TRUE(store->params.Kontrola_BKD(uint16_t(demo::kDemoBkdId), 0));
    }
    void TearDown() override { installation.close(); }
    // Runs statements on the demo BKD behind the module's back.
    void bkd(const QString& sql) {
        // An empty text means the statement ran. The failure is non-fatal, so a test continues
        // after it, and its later checks may then fail as a consequence.
        const QString error = installation.sql().tryRun({sql});
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
    QVariant scalar(const QString& sql) { return installation.sql().scalar(sql); }
    std::vector<std::vector<QVariant>> rows(const QString& sql) { return installation.sql().rows(sql); }
};

// ---- normalising and binding the typed value ----

TEST(ValueEdit, NormalisesByInputKind) {
    // Kinds 4 and 6 turn the comma into a point and cut after four decimals without rounding:
    // "1,23456" gives "1.2345", where rounding would give "1.2346". Kind 5 ends as "0" or "1",
    // with "2" and an empty text both becoming "0". Malformed input is not refused at this stage:
    // "1,5.25" comes out as "1.5.25".
    const struct {
        const char* typed;
        int kind;
        const char* written;
    } cases[] = {
        {"1,23456", 4, "1.2345"},  {"7", 4, "7"},          {" 2.5 ", 6, "2.5"},     {"3,", 4, "3."},
        {"1,5.25", 4, "1.5.25"},   {"-0,99999", 6, "-0.9999"}, {"2", 5, "0"},        {"1", 5, "1"},
        {"", 5, "0"},              {"O'Brien", 3, "O'Brien"}, {" 12 ", 2, "12"},   {" 5 ", 0, "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueedit::normalizuj(QString::fromUtf8(c.typed), c.kind), QString::fromUtf8(c.written))
            << c.typed << " kind " << c.kind;
}

// The binding is the step that rejects bad input. Kind 3 keeps digits as text, so "12" stays a
// string, while for kind 4 a text without a decimal point is expected as an integer and one with a
// point as a double.
TEST(ValueEdit, BindsTextForKind3AndNumbersOtherwise) {
    EXPECT_EQ(valueedit::parameter("O'Brien", 3), QVariant(QStringLiteral("O'Brien")));
    EXPECT_EQ(valueedit::parameter("12", 3), QVariant(QStringLiteral("12")));
    EXPECT_EQ(valueedit::parameter("7", 4), QVariant(qlonglong(7)));
    EXPECT_EQ(valueedit::parameter("-12", 2), QVariant(qlonglong(-12)));
    EXPECT_EQ(valueedit::parameter("1.2345", 4), QVariant(1.2345));
    EXPECT_EQ(valueedit::parameter(".5", 6), QVariant(0.5));
    // Not a number for a numeric kind: refused before any statement.
    for (const char* bad : {"1.5", "abc", "1e5", "", "1.5.25", "12 3"}) EXPECT_FALSE(valueedit::parameter(bad, 2)) << bad;
    // "1.5.25" is exactly what normalizuj makes of "1,5.25", so such a value passes the first step
    // and is stopped here. "1.2,3" shows that a comma is not accepted at this point; it has to be
    // normalised beforehand.
    for (const char* bad : {"abc", "1e5", "", "1.5.25", "0x10", "1.2,3"}) EXPECT_FALSE(valueedit::parameter(bad, 4)) << bad;
}

TEST(ValueEdit, AsksTheValueAsTheInputKindSays) {
    ScriptedInteraction ui;
    // The answers are consumed in order: a padded value, an empty line, a cancel. The fourth call
    // below uses an unknown kind and must return before it asks, which is why the prompt count
    // stays at 3.
    ui.values = {QStringLiteral(" 12 "), QStringLiteral(""), std::nullopt};
    QString v = QStringLiteral("5");
    // The current value is offered as the initial text and replaced on success. The answer is
    // trimmed but not held to the 1 or 0 that the prompt names: " 12 " comes back as "12" even for
    // kind 5.
    EXPECT_TRUE(valueedit::Zadanie_Hodnoty(ui, "Zadaj novú hodnotu", v, 5));
    EXPECT_EQ(v, "12");
    EXPECT_EQ(ui.prompts[0].lines, (QStringList{QString(), "Zadaj novú hodnotu", "Áno=1, Nie=0"}));
    EXPECT_EQ(ui.prompts[0].initial, "5");
    EXPECT_EQ(ui.prompts[0].selector, 0);
    EXPECT_FALSE(valueedit::Zadanie_Hodnoty(ui, "p", v, 3));  // empty line
    EXPECT_EQ(ui.prompts[1].layout, 2);
    EXPECT_EQ(ui.prompts[1].selector, 100);
    EXPECT_FALSE(valueedit::Zadanie_Hodnoty(ui, "p", v, 4));  // cancelled
    EXPECT_EQ(ui.prompts[2].selector, 1);
    EXPECT_FALSE(valueedit::Zadanie_Hodnoty(ui, "p", v, 7));  // no such kind: nothing asked
    EXPECT_EQ(ui.prompts.size(), 3);
    // The three refused calls, empty, cancelled and unknown kind, have left the caller's value as
    // the first call set it.
    EXPECT_EQ(v, "12");
}

// ---- the chooser's statements ----

TEST(ListChooserKinds, TitlesAndStatementsOnSqlServer) {
    AktTabulkyT t;
    // A table name that differs from the default shows that the statements take it from the
    // current tables instead of a fixed name.
    t.HODN_010 = "HODN_010_M1";
    ObjektyBKDT o;
    // Numbering the anchors 1000 + i makes the object readable in the expected text: 1076 in the
    // colour statement is object 76. The index runs from 1, so slot 0 is not filled here.
    for (int i = 1; i <= ObjektyBKDT::kPocet; ++i) o.param[size_t(i)] = 1000 + i;
    const Dialect d(Engine::SqlServer);
    // The colour list has no filter on ID_TYP_PARAM, unlike the group lists built by g, which
    // accept type 16 alone.
    const QString c = "select b.HODN1 AS NAZOV, a.ID_PARAM AS CISLO, b.HODN2 from PARAM_01 a, HODN_010_M1 b WHERE "
                      "(a.ID_MAJ_PARAM = 1076) and (a.ID_HODN = b.ID_HODN) ORDER BY b.HODN2";
    auto g = [](const char* table, int a) {
        return QStringLiteral("select b.HODN1 AS NAZOV, a.ID_PARAM AS CISLO, b.HODN2 from %1 a, HODN_010_M1 b WHERE "
                              "(a.ID_MAJ_PARAM = %2) and (a.ID_TYP_PARAM = 16) and (a.ID_HODN = b.ID_HODN) ORDER BY b.HODN2")
            .arg(table).arg(a);
    };
    // The extra text goes in directly after the CISLO column. Kind 134 uses it to add a constant
    // HODN2 column. The base form has no ORDER BY; kind 65 appends its own.
    auto l = [](int a, int type, const char* extra = "") {
        return QStringLiteral("select b.HODN AS NAZOV, a.ID_PARAM AS CISLO%1 from PARAM_01 a, HODN_001 b WHERE "
                              "(a.ID_MAJ_PARAM = %2) and (a.ID_TYP_PARAM = %3) and (a.ID_HODN = b.ID_HODN)")
            .arg(QString::fromUtf8(extra)).arg(a).arg(type);
    };
    // Two selects are joined because on SQL Server adding NULL to a string normally gives NULL,
    // which would lose the whole caption of a card without MATER_C. The second branch therefore
    // leaves that column out. KARTA is selected as well so that the joined result can be sorted by
    // it.
    const QString s =
        "select (+'Karta '+ cast(b.KARTA as varchar(12))+ ': '+rtrim(b.NAZOV)+' '+rtrim(b.MATER_C)) AS NAZOV, "
        "a.ID_PARAM AS CISLO, b.KARTA from PARAM_01 a, HODN_040 b WHERE (a.ID_MAJ_PARAM = 1022) and (a.ID_HODN = "
        "b.ID_HODN) and (b.MATER_C is not null) union select (+'Karta '+ cast(b.KARTA as varchar(12))+ ': "
        "'+rtrim(b.NAZOV)) AS NAZOV, a.ID_PARAM AS CISLO, b.KARTA from PARAM_01 a, HODN_040 b WHERE (a.ID_MAJ_PARAM = "
        "1022) and (a.ID_HODN = b.ID_HODN) and (b.MATER_C is null) ORDER BY b.KARTA";
    // The comparison is by exact text, so the two spaces before ORDER BY belong to the expected
    // value.
    const QString z = QString::fromUtf8(
        "select (+'Zaskl. tabuľka č.: '+cast(ID_PARAM as varchar(12))) AS NAZOV, ID_PARAM AS CISLO from PARAM_01 WHERE "
        "(ID_MAJ_PARAM = 1025) and (ID_TYP_PARAM = 20)  ORDER BY ID_PARAM");
    // Some kinds share a list and differ in title alone: 55 and 150 both read object 81, 116 and
    // 130 both read object 77. Kind 142 is the one case that reads PARAM_03. The last four kinds
    // are known but have no statement, which is a different result from an unknown kind.
    const struct {
        int kind;
        const char* title;
        QString statement;
    } cases[] = {
        {38, "farby", c},   {39, "farby", c},   {51, "farby", c},   {56, "farby", c},
        {79, "farby", c},   {80, "farby", c},   {81, "farby", c},   {87, "farby", c},
        {52, "polohy kovania na výrobku", l(1099, 1)},
        {53, "skladovej karty", s},
        {54, "profilového systému", g("PARAM_01", 1026)},
        {55, "typu použitia zasklievacích líšt", l(1081, 1)},
        {150, "typu použitia krídel", l(1081, 1)},
        {65, "typu rezu", l(1082, 1) + " ORDER BY b.HODN"},
        {73, "zasklievacej tabuľky", z},   {74, "zasklievacej tabuľky", z},
        {116, "konštrukčnej réžie", g("PARAM_01", 1077)},
        {130, "réžie na doplnok", g("PARAM_01", 1077)},
        {117, "typu krídla pre generátor názvu", g("PARAM_01", 1095)},
        {126, "réžie na konkávny oblúk", g("PARAM_01", 1078)},
        {134, "tabuľky šlisov", l(1079, 21, ", 1 as HODN2")},
        {141, "tabuľky statiky krídla", l(1080, 21)},
        {142, "výstuže", g("PARAM_03", 1044)},
        {40, "šrafu", QString()},  {48, "systému kovania", QString()},
        {84, "druhu kovania", QString()},  {86, "zadelenia položky do výpisu kovania", QString()},
    };
    for (const auto& k : cases) {
        const std::optional<ChooserKind> got = ListChooser::druh(k.kind, t, o, d);
        ASSERT_TRUE(got) << k.kind;
        EXPECT_EQ(got->title, QString::fromUtf8(k.title)) << k.kind;
        EXPECT_EQ(got->statement, k.statement) << k.kind;
    }
    // 53 + 256 would turn into the valid kind 53 if the number were narrowed to one byte, so it
    // checks that the full value is compared.
    for (int unknown : {0, 2, 53 + 256, 255, 37}) EXPECT_FALSE(ListChooser::druh(unknown, t, o, d)) << unknown;
}

// ---- the chooser on the demo ----

TEST_F(DemoBkd, ChooserListsTheColoursWithTheCurrentOneFocused) {
    db->ADOConnection1.setRecording(true);
    ui.choices = {kZlatyDub + 2};
    // The argument works in both directions: it goes in as the caption of the current value, which
    // decides the focused entry, and comes back as the identifier of the chosen one, written as
    // text.
    QString value = QString::fromUtf8("Zlatý dub");
    ListChooser chooser(store->params);
    ASSERT_TRUE(chooser.Vyber_zo_Zoznamu(value, 38));
    EXPECT_EQ(value, QString::number(kZlatyDub + 2));
    ASSERT_EQ(ui.choosers.size(), 1);
    const ChooserRequest& r = ui.choosers[0];
    EXPECT_EQ(r.caption, "Výber farby");
    ASSERT_EQ(r.entries.size(), 9);
    EXPECT_EQ(r.entries[0].caption, "Biela");
    EXPECT_EQ(r.entries[0].id, 100000003);
    EXPECT_EQ(r.focused, 2);
    EXPECT_EQ(r.entries[2].id, kZlatyDub);
    // The progress window is closed before the chooser opens.
    EXPECT_EQ(ui.log, (QStringList{"progress: Úpravy | Načítavanie dát", "progress hide", "chooser: Výber farby"}));
    ASSERT_FALSE(db->ADOConnection1.recorded().isEmpty());
    // The list query has to be the last statement sent. Comparing only its beginning leaves the
    // ordering clause open.
    EXPECT_TRUE(db->ADOConnection1.recorded().last().sql.startsWith(
        "select b.HODN1 AS NAZOV, a.ID_PARAM AS CISLO, b.HODN2 from PARAM_01 a, HODN_010 b WHERE (a.ID_MAJ_PARAM = " +
        QString::number(kFarby) + ")"));
}

TEST_F(DemoBkd, ChooserFocusesTheLastOfEqualCaptions) {
    // The order value 20 is meant to place the second "Biela" behind the demo's own, which heads
    // the list. With two equal captions the focus must land on the later one, identifier
    // 100099001, and cancelling must leave the value untouched.
    bkd("INSERT INTO HODN_010 VALUES (99001, 'Biela', 20)");
    bkd("INSERT INTO PARAM_01 VALUES (100099001, 100000002, 16, 99001)");
    ListChooser chooser(store->params);
    QString value = "Biela";
    EXPECT_FALSE(chooser.Vyber_zo_Zoznamu(value, 38));  // Storno
    EXPECT_EQ(value, "Biela");
    ASSERT_EQ(ui.choosers.size(), 1);
    const ChooserRequest& r = ui.choosers[0];
    ASSERT_EQ(r.entries.size(), 10);
    EXPECT_EQ(r.entries[r.focused].id, 100099001);
}

TEST_F(DemoBkd, ChooserListsCardsWithAndWithoutMaterialNumber) {
    // The missing material number sends this card through the second branch of the union, and the
    // trailing spaces in the name test the trimming. Card number 5 sorts between 0 and 100101,
    // hence the expected index 1.
    bkd("INSERT INTO HODN_040 VALUES (99001, 5, NULL, 'Bez čísla  ', 0, 'ks', 0, 0)");
    bkd("INSERT INTO PARAM_01 VALUES (100099001, 100000039, 53, 99001)");
    ListChooser chooser(store->params);
    ChooserRequest r;
    // Fills the request without opening the chooser, so the entries and the focus can be checked
    // with no scripted answer.
    ASSERT_TRUE(chooser.Napln_Zoznam(r, QString::fromUtf8("Karta 100101: Profil rámový P70 biely P70-101"), 53));
    EXPECT_EQ(r.caption, "Výber skladovej karty");
    ASSERT_EQ(r.entries.size(), 56);
    EXPECT_EQ(r.entries[0].caption, QString::fromUtf8("Karta 0: Ľuft"));
    EXPECT_EQ(r.entries[1].caption, QString::fromUtf8("Karta 5: Bez čísla"));
    EXPECT_EQ(r.entries[1].id, 100099001);
    // Must hold before the next line uses the focus as an index.
    ASSERT_GE(r.focused, 0);
    EXPECT_EQ(r.entries[r.focused].caption, QString::fromUtf8("Karta 100101: Profil rámový P70 biely P70-101"));
    for (int i = 1; i < r.entries.size(); ++i) EXPECT_NE(r.entries[i].caption, r.entries[0].caption);
}

TEST_F(DemoBkd, ChooserOpensNothingForAnUnknownKindOrAFailedList) {
    ListChooser chooser(store->params);
    QString value = "x";
    EXPECT_FALSE(chooser.Vyber_zo_Zoznamu(value, 2));
    EXPECT_TRUE(ui.choosers.isEmpty());
    EXPECT_FALSE(ui.progressVisible);
    // Makes the list query itself fail. The call then has to return false, close the progress
    // window and keep the value, just as for an unknown kind. Dropping the table affects this test
    // alone, since each test gets its own installation.
    bkd("DROP TABLE HODN_010");
    EXPECT_FALSE(chooser.Vyber_zo_Zoznamu(value, 38));
    EXPECT_TRUE(ui.choosers.isEmpty());
    EXPECT_FALSE(ui.progressVisible);
    EXPECT_EQ(value, "x");
}

TEST_F(DemoBkd, ChooserWithoutStatementOpensEmptyAndAnIdentifierOf0IsNoChoice) {
    ListChooser chooser(store->params);
    QString value = "x";
    // The first answer is a cancel, the second a choice with identifier 0. Kind 40 has a title but
    // no statement, so its chooser does open, with no entries; kind 38 shows that 0 is treated
    // like a cancel and is not written to value.
    ui.choices = {std::nullopt, 0};
    EXPECT_FALSE(chooser.Vyber_zo_Zoznamu(value, 40));
    ASSERT_EQ(ui.choosers.size(), 1);
    EXPECT_EQ(ui.choosers[0].caption, QString::fromUtf8("Výber šrafu"));
    EXPECT_TRUE(ui.choosers[0].entries.isEmpty());
    EXPECT_FALSE(chooser.Vyber_zo_Zoznamu(value, 38));
    EXPECT_EQ(value, "x");
}

// ---- writing a value ----

TEST_F(DemoBkd, UpdateBindsTheValueAndKeepsApostrophes) {
    bkd("INSERT INTO HODN_001 VALUES (99001, 'stará')");
    db->ADOConnection1.setRecording(true);
    // The value travels as a parameter between the two halves of the statement. Pasted into the
    // text, its apostrophe would end the string literal; bound, it is stored character for
    // character, as the read-back confirms.
    valueedit::Zapis(*db, "update HODN_001 set HODN = ", " where ID_HODN = 99001", QStringLiteral("O'Brien; DROP TABLE HODN_001 --"));
    const SentStatement& sent = db->ADOConnection1.recorded().last();
    EXPECT_EQ(sent.sql, "update HODN_001 set HODN = ? where ID_HODN = 99001");
    EXPECT_EQ(sent.params, QVariantList{"O'Brien; DROP TABLE HODN_001 --"});
    EXPECT_EQ(scalar("SELECT HODN FROM HODN_001 WHERE ID_HODN = 99001").toString(), "O'Brien; DROP TABLE HODN_001 --");
    // A failed write is reported by an exception, not by a return value, so callers have to be
    // ready to catch DbError.
    EXPECT_THROW(valueedit::Zapis(*db, "update NIEJE set HODN = ", " where ID_HODN = 1", 1), DbError);
}

// ---- additions ----

TEST_F(DemoBkd, AddingType16TwiceGivesTheNextOrderEachTime) {
    // The highest order among the type 16 entries before the additions. If it were 9, the two new
    // rows would have to carry 10 and 11, which means the second call must already see the row
    // written by the first.
    const QVariant before = scalar("SELECT MAX(b.HODN2) FROM PARAM_01 a, HODN_010 b WHERE a.ID_MAJ_PARAM = 100000002 "
                                   "AND a.ID_TYP_PARAM = 16 AND a.ID_HODN = b.ID_HODN");
    ParameterAdding adding(store->writers);
    ASSERT_TRUE(adding.Pridaj_Parameter(kFarby, "16"));
    ASSERT_TRUE(adding.Pridaj_Parameter(kFarby, "16"));
    const auto added = rows("SELECT b.HODN1, b.HODN2 FROM PARAM_01 a, HODN_010 b WHERE a.ID_MAJ_PARAM = 100000002 AND "
                            "a.ID_HODN = b.ID_HODN AND b.HODN1 = 'Pridaná položka' ORDER BY b.HODN2");
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0][1].toInt(), before.toInt() + 1);
    EXPECT_EQ(added[1][1].toInt(), before.toInt() + 2);
}

TEST_F(DemoBkd, AddingAParameterWritesTheValueRowOfItsType) {
    ParameterAdding adding(store->writers);
    const struct {
        const char* type;
        const char* valueRow;  // select of the new node's value row by its ID_HODN, or "" for none
        int columns;
    } cases[] = {
        {"68", "", 0},          {"134", "", 0},
        {"30", "SELECT HODN FROM HODN_002 WHERE ID_HODN = ", 1},
        {"22", "SELECT HODN1 FROM HODN_010 WHERE ID_HODN = ", 1},
        {"144", "SELECT HODN1, HODN2 FROM HODN_012 WHERE ID_HODN = ", 2},
        {"128", "SELECT HODN1, HODN2, HODN3 FROM HODN_020 WHERE ID_HODN = ", 3},
        {"115", "SELECT HODN1, HODN2, HODN3, HODN4 FROM HODN_031 WHERE ID_HODN = ", 4},
    };
    // The newest node is found by the highest ID_PARAM for its parent and type, so the check
    // relies on new identifiers being larger than existing ones. Types without a value row must
    // carry ID_HODN 0.
    for (const auto& c : cases) {
        ASSERT_TRUE(adding.Pridaj_Parameter(kVseobecne, c.type)) << c.type;
        const auto node = rows(QStringLiteral("SELECT ID_HODN FROM PARAM_01 WHERE ID_MAJ_PARAM = %1 AND ID_TYP_PARAM = %2 "
                                              "ORDER BY ID_PARAM DESC LIMIT 1").arg(kVseobecne).arg(c.type));
        ASSERT_EQ(node.size(), 1u) << c.type;
        const int h = node[0][0].toInt();
        if (c.columns == 0) {
            EXPECT_EQ(h, 0) << c.type;
            continue;
        }
        const auto value = rows(QString::fromUtf8(c.valueRow) + QString::number(h));
        ASSERT_EQ(value.size(), 1u) << c.type;
        // Wrapped in QByteArray because == on two char pointers would compare addresses, not text.
        // Type 22 starts with a caption, while the other types with a value row start with zeros.
        if (QByteArray(c.type) == "22") {
            EXPECT_EQ(value[0][0].toString(), QString::fromUtf8("Pridaná skupina"));
        } else {
            for (int k = 0; k < c.columns; ++k) EXPECT_EQ(value[0][size_t(k)].toDouble(), 0.0) << c.type;
        }
    }
    // Taken after the successful additions, so that the two refused calls can be shown to write no
    // node. " 16" is refused although "16" is a valid type: the text must match exactly and is not
    // trimmed.
    const QVariant count = scalar("SELECT COUNT(*) FROM PARAM_01");
    EXPECT_FALSE(adding.Pridaj_Parameter(kVseobecne, "38"));
    EXPECT_FALSE(adding.Pridaj_Parameter(kVseobecne, " 16"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PARAM_01"), count);
}

TEST_F(DemoBkd, ArticleSkeletonsByKindAndMarker) {
    // A is the identifier of the skeleton's top node. For kind 2 with marker 125 the expected
    // nodes are A+1 of type 64, A+2 of type 125 and A+3 of type 80. Kind 0 adds no node of type
    // 79, 80 or 81.
    const struct {
        int kind, marker;
        std::vector<std::pair<int, int>> children;  // (identifier offset from A, type) under the skeleton
    } cases[] = {
        {1, 0, {{1, 64}, {2, 79}}},
        {2, 125, {{1, 64}, {2, 125}, {3, 80}}},
        {3, 0, {{1, 64}, {2, 81}}},
        {0, 125, {{1, 64}, {2, 125}}},
    };
    ParameterAdding adding(store->writers);
    for (const auto& c : cases) {
        ASSERT_TRUE(adding.Pridaj_Prof_Kostru(kVseobecne, c.kind, c.marker)) << c.kind;
        // Earlier rounds leave nodes with the same caption under the same parent, so the highest
        // identifier picks the skeleton just added.
        const int a = scalar(QStringLiteral("SELECT MAX(a.ID_PARAM) FROM PARAM_01 a, HODN_010 b WHERE a.ID_MAJ_PARAM = %1 "
                                            "AND a.ID_HODN = b.ID_HODN AND b.HODN1 = 'Pridaná nová položka'")
                                 .arg(kVseobecne))
                          .toInt();
        // Takes every node numbered above A, which works because the skeleton is the latest
        // addition. Sorting by identifier lines the rows up with the expected children by index.
        const auto nodes = rows(QStringLiteral("SELECT ID_PARAM - %1, ID_TYP_PARAM, ID_MAJ_PARAM, ID_HODN FROM PARAM_01 "
                                               "WHERE ID_PARAM > %1 ORDER BY ID_PARAM").arg(a));
        ASSERT_EQ(nodes.size(), c.children.size()) << c.kind;
        // Set when the type 64 node is met and used for a later node of type 80 or 81, so it
        // depends on the rows coming in identifier order.
        int cardHodn = 0;
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(nodes[i][0].toInt(), c.children[i].first) << c.kind;
            EXPECT_EQ(nodes[i][1].toInt(), c.children[i].second) << c.kind;
            const int owner = nodes[i][2].toInt();
            // The type 125 node hangs under the type 64 node at A+1, not under A, and has no value
            // row.
            if (c.children[i].second == 125) {
                EXPECT_EQ(owner, a + 1);
                EXPECT_EQ(nodes[i][3].toInt(), 0);
            } else {
                EXPECT_EQ(owner, a) << c.kind;
            }
            if (c.children[i].second == 64) {
                cardHodn = nodes[i][3].toInt();
                const auto card = rows(QStringLiteral("SELECT HODN1, HODN2 FROM HODN_011 WHERE ID_HODN = %1").arg(cardHodn));
                ASSERT_EQ(card.size(), 1u);
                EXPECT_EQ(card[0][0].toInt(), 0);
                // The marker is stored in the second value of the type 64 node, and is 0 when no
                // marker was given.
                EXPECT_EQ(card[0][1].toInt(), c.marker);
            }
            if (c.children[i].second == 80 || c.children[i].second == 81) {
                // Types 80 and 81 must take the value identifier directly after that of the type
                // 64 node; the type 125 node in between uses none up.
                EXPECT_EQ(nodes[i][3].toInt(), cardHodn + 1);
            }
            if (c.children[i].second == 79) {
                // Adding the four columns in SQL also catches a missing value: one NULL makes the
                // whole sum NULL, which does not equal 0.
                const QVariant sum = scalar(QStringLiteral("SELECT HODN1 + HODN2 + HODN3 + HODN4 FROM HODN_030 WHERE ID_HODN = %1")
                                                .arg(nodes[i][3].toInt()));
                EXPECT_EQ(sum, QVariant(qlonglong(0)));
            }
        }
    }
}

}  // namespace
