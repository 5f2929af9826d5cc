#pragma once
// The parameter store of the open BKD database: the table names in force, the object anchors,
// making a database and language current, and the readers and describers of parameters. Owned
// by the database form next to its Databases; all statements run on query slot 13 (the lists of
// databases and languages on slots 51 and 52).
#include <QString>
#include <cstdint>

#include "store/StoreTypes.h"

class Databases;

class ParameterStore {
public:
    // Hooks Nacitaj_Objekty_BKD into the database side so that Open_BKD loads the anchors.
    explicit ParameterStore(Databases& db);
    ~ParameterStore();
    ParameterStore(const ParameterStore&) = delete;
    ParameterStore& operator=(const ParameterStore&) = delete;

    Databases& db() { return db_; }

    // State in force.
    AktTabulkyT AktTabulky;
    uint16_t AktMutacia = 0;  // ID_MUTACIA in force, 0 = the base language
    ObjektyBKDT ObjektyBKD;

    // Makes database b (its BKDS row on slot 51) and language mutation m (its MUTACIE row on slot
    // 52) current; true when they are.
    bool Kontrola_BKD(uint16_t b, uint16_t m);
    // Loads the anchors of OBJEKTY into ObjektyBKD and sets ObjektyNacitane.
    bool Nacitaj_Objekty_BKD();

    // Readers: the values read, or the error text (TPole_string).
    TPole_string Popis_Parametra(int32_t idParam);
    // One text per child of the type: its ID_PARAM, or with `hodnoty` its value (HODN1).
    TPole_string Zoznam_Parametrov(int32_t idMajParam, const QString& typ, bool hodnoty);
    TPole_string Adresa_Parametra(int32_t idMajParam, const QString& typ);
    TPole_string Adresa_Maj_Parametra(int32_t idParam);

    // Descriptions: the pieces of a node's description, and its display name (mode 1 its own
    // label, 2 the label of the node it refers to, 3 the tree text; owner is used by mode 3).
    TPole_string Popis_Parametra_txt(int32_t idParam);
    QString Nazov_Parametra(int mode, int32_t idParam, int32_t idMajParam);

private:
    void applyMutation(uint16_t b, uint16_t m);

    Databases& db_;
};
