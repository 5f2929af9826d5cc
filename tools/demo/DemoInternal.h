#pragma once
// Shared by the files that build the demo; not part of the library's interface.
#include "tools/demo/BkdBuilder.h"
#include "tools/demo/DemoData.h"

#include <QHash>
#include <QString>

namespace demo::detail {

using schema::BkdBuilder;
using schema::DataSet;
using schema::Row;
using schema::TableData;
using schema::Text;

// Nodes the demo adds by hand before the imports (what users of a real database have entered).
struct Manual {
    int sysP70 = 0, sysP82 = 0;          // profile systems under "Profilové systémy"
    int hwStandard = 0, hwKomfort = 0;   // hardware systems under "Kovacie systémy"
    int rezSklo = 0, rezProfily = 0, rezKovanie = 0, rezDoplnky = 0;  // overheads (object 77)
    int oblukKonkavny = 0, oblukKonvexny = 0;                         // arch overheads (object 78)
    int poziciaRaster = 0;               // raster node the position price rows fill
    int slisyOkno = 0, slisyDvere = 0, statikaStandard = 0;          // type-21 table entries
};

struct Ctx {
    Ctx(DataSet& bkd, DataSet& prevody) : b(bkd, kMutationSuffix), prev(prevody) {}
    BkdBuilder b;
    DataSet& prev;
    Manual m;
    QHash<QString, QString> english;  // translations of the labels the sources carry

    Text tx(const QString& sk) const { return Text{sk, english.value(sk, sk)}; }
    void tr(const QString& sk, const QString& en) { english.insert(sk, en); }
};

void writeSkeleton(BkdBuilder& b);
void writeManualSetup(Ctx& c);
void runSourcesAndImports(Ctx& c, int extraCards);
void writeBrowserAdditions(Ctx& c);
void writeScaleRows(Ctx& c, int n);
void writeBigStructures(Ctx& c, const DemoOptions& options);
// The identifier columns the administrator fills between the imports, back to PREVODY's own
// numbers (before the write-back columns are emptied).
void undoAdministratorFills(Ctx& c);

}  // namespace demo::detail
