/*
 * Keeps the fixed list that ties a source column to the kind of node its value must name, and
 * answers lookups in it. The kinds are constants, and a list row stores the address of one, so a
 * kind is identified by its address and not by its contents. make() fills the rows when all() is
 * first called, and of() scans that same list. kinds() is a separate list kept by hand, so a new
 * kind has to be added there as well as in a row.
 */
#include "imports/ReferenceKinds.h"

namespace refkinds {

namespace {

// handEntered() compares addresses and not this text, so a new kind given this text must also be
// added to that function.
const QString kHand = QStringLiteral("krok 2 nového BKD (zadáva sa ručne v základnom zobrazení)");

// The values follow the field order of Kind: noun, types, owner object, parameter table, filler,
// conversion. Here a node of type 53 under the node of object 22 is accepted, {} leaves the
// parameter table open, and a source number is found in SKLAD.KARTA and converted to ID_ARTIKEL.
const Kind kStockCard{QStringLiteral("skladová karta"), {53}, 22, {}, QStringLiteral("import „Importuj sklad“"),
                      {QStringLiteral("SKLAD"), QStringLiteral("KARTA"), QStringLiteral("ID_ARTIKEL")}};
// Type 16 is shared with reinforcements, both systems and overheads, so only the owner object (76
// here, then 44, 26, 27 and 77) tells these kinds apart.
const Kind kColour{QStringLiteral("farba"), {16}, 76, {}, QStringLiteral("import „Importuj farby“"),
                   {QStringLiteral("SYS_FARB"), QStringLiteral("C_FARBY"), QStringLiteral("ID_PARAM")}};
const Kind kReinforcement{QStringLiteral("výstuž"), {16}, 44, {}, QStringLiteral("import „Importuj výstuže“"),
                          {QStringLiteral("VYSTUZE"), QStringLiteral("C_VYSTUZ"), QStringLiteral("ID_PARAM")}};
const Kind kGlazingTable{QStringLiteral("zasklievacia tabuľka"), {20}, 25, {},
                         QStringLiteral("import „Importuj zaskliev. tabuľky“"),
                         {QStringLiteral("ZASK_TES"), QStringLiteral("C_TABULKY"), QStringLiteral("ID_PARAMETER")}};
// With owner 0 the type alone decides: a node of type 77 is accepted wherever it hangs.
const Kind kProfileList{QStringLiteral("zoznam profilov"), {77}, 0, {}, QStringLiteral("import „Importuj popis profilov“"),
                        {QStringLiteral("SYS_PRO2"), QStringLiteral("C_POPISU"), QStringLiteral("ID_PARAMETER")}};
// The conversion is left out here and in the kinds below, so their columns must already hold node
// identifiers.
const Kind kProfileSystem{QStringLiteral("profilový systém"), {16}, 26, {}, kHand};
const Kind kHardwareSystem{QStringLiteral("kovací systém"), {16}, 27, {}, kHand};
const Kind kOverhead{QStringLiteral("réžia"), {16}, 77, {}, kHand};
// The nodes the fills of a new database's walk-through name: written back by an import, copied
// into the columns that still hold the source's own numbers.
const Kind kSashHardware{QStringLiteral("kovanie typu krídla"), {34}, 0, {}, QStringLiteral("import „Importuj typy krídel“")};
const Kind kAreaRaster{QStringLiteral("raster plošného doplnku"), {89}, 0, {},
                       QStringLiteral("import „Importuj plošné doplnky“")};
// The one kind tied to a parameter table. Its filler is empty because the value comes from the
// source itself.
const Kind kMaterialGroup{QStringLiteral("skupina materiálov"), {4}, 0, QStringLiteral("PARAM_02"), {}};

// of() returns the first match, so if a table and column pair were listed twice, the later row
// would have no effect.
std::vector<Reference> make() {
    std::vector<Reference> out;
    // Stores the address of the kind, so pass only the constants above; a temporary would leave a
    // dangling pointer. The MRIEZKY call, for example, gives two rows, C_FARBY1 and C_FARBY2, both
    // pointing at kColour.
    const auto add = [&out](const char* table, std::initializer_list<const char*> columns, const Kind& kind) {
        for (const char* c : columns) out.push_back({QString::fromLatin1(table), QString::fromLatin1(c), &kind});
    };
    add("MRIEZKY", {"C_FARBY1", "C_FARBY2"}, kColour);
    add("SKL_VYPL", {"C_SKUPINY"}, kMaterialGroup);
    add("SKL_VYPL", {"C_FARBY1", "C_FARBY2"}, kColour);
    add("SYS_PRO2", {"RAM_ZASK_TAB", "KRI_ZASK_TAB"}, kGlazingTable);
    add("SYS_PRO3", {"C_POPISU"}, kProfileList);
    // Stock cards, reinforcements, profile and hardware systems and overheads, one line per
    // source table: articles converted through SKLAD (or written as they stand), reinforcements
    // through VYSTUZE, and the nodes of step 2 of a new BKD, which the source names as they are.
    add("SKL_VYPL", {"ARTIKEL"}, kStockCard);
    add("SKL_VYPL", {"ID_REZIA"}, kOverhead);
    add("VYSTUZE", {"ARTIKEL"}, kStockCard);
    add("ZASK_TES", {"TESN_PROF", "TESN_LISTY"}, kStockCard);
    add("SYS_PRO2", {"DORAZ_TESN", "KONCOVKA1", "KONCOVKA2", "KONCOVKA3", "KONCOVKA4", "KONCOVKA5", "KONCOVKA6",
                     "SKRUTKA_V"},
        kStockCard);
    add("SYS_PRO2", {"VYSTUZ1", "VYSTUZ2"}, kReinforcement);
    add("SYS_PRO2", {"C_SYSTEMU"}, kProfileSystem);
    add("SYS_PRO2", {"ID_REZIA_KONSTR", "ID_REZIA_DOPL"}, kOverhead);
    add("SYS_PRO3", {"ARTIKEL"}, kStockCard);
    add("SYS_PRO3", {"SYST1", "SYST2", "SYST3", "SYST4", "SYST5", "SYST6", "SYST7", "SYST8", "SYST9", "SYST10"},
        kProfileSystem);
    add("PROFILY_DOPLNKY", {"ARTIKEL1", "ARTIKEL2"}, kStockCard);
    add("DOP_MENU", {"ARTIKEL1", "ARTIKEL2", "ARTIKEL3", "ARTIKEL4", "ARTIKEL5"}, kStockCard);
    add("POVRCH_UPR", {"ARTIKEL1", "ARTIKEL2", "ARTIKEL3", "ARTIKEL4", "ARTIKEL5"}, kStockCard);
    add("KRIDLA2", {"ID_REZIA"}, kOverhead);
    add("SYS_KOV1", {"C_SYSTEMU"}, kHardwareSystem);
    add("SYS_KOV2", {"ARTIKEL"}, kStockCard);
    // C_SYSTEMU names a profile system here and in SYS_PRO2, but a hardware system in SYS_KOV1,
    // SYS_KOV3 and VYS_KLUCIEK. A column name therefore decides nothing without its table.
    add("SYS_KOV2", {"C_SYSTEMU"}, kProfileSystem);
    add("SYS_KOV3", {"ARTIKEL"}, kStockCard);
    add("SYS_KOV3", {"C_SYSTEMU"}, kHardwareSystem);
    add("SYS_KOV3", {"C_SYS_PR"}, kProfileSystem);
    add("VYS_KLUCIEK", {"C_SYSTEMU"}, kHardwareSystem);
    // The write-back fills of a new database: the area rasters, the hardware nodes of the sash
    // types and the colours of the hardware items.
    add("DOP_PLOS_RASTER", {"ID_RASTER"}, kAreaRaster);
    add("SYS_KOV1", {"C_KRIDLO"}, kSashHardware);
    add("SYS_KOV2", {"C_FARBY"}, kColour);
    add("SYS_KOV3", {"C_KRIDLO"}, kSashHardware);
    add("SYS_KOV3", {"C_FARBY"}, kColour);
    add("VYS_KLUCIEK", {"C_KRIDLO"}, kSashHardware);
    return out;
}

}  // namespace

// Built once and kept until the program ends, so references and pointers into it stay valid.
const std::vector<Reference>& all() {
    static const std::vector<Reference> table = make();
    return table;
}

// Both names must match exactly, including case.
const Kind* of(const QString& sourceTable, const QString& column) {
    for (const Reference& r : all())
        if (r.sourceTable == sourceTable && r.column == column) return r.kind;
    return nullptr;
}

const std::vector<const Kind*>& kinds() {
    static const std::vector<const Kind*> list{&kStockCard,     &kColour,         &kReinforcement,
                                               &kGlazingTable,  &kProfileList,    &kProfileSystem,
                                               &kHardwareSystem, &kOverhead,      &kMaterialGroup,
                                               &kSashHardware,  &kAreaRaster};
    return list;
}

// Works only for a kind reached through all(), of() or kinds(): a copy of kProfileSystem has
// another address and gives false.
bool handEntered(const Kind& kind) { return &kind == &kProfileSystem || &kind == &kHardwareSystem || &kind == &kOverhead; }

}  // namespace refkinds
