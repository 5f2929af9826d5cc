/*
 * Maps a kind, given as text, to an operation with its messages, and runs operations so that their
 * outcomes are told in one way. The wrappers at the top take the object they need from the context
 * and return a failure where it is null. all() owns the rows, and byKind() and imports() hand out
 * pointers into them. run() calls a row's operation, lets told() word the outcome if the row has a
 * success text, and then shows it. questionTexts() keeps a second table, joined to the first by
 * the kind alone.
 */
#include "session/FunctionTable.h"

#include "base/Interaction.h"
#include "db/Zalohy.h"
#include "imports/Importy.h"
#include "store/Upravy.h"

namespace {

using G = FunctionGroup;

// Taking the member function as a template argument turns each import into a plain function of the
// context, so that the table can hold them all as one pointer type.
template <Outcome (Importy::*op)()>
Outcome importing(const FunctionContext& c) {
    return c.importy ? (c.importy->*op)() : Outcome::failure();
}

// The number is fixed at compile time: adjusting<3> calls UPRAVAClick(3). The position in the
// table row counts from 0, so that same row carries a 2.
template <int n>
Outcome adjusting(const FunctionContext& c) {
    return c.upravy ? c.upravy->UPRAVAClick(n) : Outcome::failure();
}

Outcome emptying(const FunctionContext& c) { return c.upravy ? c.upravy->TRUNCClick() : Outcome::failure(); }

Outcome backingUpAll(const FunctionContext& c) { return c.zalohy ? c.zalohy->backupAll() : Outcome::failure(); }

// Only the first argument is used; further ones are ignored.
Outcome backingUpOne(const FunctionContext& c) {
    if (!c.zalohy) return Outcome::failure();
    return c.arguments.isEmpty() ? c.zalohy->backupChosen() : c.zalohy->backupNamed(c.arguments[0]);
}

// Restoring by name needs two arguments and passes them on in reverse order, the second one first.
// With a single argument that argument is ignored, and restoreChosen() gets the fallback folder
// just as it does with none.
Outcome restoring(const FunctionContext& c) {
    if (!c.zalohy) return Outcome::failure();
    return c.arguments.size() < 2 ? c.zalohy->restoreChosen(c.fallbackFolder)
                                  : c.zalohy->restoreNamed(c.arguments[1], c.arguments[0]);
}

}  // namespace

namespace functiontable {

// Positions count from 0 within each group. A row without a success text has its outcome shown as
// the operation worded it. The number after the two texts equals the number of questions
// questionTexts() lists for that kind, for example 3 for "popis-profilov", so change both
// together. The table is static, so pointers to its rows stay valid.
const std::vector<FunctionEntry>& all() {
    static const std::vector<FunctionEntry> table = {
        // "Úprava databáz:", top down.
        {"premazanie", G::Databazy, 0, &emptying, nullptr, nullptr, 2},
        {"skeleton", G::Databazy, 1, &importing<&Importy::Kostra_BKD>, "Objekty vytvorené.",
         "Nastala chyba pri vytváraní objektov."},
        {"zaloha-vsetky", G::Databazy, 2, &backingUpAll},
        {"zaloha-jedna", G::Databazy, 3, &backingUpOne},
        {"obnova", G::Databazy, 4, &restoring, nullptr, nullptr, 0, true},
        // The imports from PREVODY. The material catalogues.
        {"farby", G::Importy, 0, &importing<&Importy::Import_Farieb>, "Farby importované.",
         "Nastala chyba pri importovaní farieb."},
        {"mriezky", G::Importy, 1, &importing<&Importy::Import_Mriezok>, "Mriežky importované.",
         "Nastala chyba pri importovaní mriežok.", 1},
        {"skla-vyplne", G::Importy, 2, &importing<&Importy::Import_Vyplni>, "Sklá a výplne importované.",
         "Nastala chyba pri importovaní skiel a výplní.", 2},
        {"vystuze", G::Importy, 3, &importing<&Importy::Import_Vystuzi>, "Zoznam výstuží importovaný.",
         "Nastala chyba pri importovaní výstuží.", 1},
        // The profile catalogue.
        {"zasklievacie-tabulky", G::Importy, 4, &importing<&Importy::Import_Zaskliev_Tabuliek>,
         "Zasklievacie tabuľky importované.", "Nastala chyba pri importovaní zasklievacích tabuliek.", 1},
        {"popis-profilov", G::Importy, 5, &importing<&Importy::Import_Popisu_Profilov>, "Popis profilov importovaný.",
         "Nastala chyba pri importovaní popisu profilov.", 3},
        {"zoznam-profilov", G::Importy, 6, &importing<&Importy::Import_Zoznamu_Profilov>,
         "Zoznam profilov importovaný.", "Nastala chyba pri importovaní zoznamu profilov.", 3},
        // The accessories.
        {"doplnky-profilov", G::Importy, 7, &importing<&Importy::Import_Doplnkov_k_Profilom>,
         "Zoznam doplnkov k profilom importovaný.", "Nastala chyba pri importovaní doplnkov k profilom.", 2},
        {"kusove-doplnky", G::Importy, 8, &importing<&Importy::Import_Kusove_Doplnky>,
         "Zoznam kusových doplnkov importovaný.", "Nastala chyba pri importovaní kusových doplnkov.", 1},
        {"povrchove-upravy", G::Importy, 9, &importing<&Importy::Import_Povrchove_Upravy>,
         "Zoznam povrchových úprav importovaný.", "Nastala chyba pri importovaní povrchových úprav.", 2},
        {"plosne-doplnky", G::Importy, 10, &importing<&Importy::Import_Plosne_Doplnky>, "Plošné doplnky importované.",
         "Nastala chyba pri importovaní plošných doplnkov."},
        {"ceny-plosnych-doplnkov", G::Importy, 11, &importing<&Importy::Import_Ceny_Plosne_Doplnky>,
         "Ceny plošných doplnkov importované.", "Nastala chyba pri importovaní cien plošných doplnkov."},
        // The sashes and their hardware.
        {"skupiny-kridiel", G::Importy, 12, &importing<&Importy::Import_Skupin_Kridel>,
         "Zoznam podskupín krídel importovaný.", "Nastala chyba pri importovaní podskupín krídel."},
        {"typy-kridiel", G::Importy, 13, &importing<&Importy::Import_Typov_Kridel>, "Zoznam typov krídel importovaný.",
         "Nastala chyba pri importovaní typov krídel."},
        {"rastre-kridiel", G::Importy, 14, &importing<&Importy::Import_Rastrov_Kridel>,
         "Zoznam rastrov krídel importovaný.", "Nastala chyba pri importovaní rastrov krídel."},
        {"kovanie-rastrov", G::Importy, 15, &importing<&Importy::Import_Zoznamu_Kov_Rastrov_Kridel>,
         "Zoznamy kovania rastrov krídel importované.", "Nastala chyba pri importovaní zoznamu kovania rastrov krídel.",
         2},
        {"kovanie-kridiel", G::Importy, 16, &importing<&Importy::Import_Zoznamu_Kov_Kridel>,
         "Zoznamy kovania krídel importované.", "Nastala chyba pri importovaní zoznamu kovania krídel.", 1},
        {"vysky-kluciek", G::Importy, 17, &importing<&Importy::Import_Vysok_kluciek>, "Výšky kľučiek importované.",
         "Nastala chyba pri importovaní výšky kľučiek.", 1},
        // Stock and price rasters.
        {"sklad", G::Importy, 18, &importing<&Importy::Import_Skladu>, "Sklad importovaný.",
         "Nastala chyba pri importovaní skladu.", 1},
        {"rastre-pozicii", G::Importy, 19, &importing<&Importy::Import_Rastrov_Pozicii>,
         "Cenové rastre pozícií importované.", "Nastala chyba pri importovaní cenových rastrov pozícií."},
        // The spreadsheet import: it reads no file, and says so without an account of rows.
        {"profily-xls", G::ImportyXls, 0, &importing<&Importy::Import_Profilov_XLS>, "Profily importované.",
         "Nastala chyba pri importovaní profilov.", 0, false, true},
        // "Úpravy dát:".
        {"uprava-1", G::Upravy, 0, &adjusting<1>},
        {"uprava-2", G::Upravy, 1, &adjusting<2>},
        {"uprava-3", G::Upravy, 2, &adjusting<3>},
        {"uprava-4", G::Upravy, 3, &adjusting<4>},
        {"uprava-5", G::Upravy, 4, &adjusting<5>, nullptr, nullptr, 1},
        {"uprava-6", G::Upravy, 5, &adjusting<6>},
        {"uprava-7", G::Upravy, 6, &adjusting<7>},
    };
    return table;
}

// Compares the whole text, including case. Kinds are read as Latin-1, unlike the messages, which
// are UTF-8, so keep them to plain letters. An unknown kind gives nullptr.
const FunctionEntry* byKind(const QString& kind) {
    for (const FunctionEntry& e : all())
        if (kind == QLatin1String(e.kind)) return &e;
    return nullptr;
}

// Returns the 20 rows of group Importy in table order. The spreadsheet import has a group of its
// own and is left out.
std::vector<const FunctionEntry*> imports() {
    std::vector<const FunctionEntry*> rows;
    for (const FunctionEntry& e : all())
        if (e.group == FunctionGroup::Importy) rows.push_back(&e);
    return rows;
}

// Gives one line per question, the title in front: "mriezky" yields "Import mriežok: Mám
// konvertovať čísla farieb pomocou tabuľky SYS_FARB ?". A kind that asks nothing gives an empty
// list.
QStringList questionTexts(const FunctionEntry& entry, const QString& bkd) {
    static const char* const kSklad = "Mám konvertovať artiklové čísla pomocou tabuľky SKLAD ?";
    static const char* const kFarby = "Mám konvertovať čísla farieb pomocou tabuľky SYS_FARB ?";
    static const char* const kPro2 = "Mám konvertovať číslo popisu profilu pomocou tabuľky SYS_PRO2 ?";
    static const char* const kKov1 = "Mám konvertovať čísla rastrov pomocou tabuľky SYS_KOV1 ?";
    struct Asked {
        const char* kind;
        const char* title;
        std::vector<const char*> questions;
    };
    // Matched to the function table by kind. If a kind is renamed in only one of the two tables,
    // its questions drop out without any error.
    static const std::vector<Asked> asked = {
        {"premazanie", "Mazanie databázy",
         {"Naozaj si prajete premazať databázu: %1",
          "Všetky záznamy vo všetkých tabuľkách vybranej databázy budú zrušené - Naozaj si prajete premazať databázu: %1"}},
        {"mriezky", "Import mriežok", {kFarby}},
        {"skla-vyplne", "Import skiel a výpĺní", {kFarby, "Mám konvertovať číslo artikla pomocou tabuľky SKLAD ?"}},
        {"vystuze", "Import výstuží", {kSklad}},
        {"zasklievacie-tabulky", "Import zasklievacích tabuliek", {kSklad}},
        {"popis-profilov", "Import popisov profilov",
         {kSklad, "Mám konvertovať čísla zasklievacích tabuliek pomocou tabuľky ZASK_TES ?",
          "Mám konvertovať čísla a názvy výstuží pomocou tabuľky VYSTUZE ?"}},
        {"zoznam-profilov", "Import zoznamu profilov", {kPro2, kSklad, kFarby}},
        {"doplnky-profilov", "Import doplnkov k profilom", {kPro2, kSklad}},
        {"kusove-doplnky", "Import kusových doplnkov", {kSklad}},
        {"povrchove-upravy", "Import povrchových úprav", {kSklad, kFarby}},
        {"kovanie-rastrov", "Import zoznamu kovania rastrov krídel", {kKov1, kSklad}},
        {"kovanie-kridiel", "Import zoznamu kovania krídel", {kSklad}},
        {"vysky-kluciek", "Import zoznamu kovania rastrov krídel", {kKov1}},
        {"sklad", "Import skladu", {"Mám konvertovať len záznami s nastavenou hodnotou POZITE na TRUE ?"}},
        {"uprava-5", "Úprava dát č. 5", {"Mám rozšíriť názov artikla o prvý pridaný profilový systém ?"}},
    };
    QStringList out;
    for (const Asked& a : asked)
        if (qstrcmp(a.kind, entry.kind) == 0)
            for (const char* q : a.questions) {
                // A fresh copy for each question, because replace() changes it in place. Texts
                // without %1 pass through unchanged, whereas arg() would warn about them.
                QString text = QString::fromUtf8(q);
                out << QString::fromUtf8(a.title) + QStringLiteral(": ") + text.replace(QStringLiteral("%1"), bkd);
            }
    return out;
}

// For n from 1 to 7 this is a kind of the table, such as "uprava-5"; for other numbers byKind()
// finds nothing.
QString adjustmentKind(int n) { return QStringLiteral("uprava-") + QString::number(n); }

// Works on its own copy and changes only the message; the ok flag and the counts come back as they
// were. On failure a plain row shows just its error text, while other rows add a second line with
// the operation's own message, or with the note that nothing was imported if it gave none.
Outcome told(Outcome outcome, const QString& ok, const QString& error, bool plain) {
    if (outcome.ok) {
        // On success the operation's own message is replaced. With the text "Farby importované.",
        // 3 skipped and 2 merged rows, the result is "Farby importované. Preskočené riadky: 3.
        // Zlúčené riadky: 2."
        outcome.message = outcome.skipped > 0 ? ok + QStringLiteral(" Preskočené riadky: ") +
                                                    QString::number(outcome.skipped) + QStringLiteral(".")
                                              : ok;
        // This adds to the text set just above, so it has to come second. The allSkipped case
        // after it replaces the whole text, including any merged count.
        if (outcome.merged > 0)
            outcome.message += QStringLiteral(" Zlúčené riadky: ") + QString::number(outcome.merged) + QStringLiteral(".");
        // Nothing went wrong, but nothing was written either: the success text would mislead.
        if (outcome.allSkipped)
            outcome.message = QStringLiteral("Preskočené riadky: ") + QString::number(outcome.skipped) +
                              QStringLiteral(". Nič nebolo importované, všetky riadky boli preskočené.");
    }
    else if (plain)
        outcome.message = error;
    else
        outcome.message = error + QStringLiteral("\n") +
                          (outcome.message.isEmpty() ? QStringLiteral("Nič nebolo importované.") : outcome.message);
    return outcome;
}

// Returns the outcome with the text that was shown, so a caller can pass it on, as the batch run
// does. The entry's operation is called without a null check, so each row must have one.
Outcome run(const FunctionEntry& entry, const FunctionContext& context, Interaction& ui) {
    Outcome outcome = entry.operation(context);
    // The progress window closes before a message the row tells.
    if (entry.ok) {
        ui.progressHide();
        outcome = told(outcome, QString::fromUtf8(entry.ok), QString::fromUtf8(entry.error), entry.plainMessages);
    }
    // An outcome without text stays untold: the caller may still say what it came to.
    if (!outcome.text().isEmpty()) ui.tell(outcome);
    // Hides the progress window once more after the message, so that rows with a success text do
    // not leave it open on return.
    if (entry.ok) ui.progressHide();
    return outcome;
}

}  // namespace functiontable
