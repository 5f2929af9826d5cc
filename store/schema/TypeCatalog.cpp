/*
 * Builds two fixed in-memory catalogues, the value types and the parameter types with their Slovak
 * and English texts, and answers lookups on them by id. Each list is made once, on the first call
 * of its accessor, and stays constant afterwards, so the pointers handed out by the lookups remain
 * valid until static objects are destroyed at exit. The lists are joined by number: the second
 * argument of a parameter row is the id of a value type, which in turn names the table holding the
 * value. Nothing checks that link when the lists are built, so a new row must use an id that the
 * value type list contains. A last helper adapts a value type's table name to a language mutation.
 */
#include "store/schema/TypeCatalog.h"

namespace schema {

namespace {

// Value types 0..40. Readers go by ZDROJ; 5 (yes/no) has no table and no type uses it.
std::vector<ValueType> makeValueTypes() {
    // The ids have gaps, so position and id part company after 4: index 5 holds id 6 and index 6
    // holds id 10. Look rows up by id, not by subscript. Types 0, 1 and 2 carry an empty table
    // name because they have no value row; type 2, for example, keeps its number in ID_HODN
    // itself. The English descriptions of 3, 10 and 40 leave out the table name, since a mutation
    // uses suffixed tables for exactly these three and the plain name would be wrong there.
    return {
        {0, {}, QStringLiteral("Bez hodnoty"), QStringLiteral("Parameter nemá hodnotu"), QStringLiteral("No value"),
         QStringLiteral("The parameter has no value")},
        {1, {}, QStringLiteral("Odkaz"), QStringLiteral("Adresa iného parametra"), QStringLiteral("Reference"),
         QStringLiteral("Address of another parameter")},
        {2, {}, QStringLiteral("Číslo"), QStringLiteral("Celé číslo uložené v ID_HODN"), QStringLiteral("Number"),
         QStringLiteral("Whole number stored in ID_HODN")},
        {3, QStringLiteral("HODN_001"), QStringLiteral("Text"), QStringLiteral("Názov (HODN_001)"),
         QStringLiteral("Text"), QStringLiteral("Label")},
        {4, QStringLiteral("HODN_002"), QStringLiteral("Číslo"), QStringLiteral("Desatinné číslo, 4 des. miesta (HODN_002)"),
         QStringLiteral("Number"), QStringLiteral("Decimal number, 4 decimals (HODN_002)")},
        {6, QStringLiteral("HODN_004"), QStringLiteral("Cena"), QStringLiteral("Desatinné číslo, 2 des. miesta (HODN_004)"),
         QStringLiteral("Price"), QStringLiteral("Decimal number, 2 decimals (HODN_004)")},
        {10, QStringLiteral("HODN_010"), QStringLiteral("Text a poradie"), QStringLiteral("Názov a poradové číslo (HODN_010)"),
         QStringLiteral("Text and order"), QStringLiteral("Label and order number")},
        {11, QStringLiteral("HODN_011"), QStringLiteral("2 celé čísla"), QStringLiteral("Dve celé čísla (HODN_011)"),
         QStringLiteral("2 whole numbers"), QStringLiteral("Two whole numbers (HODN_011)")},
        {12, QStringLiteral("HODN_012"), QStringLiteral("2 čísla"), QStringLiteral("Dve desatinné čísla (HODN_012)"),
         QStringLiteral("2 numbers"), QStringLiteral("Two decimal numbers (HODN_012)")},
        {13, QStringLiteral("HODN_013"), QStringLiteral("Celé číslo a číslo"),
         QStringLiteral("Celé číslo a desatinné číslo (HODN_013)"), QStringLiteral("Whole number and number"),
         QStringLiteral("A whole number and a decimal number (HODN_013)")},
        {20, QStringLiteral("HODN_020"), QStringLiteral("3 čísla"), QStringLiteral("Tri desatinné čísla (HODN_020)"),
         QStringLiteral("3 numbers"), QStringLiteral("Three decimal numbers (HODN_020)")},
        {21, QStringLiteral("HODN_021"), QStringLiteral("3 celé čísla"), QStringLiteral("Tri celé čísla (HODN_021)"),
         QStringLiteral("3 whole numbers"), QStringLiteral("Three whole numbers (HODN_021)")},
        {30, QStringLiteral("HODN_030"), QStringLiteral("4 celé čísla"), QStringLiteral("Štyri celé čísla (HODN_030)"),
         QStringLiteral("4 whole numbers"), QStringLiteral("Four whole numbers (HODN_030)")},
        {31, QStringLiteral("HODN_031"), QStringLiteral("Raster (4 čísla)"),
         QStringLiteral("Šírka od, šírka do, výška od, výška do (HODN_031)"), QStringLiteral("Raster (4 numbers)"),
         QStringLiteral("Width from, width to, height from, height to (HODN_031)")},
        {32, QStringLiteral("HODN_032"), QStringLiteral("2 celé čísla a 2 čísla"),
         QStringLiteral("Dve celé a dve desatinné čísla (HODN_032)"), QStringLiteral("2 whole numbers and 2 numbers"),
         QStringLiteral("Two whole and two decimal numbers (HODN_032)")},
        {40, QStringLiteral("HODN_040"), QStringLiteral("Skladová karta"), QStringLiteral("Karta skladu (HODN_040)"),
         QStringLiteral("Stock card"), QStringLiteral("Stock card")},
    };
}

// Shortens the rows below. The order differs from the struct: the system flag is the third member
// of ParamType but the last argument here, so that it can default to false; the first five rows
// pass true. The texts are plain char literals decoded as UTF-8 at run time, so this source must
// stay encoded in UTF-8 or the Slovak accents come out damaged.
ParamType t(int id, int v, const char* sk, const char* en, bool system = false) {
    return ParamType{id, v, system, QString::fromUtf8(sk), QString::fromUtf8(en)};
}

// Names with a ":" and "/" caption the columns of a multi-column value in the property list;
// names of value-less and reference types carry neither, as they also caption single rows.
std::vector<ParamType> makeParamTypes() {
    // In a captioned name the parts after the colon follow the order of the value's columns. Type
    // 33 uses value type 21, three whole numbers, and so has three captions: handle, opening and
    // sash statics. When changing a row's value type, change the captions in both languages with
    // it. Names are not unique (38, 39 and 51 are all "Colour"), so the id is what identifies a
    // row.
    std::vector<ParamType> out{
        t(1, 3, "Položka zoznamu", "List item", true),
        t(2, 10, "Základná farba: názov / poradie", "Base colour: name / order", true),
        t(4, 3, "Skupina", "Group", true),
        t(7, 3, "Skupina položiek", "Item group", true),
        t(8, 10, "Druh: názov / poradie", "Kind: name / order", true),
        t(16, 10, "Položka: názov / poradie", "Item: name / order"),
        t(19, 10, "Iná položka: názov / poradie", "Other item: name / order"),
        t(20, 0, "Zasklievacia tabuľka", "Glazing table"),
        t(21, 3, "Tabuľka", "Table"),
        t(22, 10, "Skupina: názov / poradie", "Group: name / order"),
        t(30, 4, "Príplatok v bodoch", "Surcharge in points"),
        t(33, 21, "Kódy krídla: kľučka / otváranie / statika krídla", "Sash codes: handle / opening / sash statics"),
        t(34, 0, "Kovanie krídla", "Sash hardware"),
        t(35, 4, "Hrúbka", "Thickness"),
        t(36, 4, "Medzera", "Gap"),
        t(37, 6, "Jednotková cena", "Unit price"),
        t(38, 1, "Farba", "Colour"),
        t(39, 1, "Farba", "Colour"),
        t(40, 1, "Šrafa", "Hatch"),
        t(44, 12, "Ceny mriežky: cena KRS / cena KRA", "Grid prices: price KRS / price KRA"),
        t(45, 30, "Farba: červená / zelená / modrá / kód farby", "Colour: red / green / blue / colour code"),
        t(46, 4, "Maximálna plocha", "Maximum area"),
        t(48, 1, "Systém kovania", "Hardware system"),
        t(49, 31, "Raster: šírka od / šírka do / výška od / výška do",
          "Raster: width from / width to / height from / height to"),
        t(50, 11, "Položka kovania: artikel / množstvo", "Hardware item: article / quantity"),
        t(51, 1, "Farba", "Colour"),
        t(52, 1, "Poloha kovania na výrobku", "Position of fittings on the product"),
        t(53, 40,
          "Skladová karta: číslo karty / materiálové číslo / názov / jednotková cena / merná jednotka / "
          "dodávateľ / skupina artiklov",
          "Stock card: card number / material number / name / unit price / unit of measure / supplier / "
          "article group"),
        t(54, 1, "Profilový systém", "Profile system"),
        t(55, 1, "Typ použitia zasklievacej lišty", "Glazing bead usage type"),
        t(56, 11, "Farby: farba 1 / farba 2", "Colours: colour 1 / colour 2"),
        t(57, 31, "Mriežka: šírka / hrúbka / min. medzera / max. medzera", "Grid: width / thickness / min. gap / max. gap"),
        t(58, 31, "Výšky profilu: výška 1 / výška 2 / výška 3 / výška 4",
          "Profile heights: height 1 / height 2 / height 3 / height 4"),
        t(59, 0, "Výstuže", "Reinforcements"),
        t(60, 21, "Výstuž: výstuž / skrátenie výstuže / príznak", "Reinforcement: reinforcement / shortening / flag"),
        t(61, 2, "Min. dĺžka výstuže V", "Min. reinforcement length V"),
        t(62, 2, "Min. dĺžka výstuže Z", "Min. reinforcement length Z"),
        t(63, 1, "Artikle", "Articles"),
        t(64, 11, "Artikel: artikel / typ množstva", "Article: article / quantity type"),
        t(65, 1, "Typ rezu", "Cut type"),
        t(66, 1, "Skrutka výstuže", "Reinforcement screw"),
        t(67, 1, "Dorazové tesnenie", "Stop seal"),
        t(68, 2, "Vlastné skrátenie", "Own shortening"),
        t(70, 12, "Zasklenie v ráme: od / do", "Glazing in the frame: from / to"),
        t(71, 12, "Zasklenie v krídle: od / do", "Glazing in the sash: from / to"),
        t(72, 12, "Výšky lišty: výška 3 / výška 4", "Bead heights: height 3 / height 4"),
        t(73, 1, "Zasklievacia tabuľka rámu", "Glazing table of the frame"),
        t(74, 1, "Zasklievacia tabuľka krídla", "Glazing table of the sash"),
        t(75, 2, "Skrátenie suseda", "Shortening by the neighbour"),
        t(76, 32, "Riadok zasklievacej tabuľky: tesnenie profilu / tesnenie lišty / hrúbka od / hrúbka do",
          "Glazing table row: profile seal / bead seal / thickness from / thickness to"),
        t(77, 0, "Zoznam profilov", "Profile list"),
        t(78, 2, "Minimálny polomer", "Minimum radius"),
        t(79, 30, "Farby: farba 1 / farba 2 / farba 3 / farba 4", "Colours: colour 1 / colour 2 / colour 3 / colour 4"),
        t(80, 11, "Farby: farba 1 / farba 4", "Colours: colour 1 / colour 4"),
        t(81, 11, "Farby: farba 2 / farba 3", "Colours: colour 2 / colour 3"),
        t(82, 0, "Výstuže", "Reinforcements"),
        t(83, 11, "Výstuž: výstuž / použitie výstuže", "Reinforcement: reinforcement / usage"),
        t(84, 1, "Kovací systém", "Hardware system node"),
        t(85, 0, "Zoznam kovania", "Hardware list"),
        t(86, 1, "Zaradenie do výpisu kovania", "Classification in the hardware listing"),
        t(87, 11, "Farba a poloha: farba / poloha kovania", "Colour and position: colour / position of fittings"),
        t(88, 0, "Systémy", "Systems"),
        t(89, 0, "Zoznam rastrov", "Raster list"),
        t(90, 4, "Výška kľučky", "Handle height"),
        t(91, 20, "Výšky profilu: výška 2 / výška 3 / výška 4", "Profile heights: height 2 / height 3 / height 4"),
    };
    // Both bounds are included, which gives 22 rows from "Price parameter 92" to "Price parameter
    // 113", all with value type 4 and not system. Id 114 is left undefined, and 118 has the same
    // style of name but is written out by hand below because it lies outside the run.
    for (int id = 92; id <= 113; ++id)
        out.push_back(ParamType{id, 4, false, QStringLiteral("Cenový parameter %1").arg(id),
                                QStringLiteral("Price parameter %1").arg(id)});
    // A second list is needed because the generated rows come between 91 and 115; appending it
    // after the loop keeps the whole catalogue in ascending id order. A "-" in a caption, as in
    // type 139, holds the place of a column so that the captions after it still line up: "Ix"
    // stays on the third of four numbers.
    const std::vector<ParamType> rest{
        t(115, 31, "Položka s popisom réžie", "Overhead description item"),
        t(116, 1, "Konštrukčná réžia", "Construction overhead"),
        t(117, 1, "Typ krídla pre generátor názvu", "Sash type for the name generator"),
        t(118, 4, "Cenový parameter 118", "Price parameter 118"),
        t(119, 0, "Zoznam voliteľných doplnkov", "Optional accessories"),
        t(120, 11, "Kusový doplnok: artikel / počet", "Piece accessory: article / count"),
        t(124, 4, "Množstvo", "Quantity"),
        t(125, 2, "Počet", "Count"),
        t(126, 1, "Réžia na konkávny oblúk", "Overhead for a concave arch"),
        t(127, 4, "Príplatok v násobku základnej ceny", "Surcharge as a multiple of the base price"),
        t(128, 20, "Položka rastra réžie", "Overhead raster item"),
        t(129, 21, "Položka s artiklom: hodnota 1 / hodnota 2 / artikel", "Item with article: value 1 / value 2 / article"),
        t(130, 1, "Réžia na doplnok", "Accessory overhead"),
        t(131, 1, "Artikel", "Article"),
        t(134, 1, "Tabuľka šlisov", "Slot table"),
        t(135, 2, "Kategorizácia", "Category"),
        t(136, 6, "Minimálna cena", "Minimum price"),
        t(138, 2, "Dĺžka tyče", "Bar length"),
        t(139, 32, "Výstuž: artikel / - / Ix / -", "Reinforcement: article / - / Ix / -"),
        t(140, 2, "Typ tretieho rozmeru", "Third dimension type"),
        t(141, 11, "Statika krídla: tabuľka / hodnota", "Sash statics: table / value"),
        t(142, 21, "Výstuže: hodnota / výstuž 1 / výstuž 2", "Reinforcements: value / reinforcement 1 / reinforcement 2"),
        t(144, 12, "Korekcia: šírky / výšky", "Correction: width / height"),
        t(148, 4, "Dolná výška 2", "Lower height 2"),
        t(150, 1, "Typ použitia krídla", "Sash usage type"),
        t(151, 4, "Množstvo", "Quantity"),
        t(154, 2, "RAL", "RAL"),
        t(156, 2, "Číselná hodnota", "Numeric value"),
        t(157, 2, "Číselný údaj", "Numeric figure"),
    };
    // Copies the rows, as the source list is const; the QString members share their data, so this
    // costs little.
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

}  // namespace

// The local static is built on the first call, and C++ guarantees that concurrent first calls
// build it once. Being inside a function, it can also be used from the initialisers of other
// static objects without depending on their order.
const std::vector<ValueType>& valueTypes() {
    static const std::vector<ValueType> types = makeValueTypes();
    return types;
}

// Built on first use in the same way as the value types. Callers get a reference to the shared
// list, not a copy.
const std::vector<ParamType>& paramTypes() {
    static const std::vector<ParamType> types = makeParamTypes();
    return types;
}

// Scans from the front and returns the first match, so a second row with the same id would never
// be found. The pointer refers to the shared list and must not be deleted.
const ParamType* paramType(int id) {
    // The loop variable has to be a reference: with a copy, the returned address would point to an
    // object that is gone after the loop.
    for (const ParamType& p : paramTypes())
        if (p.id == id) return &p;
    // Reached for ids in the gaps, such as 3 or 114, so callers must test the result before using
    // it.
    return nullptr;
}

// Works like paramType. A non-null result doesn't mean that there is a value table: id 0 is found,
// but its zdroj is empty, whereas id 5 gives nullptr.
const ValueType* valueType(int id) {
    for (const ValueType& v : valueTypes())
        if (v.id == id) return &v;
    return nullptr;
}

// The suffix is appended unchanged, so it must bring its own underscore: with "_EN", type 3 gives
// "HODN_001_EN", while type 4 stays "HODN_002" and type 0 stays empty. An empty suffix yields the
// base names.
QString mutationZdroj(const ValueType& type, const QString& suffix) {
    // The choice goes by id, not by table name. If another value table becomes language-dependent,
    // its id has to be added here as well as its table to the mutation's set, or the mutation
    // would keep pointing at the shared table.
    if (type.id == 3 || type.id == 10 || type.id == 40) return type.zdroj + suffix;
    return type.zdroj;
}

}  // namespace schema
