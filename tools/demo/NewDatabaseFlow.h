#pragma once
// A new database from the basic data objects to the last import, as an administrator builds it
// on the demo (PREVODY before any import): the nodes entered by hand in the basic view first,
// then the imports in their order, and between them the identifiers filled into PREVODY with the
// SQL browser, as the README's walk-through describes. Every question is answered Yes. The demo
// builds BKD_DEMO by it, and the tests build BKD_NOVA by it.
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class Databases;
struct Store;

namespace newdb {

// The nodes entered by hand that PREVODY's columns name.
struct HandEntered {
    int32_t sysP70 = 0, sysP82 = 0;          // profile systems under "Profilové systémy"
    int32_t hwStandard = 0, hwKomfort = 0;   // hardware systems under "Kovacie systémy"
    int32_t rezSklo = 0, rezProfily = 0, rezKovanie = 0, rezDoplnky = 0;  // overheads (object 77)
    int32_t oblukKonkavny = 0, oblukKonvexny = 0;                         // arch overheads (object 78)
    int32_t poziciaRaster = 0;               // the raster node the position prices fill
    int32_t slisyOkno = 0, slisyDvere = 0, statikaStandard = 0;          // slot and statics tables
};

struct Step {
    const char* kind;  // the import, as the table of imports names it
    // The administrator's work right before it; false when a statement failed.
    std::function<bool(Databases&, Store&)> before;
    const char* needs = nullptr;  // an import whose write-backs it reads (it runs only after that one)
};

// The steps after the basic data objects, in their order.
const std::vector<Step>& steps();

// The nodes entered by hand: the table of imports/HandEnteredNodes (profile and hardware systems,
// overheads, corrections with the raster node of the position prices, slot and statics tables)
// through the basic view's writers, then the anchors of objects 95, 99 and 102. Entered right
// after the basic data objects, they get the identifiers the demo's PREVODY names.
bool enterByHand(Databases& db, Store& store, HandEntered* entered = nullptr);
// The nodes of the table alone, under the nodes of their objects, each with the next free
// identifiers of its table; in the order of the rows given (every parent before its children),
// the table's order when none are.
bool enterNodes(Databases& db, Store& store, HandEntered* entered = nullptr, const std::vector<int>& rows = {});

}  // namespace newdb
