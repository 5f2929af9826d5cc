/*
 * Describes the tables of four kinds of database as TableDef values and renders them as SQL for
 * SQLite or for SQL Server. Small builders for columns and tables feed the table lists, and both
 * renderers read the same definitions, so a change to a column reaches both. On the SQLite side
 * the create functions run the statements on the given connection, and finish() then adds the
 * extras and the version number. On the SQL Server side only a script is returned. Tables are
 * created plainly, so a table that already exists makes the statement fail.
 */
#include "store/schema/Schema.h"

#include "db/DbError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace schema {

namespace {

// A column accepts NULL unless told otherwise; the length stays 0 because only text uses it.
Column col(const QString& name, ColType type, bool notNull = false) {
    return Column{name, type, 0, notNull, {}};
}
Column text(const QString& name, int length, bool notNull = false) {
    return Column{name, ColType::Text, length, notNull, {}};
}
// Makes the column required and nothing more. Uniqueness comes only from the primaryKey list given
// to table(), so several tables below use key() for a number that may repeat.
Column key(const QString& name, ColType type = ColType::Int) { return col(name, type, true); }

// Without the last two arguments the table has neither a primary key nor an index. A TableDef is
// filled with no foreign keys either, so the database does not check that an ID_HODN or an
// ID_PARAM refers to an existing row; that rests with the code that writes the rows.
TableDef table(const QString& name, std::vector<Column> columns, QStringList primaryKey = {},
               std::vector<Index> indexes = {}) {
    return TableDef{name, std::move(columns), std::move(primaryKey), std::move(indexes)};
}

// A value table: ID_HODN and then the value fields, nothing else (readers count the columns).
TableDef valueTable(const QString& name, std::vector<Column> fields) {
    // ID_HODN comes first and is the whole primary key. As a single Int column it becomes the
    // rowid in SQLite, which makes the highest-number lookup of the writers cheap.
    std::vector<Column> columns{key(QStringLiteral("ID_HODN"))};
    columns.insert(columns.end(), fields.begin(), fields.end());
    return table(name, std::move(columns), {QStringLiteral("ID_HODN")});
}

TableDef labelTable(const QString& name) {
    return valueTable(name, {text(QStringLiteral("HODN"), 255)});
}
// HODN1 holds the label and HODN2 its order among the labels of one owner, the number that
// Zist_Porad_Hodn010 takes the maximum of.
TableDef orderedLabelTable(const QString& name) {
    return valueTable(name, {text(QStringLiteral("HODN1"), 255), col(QStringLiteral("HODN2"), ColType::Int)});
}
// The column names must match the list in Napln_Parameter_HODN_040, which names each of them in
// its INSERT. KARTA is a BigInt because the writer passes it as a 64-bit number.
TableDef cardTable(const QString& name) {
    return valueTable(name, {col(QStringLiteral("KARTA"), ColType::BigInt), text(QStringLiteral("MATER_C"), 50),
                             text(QStringLiteral("NAZOV"), 255), col(QStringLiteral("JEDN_CENA"), ColType::Dec4),
                             text(QStringLiteral("M_J"), 10), col(QStringLiteral("DODAVATEL"), ColType::Int),
                             col(QStringLiteral("ART_SKUP"), ColType::Int)});
}
TableDef valueTypeTable(const QString& name) {
    return table(name,
                 {key(QStringLiteral("ID_TYP_HODN")), text(QStringLiteral("ZDROJ"), 30),
                  text(QStringLiteral("NAZOV_HODNOTY"), 50), text(QStringLiteral("POPIS_HODNOTY"), 255)},
                 {QStringLiteral("ID_TYP_HODN")});
}
TableDef paramTypeTable(const QString& name) {
    // The column is required, so the default lets an INSERT that does not name SYST succeed with
    // 0.
    Column syst = col(QStringLiteral("SYST"), ColType::Bit, true);
    syst.defaultValue = QStringLiteral("0");
    // As a TinyInt, ID_TYP_HODN is limited to 0 to 255 on SQL Server. SQLite takes the declared
    // type as a preference only and checks no range.
    return table(name,
                 {key(QStringLiteral("ID_TYP_PARAM")), text(QStringLiteral("NAZOV_PARAMETRA"), 255),
                  key(QStringLiteral("ID_TYP_HODN"), ColType::TinyInt), syst},
                 {QStringLiteral("ID_TYP_PARAM")});
}

// All columns made here share one type and accept NULL; a required column or one with a length has
// to come from key() or text().
std::vector<Column> cols(ColType type, const QStringList& names) {
    std::vector<Column> out;
    for (const QString& n : names) out.push_back(col(n, type));
    return out;
}
// Joins column lists so that a table of mixed types can be written as one sum. The operands' order
// is the order of the columns in the table.
std::vector<Column> operator+(std::vector<Column> a, const std::vector<Column>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Wraps a single column as a list, since the sum above joins only lists.
std::vector<Column> one(Column c) { return {std::move(c)}; }

// SQLite derives an affinity from these names and enforces neither the length of NVARCHAR(100) nor
// the scale of DECIMAL(18,4). INTEGER is the exception that must be spelled out: only a column
// declared as INTEGER PRIMARY KEY becomes the rowid, and INT would not.
QString sqliteType(const Column& c) {
    switch (c.type) {
    case ColType::Int: return QStringLiteral("INTEGER");
    case ColType::SmallInt: return QStringLiteral("SMALLINT");
    case ColType::TinyInt: return QStringLiteral("TINYINT");
    case ColType::BigInt: return QStringLiteral("BIGINT");
    case ColType::Bit: return QStringLiteral("BIT");
    case ColType::Dec4: return QStringLiteral("DECIMAL(18,4)");
    case ColType::Dec2: return QStringLiteral("DECIMAL(18,2)");
    case ColType::Text: return QStringLiteral("NVARCHAR(%1)").arg(c.length);
    }
    return {};
}

// SQL Server enforces what is declared here: decimal(18,4) leaves 14 digits before the point, and
// a text longer than its nvarchar length is refused or cut, depending on the session settings.
QString tsqlType(const Column& c) {
    switch (c.type) {
    case ColType::Int: return QStringLiteral("int");
    case ColType::SmallInt: return QStringLiteral("smallint");
    case ColType::TinyInt: return QStringLiteral("tinyint");
    case ColType::BigInt: return QStringLiteral("bigint");
    case ColType::Bit: return QStringLiteral("bit");
    case ColType::Dec4: return QStringLiteral("decimal(18,4)");
    case ColType::Dec2: return QStringLiteral("decimal(18,2)");
    case ColType::Text: return QStringLiteral("nvarchar(%1)").arg(c.length);
    }
    return {};
}

// Constraint names of a parameter table use its number only (PK_P01): the tree lists every
// object whose name begins with PARAM as a parameter table.
QString shortName(const QString& tableName) {
    // PARAM_01 gives P01. TYP_PARAM does not begin with the prefix and stays whole, as do the
    // value tables.
    if (tableName.startsWith(QStringLiteral("PARAM_"))) return QStringLiteral("P") + tableName.mid(6);
    return tableName;
}

// The failed statement is appended in brackets, because the driver's text alone may not tell which
// of the many statements stopped the creation.
void exec(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) throw DbError(q.lastError().text() + QStringLiteral(" [") + sql + QStringLiteral("]"));
}

// Runs after all tables are created, so a creation that fails earlier never reaches the version
// number; user_version is 0 in a new SQLite file.
void finish(QSqlDatabase& db, DbKind kind) {
    for (const QString& s : sqliteExtras(kind)) exec(db, s);
    exec(db, QStringLiteral("PRAGMA user_version = %1").arg(structureVersion(kind)));
    // SQLite refuses to switch to WAL inside a transaction, so the create functions that end here
    // must not be called within one. The mode is stored in the database file and holds for later
    // connections.
    exec(db, QStringLiteral("PRAGMA journal_mode=WAL"));
}

}  // namespace

// Compares names case-sensitively and gives -1 for an unknown one, which callers must test before
// they index columns with it.
int TableDef::columnIndex(const QString& column) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == column) return int(i);
    return -1;
}

QStringList TableDef::columnNames() const {
    QStringList out;
    for (const Column& c : columns) out << c.name;
    return out;
}

// The same number goes into user_version on SQLite and into the procedure rx_popis_BD on SQL
// Server, so both backends report one version for the same definitions.
int structureVersion(DbKind kind) {
    switch (kind) {
    case DbKind::Bds: return kBdsVersion;
    case DbKind::Bkd: return kBkdVersion;
    case DbKind::Prevody: return kPrevodyVersion;
    case DbKind::Small: return kSmallVersion;
    }
    return 0;
}

// MUTACIE is keyed by both identifiers together, so an ID_MUTACIA of 1 may occur once under every
// ID_BKD. Neither table declares a link to the other.
std::vector<TableDef> bdsTables() {
    return {
        table(QStringLiteral("BKDS"),
              {key(QStringLiteral("ID_BKD"), ColType::SmallInt), text(QStringLiteral("DATABAZA"), 128, true),
               text(QStringLiteral("NAZOV"), 100), text(QStringLiteral("POPIS"), 255),
               text(QStringLiteral("JAZYK_NAZOV"), 50), col(QStringLiteral("STRUKTURA"), ColType::Int)},
              {QStringLiteral("ID_BKD")}),
        table(QStringLiteral("MUTACIE"),
              {key(QStringLiteral("ID_BKD"), ColType::SmallInt), key(QStringLiteral("ID_MUTACIA"), ColType::SmallInt),
               text(QStringLiteral("JAZYK_NAZOV"), 50), text(QStringLiteral("HODN_001"), 30),
               text(QStringLiteral("HODN_010"), 30), text(QStringLiteral("HODN_040"), 30),
               text(QStringLiteral("TYP_HODN"), 30), text(QStringLiteral("TYP_PARAM"), 30)},
              {QStringLiteral("ID_BKD"), QStringLiteral("ID_MUTACIA")}),
    };
}

TableDef paramTable(int number) {
    // Padded to two digits: 1 gives PARAM_01 with the indexes IX_P01_MAJ and IX_P01_HODN. The
    // number has to be part of the index names because SQLite keeps them unique across the whole
    // database, not per table.
    const QString nn = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    const QString name = QStringLiteral("PARAM_") + nn;
    // The tree reads children by owner (and often by owner and type): one index serves both.
    // Deleting a value row first asks whether another node still names it: by ID_HODN.
    return table(name,
                 {key(QStringLiteral("ID_PARAM")), key(QStringLiteral("ID_MAJ_PARAM")),
                  key(QStringLiteral("ID_TYP_PARAM")), key(QStringLiteral("ID_HODN"))},
                 {QStringLiteral("ID_PARAM")},
                 {Index{QStringLiteral("IX_P%1_MAJ").arg(nn),
                        {QStringLiteral("ID_MAJ_PARAM"), QStringLiteral("ID_TYP_PARAM")}},
                  Index{QStringLiteral("IX_P%1_HODN").arg(nn), {QStringLiteral("ID_HODN")}}});
}

// Gives the parameter tables 1 to paramTables followed by the type, value and anchor tables. The
// label, card and type tables here have no suffix; those of a further language come from
// mutationTables().
std::vector<TableDef> bkdTables(int paramTables) {
    std::vector<TableDef> out;
    for (int t = 1; t <= paramTables; ++t) out.push_back(paramTable(t));
    out.push_back(paramTypeTable(QStringLiteral("TYP_PARAM")));
    out.push_back(valueTypeTable(QStringLiteral("TYP_HODN")));
    const ColType I = ColType::Int, D = ColType::Dec4;
    const QString H = QStringLiteral("HODN"), H1 = QStringLiteral("HODN1"), H2 = QStringLiteral("HODN2"),
                  H3 = QStringLiteral("HODN3"), H4 = QStringLiteral("HODN4");
    out.push_back(labelTable(QStringLiteral("HODN_001")));
    out.push_back(valueTable(QStringLiteral("HODN_002"), one(col(H, D))));
    // The only value table with two decimals; its writer formats the number with r2 to match.
    out.push_back(valueTable(QStringLiteral("HODN_004"), one(col(H, ColType::Dec2))));
    out.push_back(orderedLabelTable(QStringLiteral("HODN_010")));
    out.push_back(valueTable(QStringLiteral("HODN_011"), cols(I, {H1, H2})));
    out.push_back(valueTable(QStringLiteral("HODN_012"), cols(D, {H1, H2})));
    // The sum keeps the whole number before the decimal, matching the integer and r4 calls of
    // Napln_Parameter_HODN_013.
    out.push_back(valueTable(QStringLiteral("HODN_013"), one(col(H1, I)) + one(col(H2, D))));
    out.push_back(valueTable(QStringLiteral("HODN_020"), cols(D, {H1, H2, H3})));
    out.push_back(valueTable(QStringLiteral("HODN_021"), cols(I, {H1, H2, H3})));
    out.push_back(valueTable(QStringLiteral("HODN_030"), cols(I, {H1, H2, H3, H4})));
    out.push_back(valueTable(QStringLiteral("HODN_031"), cols(D, {H1, H2, H3, H4})));
    // Two whole numbers and then two decimals, in the order in which Napln_Parameter_HODN_032
    // supplies them.
    out.push_back(valueTable(QStringLiteral("HODN_032"), cols(I, {H1, H2}) + cols(D, {H3, H4})));
    out.push_back(cardTable(QStringLiteral("HODN_040")));
    // PARAM accepts NULL, which stands for an anchor without a node: RX_TRUNC sets it so, and
    // insertNode fills it when a node is written for the object.
    out.push_back(table(QStringLiteral("OBJEKTY"), {key(QStringLiteral("ID_PARAM")), col(QStringLiteral("PARAM"), I)},
                        {QStringLiteral("ID_PARAM")}));
    return out;
}

// The suffix is appended as it stands, so "_2" gives HODN_001_2. The order of the names matters,
// since mutationTables() picks them by position.
QStringList mutationTableNames(const QString& suffix) {
    return {QStringLiteral("HODN_001") + suffix, QStringLiteral("HODN_010") + suffix,
            QStringLiteral("HODN_040") + suffix, QStringLiteral("TYP_HODN") + suffix,
            QStringLiteral("TYP_PARAM") + suffix};
}

// Uses the same builders as the unsuffixed tables, so a language's copy cannot differ from them in
// its columns. A name added or moved in mutationTableNames() must be matched here.
std::vector<TableDef> mutationTables(const QString& suffix) {
    const QStringList n = mutationTableNames(suffix);
    return {labelTable(n[0]), orderedLabelTable(n[1]), cardTable(n[2]), valueTypeTable(n[3]), paramTypeTable(n[4])};
}

std::vector<TableDef> prevodyTables() {
    const ColType I = ColType::Int, D = ColType::Dec4, B = ColType::BigInt;
    // Shortcut for an index over one column, which is the only sort these tables use.
    auto ix = [](const QString& name, const QString& column) { return Index{name, {column}}; };
    const QString N = QStringLiteral("NAZOV");
    std::vector<TableDef> out;
    // C_FARBY is a real primary key here, so a colour number occurs once; in several tables below
    // the leading number may repeat.
    out.push_back(table(QStringLiteral("SYS_FARB"),
                        one(key(QStringLiteral("C_FARBY"))) + one(text(N, 100)) +
                            cols(I, {QStringLiteral("RED"), QStringLiteral("GREEN"), QStringLiteral("BLUE"),
                                     QStringLiteral("RAL"), QStringLiteral("ID_PARAM")}),
                        {QStringLiteral("C_FARBY")}));
    out.push_back(table(QStringLiteral("MRIEZKY"),
                        one(key(QStringLiteral("C_MRIEZKY"))) + one(text(N, 100)) +
                            cols(D, {QStringLiteral("SIRKA"), QStringLiteral("HRUBKA"), QStringLiteral("MIN_MEDZ"),
                                     QStringLiteral("MAX_MEDZ"), QStringLiteral("CENA_BM"), QStringLiteral("CENA_KRS"),
                                     QStringLiteral("CENA_KRA")}) +
                            cols(I, {QStringLiteral("C_FARBY1"), QStringLiteral("C_FARBY2")}),
                        {QStringLiteral("C_MRIEZKY")}));
    // C_SKUPINY is neither required nor unique: several rows can belong to one group, and the
    // index serves to find them together.
    out.push_back(table(QStringLiteral("SKL_VYPL"),
                        one(col(QStringLiteral("C_SKUPINY"), I)) + one(text(N, 100)) +
                            cols(D, {QStringLiteral("HRUBKA"), QStringLiteral("MEDZERA"), QStringLiteral("CENA"),
                                     QStringLiteral("MINIM_CENA"), QStringLiteral("MAX_PLOCHA"),
                                     QStringLiteral("MIN_SIRKA"), QStringLiteral("MAX_SIRKA"),
                                     QStringLiteral("MIN_VYSKA"), QStringLiteral("MAX_VYSKA")}) +
                            cols(I, {QStringLiteral("C_SRAFU"), QStringLiteral("ID_REZIA"), QStringLiteral("PORADIE"),
                                     QStringLiteral("C_FARBY1"), QStringLiteral("C_FARBY2")}) +
                            one(col(QStringLiteral("ARTIKEL"), B)),
                        {}, {ix(QStringLiteral("IX_SKL_VYPL_SKUP"), QStringLiteral("C_SKUPINY"))}));
    // IX is an ordinary decimal column of this table and has no connection with the helper ix
    // above.
    out.push_back(table(QStringLiteral("VYSTUZE"),
                        one(key(QStringLiteral("C_VYSTUZ"))) + one(text(N, 100)) + one(col(QStringLiteral("IX"), D)) +
                            one(col(QStringLiteral("ARTIKEL"), B)) + one(col(QStringLiteral("ID_PARAM"), I)),
                        {QStringLiteral("C_VYSTUZ")}));
    // C_TABULKY is required but may repeat, so one number can cover several rows, each with its
    // own HRUB_MIN and HRUB_MAX.
    out.push_back(table(QStringLiteral("ZASK_TES"),
                        one(key(QStringLiteral("C_TABULKY"))) +
                            cols(D, {QStringLiteral("HRUB_MIN"), QStringLiteral("HRUB_MAX")}) +
                            cols(B, {QStringLiteral("TESN_PROF"), QStringLiteral("TESN_LISTY")}) +
                            one(col(QStringLiteral("ID_PARAMETER"), I)),
                        {}, {ix(QStringLiteral("IX_ZASK_TES_TAB"), QStringLiteral("C_TABULKY"))}));
    // The list changes type several times because cols() takes one type per call; the pieces are
    // split so that the columns keep this order. C_POPISU may repeat and is therefore indexed, not
    // made a primary key.
    out.push_back(table(
        QStringLiteral("SYS_PRO2"),
        one(key(QStringLiteral("C_POPISU"))) + cols(I, {QStringLiteral("C_SKUPINY"), QStringLiteral("C_SYSTEMU")}) +
            one(text(N, 100)) + cols(I, {QStringLiteral("DL_TYCE"), QStringLiteral("TYP_ZASK")}) +
            cols(D, {QStringLiteral("MIN_ZASK_RAM"), QStringLiteral("MAX_ZASK_RAM"), QStringLiteral("MIN_ZASK_KRI"),
                     QStringLiteral("MAX_ZASK_KRI"), QStringLiteral("VYSKA1"), QStringLiteral("VYSKA2"),
                     QStringLiteral("VYSKA3"), QStringLiteral("VYSKA4")}) +
            cols(I, {QStringLiteral("SKR_VYST1"), QStringLiteral("SKR_VYST2"), QStringLiteral("MIN_DL_V_V"),
                     QStringLiteral("MIN_DL_V_Z"), QStringLiteral("SKR_VLAST"), QStringLiteral("SKR_SUSED"),
                     QStringLiteral("POC_KONC1"), QStringLiteral("POC_KONC2"), QStringLiteral("POC_KONC3"),
                     QStringLiteral("POC_KONC4"), QStringLiteral("POC_KONC5"), QStringLiteral("POC_KONC6"),
                     QStringLiteral("TYP_REZU"), QStringLiteral("ID_REZIA_KONSTR"), QStringLiteral("ID_REZIA_DOPL"),
                     QStringLiteral("MIN_POLOMER")}) +
            cols(B, {QStringLiteral("DORAZ_TESN"), QStringLiteral("KONCOVKA1"), QStringLiteral("KONCOVKA2"),
                     QStringLiteral("KONCOVKA3"), QStringLiteral("KONCOVKA4"), QStringLiteral("KONCOVKA5"),
                     QStringLiteral("KONCOVKA6"), QStringLiteral("SKRUTKA_V")}) +
            cols(I, {QStringLiteral("RAM_ZASK_TAB"), QStringLiteral("KRI_ZASK_TAB"), QStringLiteral("VYSTUZ1"),
                     QStringLiteral("VYSTUZ2")}) +
            one(text(QStringLiteral("NAZ_VYSTUZ1"), 100)) + one(text(QStringLiteral("NAZ_VYSTUZ2"), 100)) +
            one(col(QStringLiteral("ID_PARAMETER"), I)),
        {}, {ix(QStringLiteral("IX_SYS_PRO2_POPIS"), QStringLiteral("C_POPISU"))}));
    // SYST1 to SYST10 are separate columns that accept NULL, so a row can leave any of them unset.
    out.push_back(table(
        QStringLiteral("SYS_PRO3"),
        one(key(QStringLiteral("C_POPISU"))) + one(text(N, 100)) +
            cols(I, {QStringLiteral("VYSTUZ1"), QStringLiteral("VYST_POUZ1"), QStringLiteral("VYSTUZ2"),
                     QStringLiteral("VYST_POUZ2"), QStringLiteral("KATEGORIA")}) +
            one(col(QStringLiteral("ARTIKEL"), B)) +
            cols(I, {QStringLiteral("C_FARBY1"), QStringLiteral("C_FARBY2"), QStringLiteral("C_FARBY3"),
                     QStringLiteral("C_FARBY4"), QStringLiteral("SYST1"), QStringLiteral("SYST2"),
                     QStringLiteral("SYST3"), QStringLiteral("SYST4"), QStringLiteral("SYST5"),
                     QStringLiteral("SYST6"), QStringLiteral("SYST7"), QStringLiteral("SYST8"),
                     QStringLiteral("SYST9"), QStringLiteral("SYST10")}),
        {}, {ix(QStringLiteral("IX_SYS_PRO3_POPIS"), QStringLiteral("C_POPISU"))}));
    // There is neither a primary key nor an index, so several rows may share a C_POPISU and a
    // search by it reads the whole table.
    out.push_back(table(QStringLiteral("PROFILY_DOPLNKY"),
                        one(key(QStringLiteral("C_POPISU"))) + one(text(N, 100)) +
                            cols(I, {QStringLiteral("PORADIE"), QStringLiteral("MNOZSTVO1"), QStringLiteral("MNOZSTVO2")}) +
                            cols(B, {QStringLiteral("ARTIKEL1"), QStringLiteral("ARTIKEL2")})));
    out.push_back(table(QStringLiteral("DOP_MENU"),
                        one(key(QStringLiteral("SKUPINA"))) + one(text(N, 100)) +
                            cols(I, {QStringLiteral("PORADIE"), QStringLiteral("KATEGORIA"), QStringLiteral("POCET1"),
                                     QStringLiteral("POCET2"), QStringLiteral("POCET3"), QStringLiteral("POCET4"),
                                     QStringLiteral("POCET5")}) +
                            cols(B, {QStringLiteral("ARTIKEL1"), QStringLiteral("ARTIKEL2"), QStringLiteral("ARTIKEL3"),
                                     QStringLiteral("ARTIKEL4"), QStringLiteral("ARTIKEL5")})));
    // The name is the only required column, since these rows have no number of their own; it is
    // not declared unique.
    out.push_back(table(QStringLiteral("POVRCH_UPR"),
                        one(text(N, 100, true)) + one(col(QStringLiteral("PORADIE"), I)) +
                            cols(B, {QStringLiteral("ARTIKEL1"), QStringLiteral("ARTIKEL2"), QStringLiteral("ARTIKEL3"),
                                     QStringLiteral("ARTIKEL4"), QStringLiteral("ARTIKEL5")}) +
                            cols(I, {QStringLiteral("C_FARBY1"), QStringLiteral("C_FARBY4")}) +
                            cols(D, {QStringLiteral("MNOZSTVO1"), QStringLiteral("MNOZSTVO2"), QStringLiteral("MNOZSTVO3"),
                                     QStringLiteral("MNOZSTVO4"), QStringLiteral("MNOZSTVO5")})));
    out.push_back(table(QStringLiteral("DOP_PLOS_TYPY"),
                        one(key(QStringLiteral("C_PODTYP"))) +
                            cols(I, {QStringLiteral("SKUPINA"), QStringLiteral("C_TYP"), QStringLiteral("PORADIE1"),
                                     QStringLiteral("PORADIE2")}) +
                            one(text(N, 100)) + one(col(QStringLiteral("TYP3ROZM"), I)) +
                            one(text(QStringLiteral("FARBA"), 100)) +
                            cols(I, {QStringLiteral("KATEGORIA"), QStringLiteral("ID_RASTER")}),
                        {}, {ix(QStringLiteral("IX_DOP_PLOS_TYPY_PODTYP"), QStringLiteral("C_PODTYP"))}));
    // Both raster tables share one shape. The table's name goes into the index name, giving
    // IX_DOP_PLOS_RASTER and IX_CEN_POZ_RASTER, because two indexes of one SQLite database cannot
    // have the same name.
    for (const QString& name : {QStringLiteral("DOP_PLOS_RASTER"), QStringLiteral("CEN_POZ_RASTER")})
        out.push_back(table(name, one(key(QStringLiteral("ID_RASTER"))) +
                                      cols(D, {QStringLiteral("MIN_SIRKA"), QStringLiteral("MAX_SIRKA"),
                                               QStringLiteral("MIN_VYSKA"), QStringLiteral("MAX_VYSKA"),
                                               QStringLiteral("JEDNCENA"), QStringLiteral("MINCENA")}),
                            {}, {ix(QStringLiteral("IX_") + name, QStringLiteral("ID_RASTER"))}));
    out.push_back(table(QStringLiteral("KRIDLA1"), one(key(QStringLiteral("C_SKUPINY"))) + one(text(N, 100)) +
                                                       one(col(QStringLiteral("PORADIE"), I))));
    // C_KRIDLO is required and indexed, while C_SKUPINY, which also occurs in KRIDLA1, is a plain
    // number that the database does not check against that table.
    out.push_back(table(QStringLiteral("KRIDLA2"),
                        one(key(QStringLiteral("C_KRIDLO"))) +
                            cols(I, {QStringLiteral("C_SKUPINY"), QStringLiteral("PORADIE")}) + one(text(N, 100)) +
                            cols(I, {QStringLiteral("C_KLUCKY"), QStringLiteral("C_OTVAR"), QStringLiteral("C_KRID_STAT"),
                                     QStringLiteral("ID_REZIA"), QStringLiteral("TYP_GEN_NAZ"),
                                     QStringLiteral("ID_PARAMETER")}),
                        {}, {ix(QStringLiteral("IX_KRIDLA2_KRIDLO"), QStringLiteral("C_KRIDLO"))}));
    out.push_back(table(QStringLiteral("SYS_KOV1"),
                        one(key(QStringLiteral("C_ZOZN"))) +
                            cols(I, {QStringLiteral("C_KRIDLO"), QStringLiteral("C_SYSTEMU")}) +
                            cols(D, {QStringLiteral("DOL_SIR"), QStringLiteral("HOR_SIR"), QStringLiteral("DOL_VYS"),
                                     QStringLiteral("HOR_VYS"), QStringLiteral("VYS_KLUC")}) +
                            one(col(QStringLiteral("ID_PARAMETER"), I)),
                        {}, {ix(QStringLiteral("IX_SYS_KOV1_ZOZN"), QStringLiteral("C_ZOZN"))}));
    out.push_back(table(QStringLiteral("SYS_KOV2"),
                        one(key(QStringLiteral("C_ZOZN"))) + one(col(QStringLiteral("ARTIKEL"), B)) +
                            cols(I, {QStringLiteral("MNOZSTVO"), QStringLiteral("ZARADENIE"), QStringLiteral("C_FARBY"),
                                     QStringLiteral("C_POLOHA"), QStringLiteral("C_SYSTEMU")})));
    out.push_back(table(QStringLiteral("SYS_KOV3"),
                        one(key(QStringLiteral("C_KRIDLO"))) +
                            cols(I, {QStringLiteral("C_SYSTEMU"), QStringLiteral("C_SYS_PR")}) +
                            one(col(QStringLiteral("ARTIKEL"), B)) +
                            cols(I, {QStringLiteral("MNOZSTVO"), QStringLiteral("ZARADENIE"), QStringLiteral("C_FARBY"),
                                     QStringLiteral("C_POLOHA")})));
    // Unlike the tables around it, this one requires no column at all, so even its numbers can be
    // NULL.
    out.push_back(table(QStringLiteral("VYS_KLUCIEK"),
                        cols(I, {QStringLiteral("C_ZOZN"), QStringLiteral("C_KRIDLO"), QStringLiteral("C_SYSTEMU")}) +
                            one(col(QStringLiteral("VYS_KLUC"), D))));
    // Built apart from the list because col() has no argument for a default; a new row that does
    // not name POUZITE gets 0.
    Column pouzite = col(QStringLiteral("POUZITE"), ColType::Bit, true);
    pouzite.defaultValue = QStringLiteral("0");
    // The key is the pair of KARTA and ARTIKEL, so one KARTA may occur with several ARTIKEL
    // values. Having two columns, it is written as a PRIMARY KEY clause of the table in SQLite as
    // well.
    out.push_back(table(QStringLiteral("SKLAD"),
                        one(key(QStringLiteral("KARTA"), B)) + one(key(QStringLiteral("ARTIKEL"))) +
                            one(text(QStringLiteral("MATER_C"), 50)) + one(text(N, 100)) +
                            one(col(QStringLiteral("JEDN_CENA"), D)) + one(text(QStringLiteral("M_J"), 10)) +
                            cols(I, {QStringLiteral("DODAVATEL"), QStringLiteral("ART_SKUP")}) + one(pouzite) +
                            one(col(QStringLiteral("ID_ARTIKEL"), I)),
                        {QStringLiteral("KARTA"), QStringLiteral("ARTIKEL")}));
    return out;
}

std::vector<TableDef> smallTables() {
    return {table(QStringLiteral("ZAZNAMY"),
                  {key(QStringLiteral("ID_ZAZNAM")), text(QStringLiteral("NAZOV"), 100),
                   text(QStringLiteral("POPIS"), 255)},
                  {QStringLiteral("ID_ZAZNAM")})};
}

// For a BKD database this is the list with the default number of parameter tables and without the
// tables of further languages. A caller that needs another set passes its own list to
// tsqlSchema().
std::vector<TableDef> tablesOf(DbKind kind) {
    switch (kind) {
    case DbKind::Bds: return bdsTables();
    case DbKind::Bkd: return bkdTables();
    case DbKind::Prevody: return prevodyTables();
    case DbKind::Small: return smallTables();
    }
    return {};
}

// The CREATE TABLE comes first and its indexes follow, so the list must be run in order. They are
// separate entries because Qt's SQLite driver executes one statement at a time.
QStringList sqliteStatements(const TableDef& t) {
    QStringList parts;
    // True for a key of exactly one Int column: ID_PARAM becomes "ID_PARAM INTEGER NOT NULL
    // PRIMARY KEY". A BigInt key or a key of two columns gets a clause of its own at the end. The
    // test for a known column comes first, so that -1 is never used as an index.
    const bool rowidKey = t.primaryKey.size() == 1 && t.columnIndex(t.primaryKey[0]) >= 0 &&
                          t.columns[size_t(t.columnIndex(t.primaryKey[0]))].type == ColType::Int;
    for (const Column& c : t.columns) {
        QString s = c.name + QLatin1Char(' ') + sqliteType(c);
        if (c.notNull) s += QStringLiteral(" NOT NULL");
        if (rowidKey && c.name == t.primaryKey[0]) s += QStringLiteral(" PRIMARY KEY");  // the rowid itself
        if (!c.defaultValue.isEmpty()) s += QStringLiteral(" DEFAULT ") + c.defaultValue;
        parts << s;
    }
    // Only keys that were not written at their column get here, for example "PRIMARY KEY (ID_BKD,
    // ID_MUTACIA)"; a table with two such clauses would be refused.
    if (!t.primaryKey.isEmpty() && !rowidKey)
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(t.primaryKey.join(QStringLiteral(", ")));
    // Both texts go through one arg() call, which replaces the places in a single pass, so nothing
    // inside the column list can be taken for a placeholder.
    QStringList out{QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, parts.join(QStringLiteral(", ")))};
    for (const Index& ix : t.indexes)
        out << QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(ix.name, t.name, ix.columns.join(QStringLiteral(", ")));
    return out;
}

// The view reads sqlite_master at each query, so tables created later appear in it by themselves.
// Its XTYPE column holds SQLite's own words such as "table", not SQL Server's codes such as "U".
QStringList sqliteExtras(DbKind kind) {
    if (kind != DbKind::Bkd) return {};
    // The tree lists the parameter tables through SYSOBJECTS, as SQL Server offers it.
    return {QStringLiteral("CREATE VIEW IF NOT EXISTS SYSOBJECTS AS SELECT name AS NAME, type AS XTYPE "
                           "FROM sqlite_master")};
}

// Stops with DbError at the first statement that fails. It opens no transaction, so the statements
// before it stay unless the caller has one open.
void createTables(QSqlDatabase& db, const std::vector<TableDef>& tables) {
    for (const TableDef& t : tables)
        for (const QString& s : sqliteStatements(t)) exec(db, s);
}

void createBdsSchema(QSqlDatabase& db) {
    createTables(db, bdsTables());
    finish(db, DbKind::Bds);
}

void createBkdSchema(QSqlDatabase& db, int paramTables) {
    createTables(db, bkdTables(paramTables));
    finish(db, DbKind::Bkd);
}

void createParamTable(QSqlDatabase& db, int number) {
    // The names carry two digits, so 99 is the last number that fits the pattern. The check
    // precedes any SQL, and a refused number leaves the database unchanged.
    if (number < 1 || number > 99) throw DbError(QStringLiteral("Číslo tabuľky parametrov mimo rozsah 1 až 99"));
    // finish() is not called: the new table changes neither the version nor the view, which a BKD
    // database already has.
    createTables(db, {paramTable(number)});
}

// The suffix becomes part of table names, which cannot be bound as parameters, so it must consist
// of characters that are valid in an unquoted name.
void createMutationTables(QSqlDatabase& db, const QString& suffix) { createTables(db, mutationTables(suffix)); }

void createPrevodySchema(QSqlDatabase& db) {
    createTables(db, prevodyTables());
    finish(db, DbKind::Prevody);
}

void createSmallSchema(QSqlDatabase& db) {
    createTables(db, smallTables());
    finish(db, DbKind::Small);
}

QString tsqlTable(const TableDef& t) {
    QStringList parts;
    for (const Column& c : t.columns) {
        // NULL is written out because the meaning of a column without either word depends on the
        // settings of the database and the session.
        QString s = QStringLiteral("    ") + c.name + QLatin1Char(' ') + tsqlType(c) +
                    (c.notNull ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL"));
        // The constraint gets a fixed name, such as DF_TYP_PARAM_SYST; without one SQL Server
        // would invent a different name in each database.
        if (!c.defaultValue.isEmpty())
            s += QStringLiteral(" CONSTRAINT DF_%1_%2 DEFAULT %3").arg(shortName(t.name), c.name, c.defaultValue);
        parts << s;
    }
    // Constraint names must be unique within the schema, so the table's short name is included:
    // PARAM_01 gives PK_P01.
    if (!t.primaryKey.isEmpty())
        parts << QStringLiteral("    CONSTRAINT PK_%1 PRIMARY KEY (%2)")
                     .arg(shortName(t.name), t.primaryKey.join(QStringLiteral(", ")));
    QString out = QStringLiteral("CREATE TABLE %1 (\n%2\n);\n").arg(t.name, parts.join(QStringLiteral(",\n")));
    // Indexes are plain statements after the table, in the same batch; no GO is added here.
    for (const Index& ix : t.indexes)
        out += QStringLiteral("CREATE INDEX %1 ON %2 (%3);\n").arg(ix.name, t.name, ix.columns.join(QStringLiteral(", ")));
    return out;
}

QString tsqlProcedures(DbKind kind) {
    // The other two kinds have no procedures, so on SQL Server their scripts carry no version
    // number.
    if (kind != DbKind::Bds && kind != DbKind::Bkd) return {};
    // The module calls "rx_popis_BD;1" with @STRUKTURA "0" and reads the version back. An output
    // parameter reaches the client only after all result sets, hence NOCOUNT and no SELECT.
    QString out = QStringLiteral(
                      "CREATE PROCEDURE rx_popis_BD\n"
                      "    @STRUKTURA int = 0 OUTPUT\n"
                      "AS\n"
                      "BEGIN\n"
                      "    SET NOCOUNT ON;\n"
                      "    SET @STRUKTURA = %1;\n"
                      "END;\n"
                      "GO\n")
                      .arg(structureVersion(kind));
    // In the patterns [_] stands for a real underscore, since a bare one would match any
    // character. A table name cannot be a parameter of TRUNCATE, hence the statement built for
    // each name. 400 characters are enough: the fixed words take 15 and QUOTENAME gives at most
    // 258. TRUNCATE is refused on a table that a foreign key refers to, so adding foreign keys to
    // these tables would break the procedure.
    if (kind == DbKind::Bkd) {
        // Empties every parameter and value table (those of the language mutations too) and clears
        // the anchors; the type tables and the OBJEKTY rows stay, so the basic data objects can be
        // created again.
        out += QStringLiteral(
            "CREATE PROCEDURE RX_TRUNC\n"
            "AS\n"
            "BEGIN\n"
            "    SET NOCOUNT ON;\n"
            "    DECLARE @name sysname, @sql nvarchar(400);\n"
            "    DECLARE tables_cursor CURSOR LOCAL FAST_FORWARD FOR\n"
            "        SELECT name FROM sys.tables\n"
            "        WHERE name LIKE N'PARAM[_]%' OR name LIKE N'HODN[_]%';\n"
            "    OPEN tables_cursor;\n"
            "    FETCH NEXT FROM tables_cursor INTO @name;\n"
            "    WHILE @@FETCH_STATUS = 0\n"
            "    BEGIN\n"
            "        SET @sql = N'TRUNCATE TABLE ' + QUOTENAME(@name);\n"
            "        EXEC sp_executesql @sql;\n"
            "        FETCH NEXT FROM tables_cursor INTO @name;\n"
            "    END;\n"
            "    CLOSE tables_cursor;\n"
            "    DEALLOCATE tables_cursor;\n"
            "    UPDATE OBJEKTY SET PARAM = NULL;\n"
            "END;\n"
            "GO\n");
    }
    return out;
}

namespace {
// The tables hold their texts as nvarchar, but the system's other programs and the varchar data
// of a database follow its collation: without code page 1250 Slovak letters are lost there. The
// script stops before it creates anything (NOEXEC holds for the rest of the session's batches).
QString tsqlCodePageCheck() {
    // The database name goes through a variable because RAISERROR accepts no function call among
    // its arguments. An error of severity 16 does not end the script by itself, so NOEXEC is what
    // keeps the later batches from running.
    return QStringLiteral(
        "DECLARE @dm_db sysname = DB_NAME();\n"
        "IF CONVERT(int, COLLATIONPROPERTY(CONVERT(nvarchar(128), DATABASEPROPERTYEX(@dm_db, 'Collation')), "
        "'CodePage')) <> 1250\n"
        "BEGIN\n"
        "    RAISERROR(N'Databáza %s nemá zoradenie s kódovou stránkou 1250 (napr. Slovak_CI_AS): slovenské písmená "
        "by sa v nej stratili. Vytvorte ju s COLLATE Slovak_CI_AS.', 16, 1, @dm_db);\n"
        "    SET NOEXEC ON;\n"
        "END;\n"
        "GO\n\n");
}
}  // namespace

QString tsqlSchema(DbKind kind, const std::vector<TableDef>& tables) {
    // The check has to stand before all else, because NOEXEC only affects what follows it.
    QString out = tsqlCodePageCheck();
    for (const TableDef& t : tables) out += tsqlTable(t) + QLatin1Char('\n');
    // Ends the batch of the CREATE TABLE statements. CREATE PROCEDURE must be the first statement
    // of its batch, so the procedures could not follow without it. GO is understood by client
    // tools such as sqlcmd and not by the server, so the script cannot be sent as one statement.
    out += QStringLiteral("GO\n");
    const QString procs = tsqlProcedures(kind);
    if (!procs.isEmpty()) out += QLatin1Char('\n') + procs;
    return out;
}

QString tsqlSchema(DbKind kind) { return tsqlSchema(kind, tablesOf(kind)); }

}  // namespace schema
