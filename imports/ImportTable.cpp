/*
 * Keeps the imports as fixed rows, each tying texts, a button name and a grid place to the Importy
 * member function that does the work. Twenty rows form one list, which byKind() and byObjectName()
 * search from the front; two more rows, both with place -1, stand outside it and are reached only
 * through their own accessors. A caller picks a row, runs its operation on an Importy object and
 * can pass the result, the ImportOutcome and the row's two messages to outcomeMessage() for the
 * final text.
 */
#include "imports/ImportTable.h"

#include "imports/Importy.h"

namespace importtable {

// The places: 0 IMP_FARBY, 1 IMP_MRIEZKY, 2 IMP_VYPLNE, 3 IMP_VYSTUZE, 4 IMP_ZASKLTAB,
// 5 IMP_POPPROFILOV, 6 IMP_ZOZNPROFILOV, 7 IMP_DOP_PROF, 8 IMP_DOPLNK_KUS, 9 IMP_POVRCH_UPR,
// 10 IMP_DOPLNK_PLOS, 11 IMP_DOPLNK_PLOS_RASTRE, 12 IMP_PODSK_KRI, 13 IMP_TYPY_KRI,
// 14 IMP_RASTRE_KRI, 15 IMP_KOV_RASTRE_KRI, 16 IMP_KOV_KRI, 17 IMP_VYS_KLUC, 18 IMP_SKLAD,
// 19 IMP_RASTRE_POZ.
const std::vector<ImportEntry>& all() {
    // Built on the first call and kept until the program ends, so references and pointers to its
    // rows stay valid for every caller. The rows stand in the order of their places, and each
    // place equals the row's index: with kColumns = 2, place 7 falls in grid row 3, column 1, both
    // counted from 0. A new row needs a place of its own. The last number is the count of
    // questions; a row that leaves it out gets 0 from the default in ImportEntry. It must follow
    // the operation: Import_Vyplni calls ask() twice, hence 2.
    static const std::vector<ImportEntry> table = {
        {"farby", "IMP_FARBY", "Importuj farby", 0, &Importy::Import_Farieb, "Farby importované.",
         "Nastala chyba pri importovaní farieb."},
        {"mriezky", "IMP_MRIEZKY", "Importuj mriežky", 1, &Importy::Import_Mriezok, "Mriežky importované.",
         "Nastala chyba pri importovaní mriežok.", 1},
        {"skla-vyplne", "IMP_VYPLNE", "Importuj sklá a výplne", 2, &Importy::Import_Vyplni,
         "Sklá a výplne importované.", "Nastala chyba pri importovaní skiel a výplní.", 2},
        {"vystuze", "IMP_VYSTUZE", "Importuj výstuže", 3, &Importy::Import_Vystuzi, "Zoznam výstuží importovaný.",
         "Nastala chyba pri importovaní výstuží.", 1},
        // The profile catalogue.
        {"zasklievacie-tabulky", "IMP_ZASKLTAB", "Importuj zaskliev. tabuľky", 4, &Importy::Import_Zaskliev_Tabuliek,
         "Zasklievacie tabuľky importované.", "Nastala chyba pri importovaní zasklievacích tabuliek.", 1},
        {"popis-profilov", "IMP_POPPROFILOV", "Importuj popis profilov", 5, &Importy::Import_Popisu_Profilov,
         "Popis profilov importovaný.", "Nastala chyba pri importovaní popisu profilov.", 3},
        {"zoznam-profilov", "IMP_ZOZNPROFILOV", "Importuj zoznam profilov", 6, &Importy::Import_Zoznamu_Profilov,
         "Zoznam profilov importovaný.", "Nastala chyba pri importovaní zoznamu profilov.", 3},
        // The accessories.
        {"doplnky-profilov", "IMP_DOP_PROF", "Importuj doplnky k profilom", 7, &Importy::Import_Doplnkov_k_Profilom,
         "Zoznam doplnkov k profilom importovaný.", "Nastala chyba pri importovaní doplnkov k profilom.", 2},
        {"kusove-doplnky", "IMP_DOPLNK_KUS", "Importuj kusové doplnky", 8, &Importy::Import_Kusove_Doplnky,
         "Zoznam kusových doplnkov importovaný.", "Nastala chyba pri importovaní kusových doplnkov.", 1},
        {"povrchove-upravy", "IMP_POVRCH_UPR", "Importuj povrchové úpravy", 9, &Importy::Import_Povrchove_Upravy,
         "Zoznam povrchových úprav importovaný.", "Nastala chyba pri importovaní povrchových úprav.", 2},
        {"plosne-doplnky", "IMP_DOPLNK_PLOS", "Importuj plošné doplnky", 10, &Importy::Import_Plosne_Doplnky,
         "Plošné doplnky importované.", "Nastala chyba pri importovaní plošných doplnkov."},
        {"ceny-plosnych-doplnkov", "IMP_DOPLNK_PLOS_RASTRE", "Importuj ceny plošných doplnkov", 11,
         &Importy::Import_Ceny_Plosne_Doplnky, "Ceny plošných doplnkov importované.",
         "Nastala chyba pri importovaní cien plošných doplnkov."},
        {"skupiny-kridiel", "IMP_PODSK_KRI", "Importuj skupiny krídel", 12, &Importy::Import_Skupin_Kridel,
         "Zoznam podskupín krídel importovaný.", "Nastala chyba pri importovaní podskupín krídel."},
        {"typy-kridiel", "IMP_TYPY_KRI", "Importuj typy krídel", 13, &Importy::Import_Typov_Kridel,
         "Zoznam typov krídel importovaný.", "Nastala chyba pri importovaní typov krídel."},
        {"rastre-kridiel", "IMP_RASTRE_KRI", "Importuj rastre krídel", 14, &Importy::Import_Rastrov_Kridel,
         "Zoznam rastrov krídel importovaný.", "Nastala chyba pri importovaní rastrov krídel."},
        {"kovanie-rastrov", "IMP_KOV_RASTRE_KRI", "Importuj kovanie rastrov krídel", 15,
         &Importy::Import_Zoznamu_Kov_Rastrov_Kridel, "Zoznamy kovania rastrov krídel importované.",
         "Nastala chyba pri importovaní zoznamu kovania rastrov krídel.", 2},
        {"kovanie-kridiel", "IMP_KOV_KRI", "Importuj kovanie krídel", 16, &Importy::Import_Zoznamu_Kov_Kridel,
         "Zoznamy kovania krídel importované.", "Nastala chyba pri importovaní zoznamu kovania krídel.", 1},
        {"vysky-kluciek", "IMP_VYS_KLUC", "Importuj výšky kľučiek", 17, &Importy::Import_Vysok_kluciek,
         "Výšky kľučiek importované.", "Nastala chyba pri importovaní výšky kľučiek.", 1},
        {"sklad", "IMP_SKLAD", "Importuj sklad", 18, &Importy::Import_Skladu, "Sklad importovaný.",
         "Nastala chyba pri importovaní skladu.", 1},
        {"rastre-pozicii", "IMP_RASTRE_POZ", "Importuj cenové rastre pozícií", 19, &Importy::Import_Rastrov_Pozicii,
         "Cenové rastre pozícií importované.", "Nastala chyba pri importovaní cenových rastrov pozícií."},
    };
    return table;
}

// Place -1 lies outside the grid's 0 to 19, so code that turns a place into a row and column must
// not be given this entry.
const ImportEntry& skeleton() {
    static const ImportEntry entry = {"skeleton", "KOSTRA", "Vytvor zákl. dátové objekty", -1, &Importy::Kostra_BKD,
                                      "Objekty vytvorené.", "Nastala chyba pri vytváraní objektov."};
    return entry;
}

// Kept out of all() so that a walk over the panel's twenty places doesn't meet it; its place, -1,
// is no grid position either.
const ImportEntry& profilesXls() {
    static const ImportEntry entry = {"", "IMP_PROF_XLS", "Imp. profilov (popis+artikel+sklad)", -1,
                                      &Importy::Import_Profilov_XLS, "Profily importované.",
                                      "Nastala chyba pri importovaní profilov."};
    return entry;
}

// Linear search with an exact, case-sensitive comparison: "farby" finds the first row, "Farby"
// finds none. QLatin1String reads one character per byte, so kinds in the table must stay plain
// ASCII, unlike the captions. Only all() is searched, so "skeleton" yields nullptr and has to be
// handled through skeleton().
const ImportEntry* byKind(const QString& kind) {
    for (const ImportEntry& e : all())
        if (kind == QLatin1String(e.kind)) return &e;
    return nullptr;
}

// Same search over the button names, which must be ASCII for the same reason. "KOSTRA" and
// "IMP_PROF_XLS" are not in all() and give nullptr, so the result must be tested before use.
const ImportEntry* byObjectName(const QString& objectName) {
    for (const ImportEntry& e : all())
        if (objectName == QLatin1String(e.objectName)) return &e;
    return nullptr;
}

QString outcomeMessage(bool succeeded, const ImportOutcome& outcome, const QString& ok, const QString& error) {
    // A refusal text is ignored after success. The added sentence starts with a space because the
    // ok texts end in a full stop: "Sklad importovaný." with 3 skipped rows becomes "Sklad
    // importovaný. Preskočené riadky: 3."
    if (succeeded)
        return outcome.skipped > 0
                   ? ok + QStringLiteral(" Preskočené riadky: ") + QString::number(outcome.skipped) + QStringLiteral(".")
                   : ok;
    // After a failure the skipped count is left out, since it would suggest that the other rows
    // were imported. The text always has the error first and a reason below it.
    return error + QStringLiteral("\n") +
           (outcome.refusal.isEmpty() ? QStringLiteral("Nič nebolo importované.") : outcome.refusal);
}

}  // namespace importtable
