#pragma once
// The imports of the database form: the basic data objects of a new BKD and the imports from
// PREVODY. Each operation takes no argument, shows the progress window while it runs and returns
// its outcome, which shows nothing itself: the refusal naming a row as the message, the rows
// skipped, and the database's text as the reason of a failure. The button that started it
// shows its own message with them.
#include "imports/ImportRun.h"

class Databases;
struct Store;

class Importy {
public:
    Importy(Databases& db, Store& store) : db_(db), store_(store) {}

    // The skeleton of a new BKD: the roots of PARAM_01 to PARAM_04, the groups under them and
    // the anchors of objects 1 to 90. Refuses a database that already holds data.
    Outcome Kostra_BKD() { return told(kostra()); }

    // The material catalogues from PREVODY. Colours go under "Farby" and write their node back
    // into SYS_FARB.ID_PARAM; grids go under "Mriežky"; glass and infills under the group each
    // source row names; reinforcements under "Výstuže", written back into VYSTUZE.ID_PARAM.
    Outcome Import_Farieb() { return told(farby()); }
    Outcome Import_Mriezok() { return told(mriezky()); }
    Outcome Import_Vyplni() { return told(vyplne()); }
    Outcome Import_Vystuzi() { return told(vystuze()); }

    // The profile catalogue from PREVODY. Glazing tables go under "Zasklievacia tabuľka" and
    // write their table node back into ZASK_TES.ID_PARAMETER.
    Outcome Import_Zaskliev_Tabuliek() { return told(zasklievacieTabulky()); }
    // Profile descriptions go under the profile types of the basic data objects, each with an
    // empty profile list whose node is written back into SYS_PRO2.ID_PARAMETER.
    Outcome Import_Popisu_Profilov() { return told(popisProfilov()); }
    // Profile articles go into the profile lists of their descriptions.
    Outcome Import_Zoznamu_Profilov() { return told(zoznamProfilov()); }

    // The accessories from PREVODY. Profile accessories go into one accessory group per run under
    // each description; piece accessories under the group each row names; surface finishes under
    // the node of object 102, which must be anchored in PARAM_01; area accessories as types with
    // variants, each with an empty price raster written back into DOP_PLOS_TYPY.ID_RASTER.
    Outcome Import_Doplnkov_k_Profilom() { return told(doplnkyProfilov()); }
    Outcome Import_Kusove_Doplnky() { return told(kusoveDoplnky()); }
    Outcome Import_Povrchove_Upravy() { return told(povrchoveUpravy()); }
    Outcome Import_Plosne_Doplnky() { return told(plosneDoplnky()); }

    // Stock: a card under "Sklad" per SKLAD row, written back into SKLAD.ID_ARTIKEL, which every
    // import that converts article numbers reads.
    Outcome Import_Skladu() { return told(sklad()); }

    // The sash catalogue under "Kovanie": subgroups (KRIDLA1), sash types with their hardware
    // node written back into KRIDLA2.ID_PARAMETER (KRIDLA2), and per hardware node and system
    // a raster of size ranges whose cells are written back into SYS_KOV1.ID_PARAMETER.
    Outcome Import_Skupin_Kridel() { return told(skupinyKridiel()); }
    Outcome Import_Typov_Kridel() { return told(typyKridiel()); }
    Outcome Import_Rastrov_Kridel() { return told(rastreKridiel()); }
    // Hardware attached to that structure: the fittings of each raster cell (SYS_KOV2), of each
    // sash type per hardware system (SYS_KOV3), and the handle heights per cell or per sash type
    // and system (VYS_KLUCIEK).
    Outcome Import_Zoznamu_Kov_Rastrov_Kridel() { return told(kovanieRastrov()); }
    Outcome Import_Zoznamu_Kov_Kridel() { return told(kovanieKridiel()); }
    Outcome Import_Vysok_kluciek() { return told(vyskyKluciek()); }
    // Price rasters: cells with unit and minimum prices under the area accessories' raster nodes
    // (DOP_PLOS_RASTER) and under the raster nodes of positions (CEN_POZ_RASTER).
    Outcome Import_Ceny_Plosne_Doplnky() { return told(cenyPlosnychDoplnkov()); }
    Outcome Import_Rastrov_Pozicii() { return told(rastrePozicii()); }

    // The import of profiles (description, article and stock) from a spreadsheet file. This
    // module reads no such file: the operation fails at once and changes nothing.
    Outcome Import_Profilov_XLS() { return Outcome::failure(); }

    // What the last operation came to, as it returned it.
    const Outcome& outcome() const { return outcome_; }

private:
    // The outcome of the run that just returned `ok`.
    Outcome told(bool ok);
    bool kostra();
    bool farby();
    bool mriezky();
    bool vyplne();
    bool vystuze();
    bool zasklievacieTabulky();
    bool popisProfilov();
    bool zoznamProfilov();
    bool doplnkyProfilov();
    bool kusoveDoplnky();
    bool povrchoveUpravy();
    bool plosneDoplnky();
    bool sklad();
    bool skupinyKridiel();
    bool typyKridiel();
    bool rastreKridiel();
    bool kovanieRastrov();
    bool kovanieKridiel();
    bool vyskyKluciek();
    bool cenyPlosnychDoplnkov();
    bool rastrePozicii();

    Databases& db_;
    Store& store_;
    Outcome outcome_;
};
