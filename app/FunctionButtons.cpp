/*
 * Ties the operations, known elsewhere by a short text key, to what the window shows for them. The
 * rows are constant data, and a lookup by key hands out a pointer into them that stays valid for
 * the life of the program. The main window uses it twice, for the buttons of the functions panel
 * and for the menu items, so both take their texts from the same row.
 */
#include "app/FunctionButtons.h"

#include <cstring>

namespace functionbuttons {

namespace {
// The values follow the field order of FunctionButton. The last two belong together: the window's
// menu skips a row whose menu object name is null, but reads the menu caption of the others
// without a check. Captions are read as UTF-8, while keys and object names are read as Latin-1, so
// those two must stay plain ASCII.
const FunctionButton kButtons[] = {
    {"premazanie", "TRUNC", "Premaž databázu", nullptr, nullptr},
    {"skeleton", "KOSTRA", "Vytvor zákl. dátové objekty", nullptr, nullptr},
    {"zaloha-vsetky", "Backups", "Záloha všetkých databáz", "M_ZALOHA_VSETKO", "Záloha všetkých databáz"},
    {"zaloha-jedna", "Backup", "Záloha jednej databázy", "M_ZALOHA_JEDNA", "Záloha jednej databázy"},
    {"obnova", "RESTORE", "Načítanie databázy zo zálohy", "M_OBNOVA", "Obnova jednej databázy"},
    {"farby", "IMP_FARBY", "Importuj farby", nullptr, nullptr},
    {"mriezky", "IMP_MRIEZKY", "Importuj mriežky", nullptr, nullptr},
    {"skla-vyplne", "IMP_VYPLNE", "Importuj sklá a výplne", nullptr, nullptr},
    {"vystuze", "IMP_VYSTUZE", "Importuj výstuže", nullptr, nullptr},
    {"zasklievacie-tabulky", "IMP_ZASKLTAB", "Importuj zaskliev. tabuľky", nullptr, nullptr},
    {"popis-profilov", "IMP_POPPROFILOV", "Importuj popis profilov", nullptr, nullptr},
    {"zoznam-profilov", "IMP_ZOZNPROFILOV", "Importuj zoznam profilov", nullptr, nullptr},
    {"doplnky-profilov", "IMP_DOP_PROF", "Importuj doplnky k profilom", nullptr, nullptr},
    {"kusove-doplnky", "IMP_DOPLNK_KUS", "Importuj kusové doplnky", nullptr, nullptr},
    {"povrchove-upravy", "IMP_POVRCH_UPR", "Importuj povrchové úpravy", nullptr, nullptr},
    {"plosne-doplnky", "IMP_DOPLNK_PLOS", "Importuj plošné doplnky", nullptr, nullptr},
    {"ceny-plosnych-doplnkov", "IMP_DOPLNK_PLOS_RASTRE", "Importuj ceny plošných doplnkov", nullptr, nullptr},
    {"skupiny-kridiel", "IMP_PODSK_KRI", "Importuj skupiny krídel", nullptr, nullptr},
    {"typy-kridiel", "IMP_TYPY_KRI", "Importuj typy krídel", nullptr, nullptr},
    {"rastre-kridiel", "IMP_RASTRE_KRI", "Importuj rastre krídel", nullptr, nullptr},
    {"kovanie-rastrov", "IMP_KOV_RASTRE_KRI", "Importuj kovanie rastrov krídel", nullptr, nullptr},
    {"kovanie-kridiel", "IMP_KOV_KRI", "Importuj kovanie krídel", nullptr, nullptr},
    {"vysky-kluciek", "IMP_VYS_KLUC", "Importuj výšky kľučiek", nullptr, nullptr},
    {"sklad", "IMP_SKLAD", "Importuj sklad", nullptr, nullptr},
    {"rastre-pozicii", "IMP_RASTRE_POZ", "Importuj cenové rastre pozícií", nullptr, nullptr},
    {"profily-xls", "IMP_PROF_XLS", "Imp. profilov (popis+artikel+sklad)", nullptr, nullptr},
    {"uprava-1", "UPRAVA1", "Úprava 1", nullptr, nullptr},
    {"uprava-2", "UPRAVA2", "Úprava 2", nullptr, nullptr},
    {"uprava-3", "UPRAVA3", "Úprava 3", nullptr, nullptr},
    {"uprava-4", "UPRAVA4", "Úprava 4", nullptr, nullptr},
    {"uprava-5", "UPRAVA5", "Úprava 5", nullptr, nullptr},
    {"uprava-6", "UPRAVA6", "Úprava 6", nullptr, nullptr},
    {"uprava-7", "UPRAVA7", "Úprava 7", nullptr, nullptr},
};
}  // namespace

// Compares the text, not the pointer, so the key may come from another table; it must not be null.
// Should a key be listed twice, the first row wins. For an unknown key the window's button falls
// back to showing the key itself, and the menu leaves the item out.
const FunctionButton* byKind(const char* kind) {
    for (const FunctionButton& b : kButtons)
        if (std::strcmp(b.kind, kind) == 0) return &b;
    return nullptr;
}

}  // namespace functionbuttons
