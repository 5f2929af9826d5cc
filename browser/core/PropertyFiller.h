#pragma once
// The rows of the property list for a tree node: the BKDS row of a database, the MUTACIE row of a
// language, a parameter's value field by field with references and stock cards resolved, and for
// every editable row its edit record (how the row is written back).
#include "browser/core/EditRecord.h"
#include "browser/core/TreeNode.h"

#include <QString>
#include <cstdint>

class Databases;
class ParameterStore;

// Where the rows go, in display order.
class PropertySink {
public:
    virtual ~PropertySink() = default;
    virtual void appendRow(const QString& caption, const QString& value) = 0;
};

// The four display options of the "Nastavenia" menu.
struct DisplayOptions {
    bool typParametra = false;    // "Zobraz typ parametra"
    bool adresaParametra = false; // "Zobraz adresu parametra"
    bool typHodnoty = false;      // "Zobraz typ hodnoty"
    bool popisHodnoty = false;    // "Zobraz popis hodnoty"
};

class PropertyFiller {
public:
    PropertyFiller(Databases& db, ParameterStore& store);

    // One edit record per data row (row n uses entry n-1); the list can be shorter than the rows.
    EditRecords P_Zoznam_Updates;
    // The SYST flag of the type of the parameter shown last.
    bool Systemova_Polozka = false;
    DisplayOptions options;
    // The ID_BKD whose language list query slot 52 holds; 0 when unknown.
    uint16_t languageListBkd = 0;

    // Appends the rows of the node (or a single empty row) and writes their edit records.
    void Napln_P_Zoznam(PropertySink& sink, const TreeNode* node);
    // Appends the rows of one parameter from row r on; true when it ran to the end.
    bool Napln_P_Zoznam_Sub(PropertySink& sink, int& r, const QString& caption, int column, int depth,
                            int32_t callerType, int32_t idParam);
    void Uloz_Updates(const QString& table, int kind, int32_t refId, int refMark, int row, int column, int32_t id,
                      int inputKind, int chooserKind);
    // The row (from 1) has a record whose head and condition are not blank.
    bool isEditable(int row) const;

    // The input kind of value type v for column k.
    static int inputKind(int v, int k);

private:
    bool sub(PropertySink& sink, int& r, const QString& caption, int column, int depth, int32_t callerType,
             int32_t p);
    bool valueColumns(PropertySink& sink, int& r, const QString& caption, const QString& c, int column, int depth,
                      int32_t callerType, int32_t t, int v, int32_t h, const QString& zdroj);
    bool readRow(const QString& sql);
    // Statement K: the text of stock card n; false when the statement fails.
    bool kartaText(int32_t n, QString& text, bool& found);
    int append(PropertySink& sink, int& r, const QString& caption, const QString& value);

    Databases& db_;
    ParameterStore& store_;
};
