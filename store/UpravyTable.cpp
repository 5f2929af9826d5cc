/*
 * Keeps the seven data adjustments and the database emptying as fixed entries, and starts the
 * matching Upravy operation for a given entry.
 */
#include "store/UpravyTable.h"

#include "store/Upravy.h"

namespace upravytable {

const std::vector<UpravaEntry>& all() {
    static const std::vector<UpravaEntry> table = {
        {"UPRAVA1", "Úprava 1", 1}, {"UPRAVA2", "Úprava 2", 2}, {"UPRAVA3", "Úprava 3", 3},
        {"UPRAVA4", "Úprava 4", 4}, {"UPRAVA5", "Úprava 5", 5}, {"UPRAVA6", "Úprava 6", 6},
        {"UPRAVA7", "Úprava 7", 7},
    };
    return table;
}

const UpravaEntry& truncation() {
    // The 0 must stay outside the adjustments' 1 to 7, since run() picks TRUNCClick by it alone.
    static const UpravaEntry entry = {"TRUNC", "Premaž databázu", 0};
    return entry;
}

bool run(Upravy& upravy, const UpravaEntry& entry) {
    return entry.cislo == 0 ? upravy.TRUNCClick() : upravy.UPRAVAClick(entry.cislo);
}

}  // namespace upravytable
