#pragma once
// The module's imports from PREVODY, replayed on the in-memory demo: same source order, same
// nodes, same identifiers, same write-backs, every conversion question answered Yes.
#include "tools/demo/DemoInternal.h"

namespace demo::detail {

class Imports {
public:
    explicit Imports(Ctx& c) : c_(c), b_(c.b) {}

    void stock();
    void colours();
    void grids();
    void glass();
    void reinforcements();
    void glazingTables();
    void descriptions();
    void profileLists();
    void profileAccessories();
    void pieceAccessories();
    void surfaceFinishes();
    void areaAccessories();
    void areaPrices();
    std::vector<int> sashGroups();  // the subgroup nodes, in source order
    void sashTypes();
    void sashRasters();
    void rasterHardware();
    void sashHardware();
    void handleHeights();
    void positionRasters();

private:
    // Conversions through the write-back columns (NULL, that is 0, when nothing matches).
    int card(qint64 karta) const;
    int colour(int cFarby) const;
    int zaskTab(int cTabulky) const;
    int popis(int cPopisu) const;
    int zozn(int cZozn) const;
    void priceCells(const QString& table, int rasterType);  // rasterType 0: any node
    void hardwareItem(int list, int article, int qty, int zaradenie, int farba, int poloha, int system);

    Ctx& c_;
    BkdBuilder& b_;
    int lastArticle_ = 0;
    int group_ = 0;  // current system group (type 88)
};

}  // namespace demo::detail
