#pragma once
// The imports of the database form: the basic data objects of a new BKD and the imports from
// PREVODY. Each operation takes no argument, shows the progress window while it runs and returns
// true on success; the button that started it shows the message.
#include "imports/ImportRun.h"

class Databases;
struct Store;

class Importy {
public:
    Importy(Databases& db, Store& store) : db_(db), store_(store) {}

    // The skeleton of a new BKD: the roots of PARAM_01 to PARAM_04, the groups under them and
    // the anchors of objects 1 to 90. Refuses a database that already holds data.
    bool Kostra_BKD();

    // The material catalogues from PREVODY. Colours go under "Farby" and write their node back
    // into SYS_FARB.ID_PARAM; grids go under "Mriežky"; glass and infills under the group each
    // source row names; reinforcements under "Výstuže", written back into VYSTUZE.ID_PARAM.
    bool Import_Farieb();
    bool Import_Mriezok();
    bool Import_Vyplni();
    bool Import_Vystuzi();

    // The profile catalogue from PREVODY. Glazing tables go under "Zasklievacia tabuľka" and
    // write their table node back into ZASK_TES.ID_PARAMETER.
    bool Import_Zaskliev_Tabuliek();
    // Profile descriptions go under the profile types of the basic data objects, each with an
    // empty profile list whose node is written back into SYS_PRO2.ID_PARAMETER.
    bool Import_Popisu_Profilov();
    // Profile articles go into the profile lists of their descriptions.
    bool Import_Zoznamu_Profilov();

    // The accessories from PREVODY. Profile accessories go into one accessory group per run under
    // each description; piece accessories under the group each row names; surface finishes under
    // the node of object 102, which must be anchored in PARAM_01; area accessories as types with
    // variants, each with an empty price raster written back into DOP_PLOS_TYPY.ID_RASTER.
    bool Import_Doplnkov_k_Profilom();
    bool Import_Kusove_Doplnky();
    bool Import_Povrchove_Upravy();
    bool Import_Plosne_Doplnky();

    // Stock: a card under "Sklad" per SKLAD row, written back into SKLAD.ID_ARTIKEL, which every
    // import that converts article numbers reads.
    bool Import_Skladu();

    // The sash catalogue under "Kovanie": subgroups (KRIDLA1), sash types with their hardware
    // node written back into KRIDLA2.ID_PARAMETER (KRIDLA2), and per hardware node and system
    // a raster of size ranges whose cells are written back into SYS_KOV1.ID_PARAMETER.
    bool Import_Skupin_Kridel();
    bool Import_Typov_Kridel();
    bool Import_Rastrov_Kridel();
    // Hardware attached to that structure: the fittings of each raster cell (SYS_KOV2), of each
    // sash type per hardware system (SYS_KOV3), and the handle heights per cell or per sash type
    // and system (VYS_KLUCIEK).
    bool Import_Zoznamu_Kov_Rastrov_Kridel();
    bool Import_Zoznamu_Kov_Kridel();
    bool Import_Vysok_kluciek();
    // Price rasters: cells with unit and minimum prices under the area accessories' raster nodes
    // (DOP_PLOS_RASTER) and under the raster nodes of positions (CEN_POZ_RASTER).
    bool Import_Ceny_Plosne_Doplnky();
    bool Import_Rastrov_Pozicii();

    // The import of profiles (description, article and stock) from a spreadsheet file. This
    // module reads no such file: the operation fails at once and changes nothing.
    bool Import_Profilov_XLS() { return false; }

    // What the last operation told beyond its result: the refusal naming a row, the rows skipped.
    const ImportOutcome& outcome() const { return outcome_; }

private:
    Databases& db_;
    Store& store_;
    ImportOutcome outcome_;
};
