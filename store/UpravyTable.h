#pragma once
// The buttons of the data adjustments as one table: "Premaž databázu" in the group "Úprava
// databáz:" and "Úprava 1" to "Úprava 7" in the group "Úpravy dát:". Upravy asks its questions
// and shows its messages itself, which the command line shares.
#include <vector>

class Upravy;

struct UpravaEntry {
    const char* objectName;  // the button, e.g. "UPRAVA1"
    const char* caption;     // the button's caption
    int cislo;               // the adjustment's number, 1..7; 0 is the emptying of the database
};

namespace upravytable {

// "Úprava 1" to "Úprava 7", in order.
const std::vector<UpravaEntry>& all();
// "Premaž databázu".
const UpravaEntry& truncation();
// Runs the row's operation; true when it ran to its end.
bool run(Upravy& upravy, const UpravaEntry& entry);

}  // namespace upravytable
