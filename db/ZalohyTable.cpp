/*
 * Holds the backup and restore actions as one static table; the lambdas capture nothing, so they
 * convert to the plain function pointers of ZalohaEntry, and only the restore uses the folder and
 * needs the database alone.
 */
#include "db/ZalohyTable.h"

namespace zalohytable {

const std::vector<ZalohaEntry>& all() {
    static const std::vector<ZalohaEntry> table = {
        {"Backups", "Záloha všetkých databáz", "M_ZALOHA_VSETKO", "Záloha všetkých databáz", false,
         [](Zalohy& z, const QString&) { return z.Zalohuj_Vsetky(); }},
        {"Backup", "Záloha jednej databázy", "M_ZALOHA_JEDNA", "Záloha jednej databázy", false,
         [](Zalohy& z, const QString&) { return z.Zalohuj_Jednu(); }},
        {"RESTORE", "Načítanie databázy zo zálohy", "M_OBNOVA", "Obnova jednej databázy", true,
         [](Zalohy& z, const QString& folder) { return z.Obnov_Jednu(folder); }},
    };
    return table;
}

}  // namespace zalohytable
