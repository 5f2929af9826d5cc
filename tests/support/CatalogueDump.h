#pragma once
// The store's catalogue of a BKD database file, for tests, and BKD_DEMO's catalogue as checked in.
#include "store/Catalogue.h"

class CatalogueDump : public Catalogue {
public:
    // The catalogue of a BKD database file (the embedded engine's).
    explicit CatalogueDump(const QString& path);
    CatalogueDump(Catalogue catalogue) : Catalogue(std::move(catalogue)) {}
    static CatalogueDump fromExport(const QString& text) { return Catalogue::fromExport(text); }
};

// BKD_DEMO's catalogue as checked in (tests/data/BKD_DEMO.catalogue): the expected data of the
// demo generator and of the imports. Read once per process; throws when the file is missing.
const QString& demoCatalogueText();  // without its comment lines
// The types of the nodes BKD_DEMO carries from its browser session after the imports (types no
// import writes): left out where a catalogue the imports wrote is compared with it.
inline const QSet<int> kDemoBrowserTypes = {134, 141, 48, 150, 142, 148, 39, 124, 129, 144, 38, 51, 52};
const CatalogueDump& demoCatalogue();
QString demoCataloguePath();
