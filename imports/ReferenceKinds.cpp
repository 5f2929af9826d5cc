#include "imports/ReferenceKinds.h"

namespace refkinds {

namespace {

const QString kHand = QStringLiteral("krok 2 nového BKD (zadáva sa ručne v základnom zobrazení)");

const Kind kStockCard{QStringLiteral("skladová karta"), {53}, 22, {}, QStringLiteral("import „Importuj sklad“")};
const Kind kColour{QStringLiteral("farba"), {16}, 76, {}, QStringLiteral("import „Importuj farby“")};
const Kind kReinforcement{QStringLiteral("výstuž"), {16}, 44, {}, QStringLiteral("import „Importuj výstuže“")};
const Kind kGlazingTable{QStringLiteral("zasklievacia tabuľka"), {20}, 25, {},
                         QStringLiteral("import „Importuj zaskliev. tabuľky“")};
const Kind kProfileList{QStringLiteral("zoznam profilov"), {77}, 0, {}, QStringLiteral("import „Importuj popis profilov“")};
const Kind kProfileSystem{QStringLiteral("profilový systém"), {16}, 26, {}, kHand};
const Kind kHardwareSystem{QStringLiteral("kovací systém"), {16}, 27, {}, kHand};
const Kind kOverhead{QStringLiteral("réžia"), {16}, 77, {}, kHand};
const Kind kMaterialGroup{QStringLiteral("skupina materiálov"), {4}, 0, QStringLiteral("PARAM_02"), {}};

std::vector<Reference> make() {
    std::vector<Reference> out;
    const auto add = [&out](const char* table, std::initializer_list<const char*> columns, const Kind& kind) {
        for (const char* c : columns) out.push_back({QString::fromLatin1(table), QString::fromLatin1(c), &kind});
    };
    add("MRIEZKY", {"C_FARBY1", "C_FARBY2"}, kColour);
    add("SKL_VYPL", {"C_SKUPINY"}, kMaterialGroup);
    add("SKL_VYPL", {"C_FARBY1", "C_FARBY2"}, kColour);
    add("SYS_PRO2", {"RAM_ZASK_TAB", "KRI_ZASK_TAB"}, kGlazingTable);
    add("SYS_PRO3", {"C_POPISU"}, kProfileList);
    return out;
}

}  // namespace

const std::vector<Reference>& all() {
    static const std::vector<Reference> table = make();
    return table;
}

const Kind* of(const QString& sourceTable, const QString& column) {
    for (const Reference& r : all())
        if (r.sourceTable == sourceTable && r.column == column) return r.kind;
    return nullptr;
}

const std::vector<const Kind*>& kinds() {
    static const std::vector<const Kind*> list{&kStockCard,     &kColour,         &kReinforcement,
                                               &kGlazingTable,  &kProfileList,    &kProfileSystem,
                                               &kHardwareSystem, &kOverhead,      &kMaterialGroup};
    return list;
}

}  // namespace refkinds
