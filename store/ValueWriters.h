#pragma once
// The writers that create every node of the store, one per value table and one for nodes without
// a value row, and the allocators of identifiers and order numbers. Each statement runs on query
// slot 13, inside the operation scope of its caller when there is one (a branch copy, an
// adjustment, an import), else on its own. The label, ordered label and card tables are those of
// the language in force (AktTabulky) when the writer runs. Decimal numbers come as WriterNumber.
#include <QString>
#include <QVariantList>
#include <cstdint>

#include "store/StoreTypes.h"

class Databases;
class ParameterStore;

class ValueWriters {
public:
    explicit ValueWriters(ParameterStore& store);
    Databases& db() const { return db_; }

    // Highest identifier of the table plus 1 (an empty table gives 1).
    bool Zist_ID_PAR_New(const QString& table, int32_t& idParam);
    bool Zist_ID_HODN_New(const QString& table, int32_t& idHodn);
    // Highest order of the ordered labels of type `typ` under the owner; 0 when there is none.
    bool Zist_Porad_Hodn010(const QString& table, const QString& typ, int32_t owner, int32_t& order);

    // A node without a value row; `hodn` is stored as its ID_HODN (a referenced ID_PARAM, or 0).
    bool Napln_Parameter_Hodn(const NodeSpec& n, int32_t hodn, NodeIds* out = nullptr);
    bool Napln_Parameter_HODN_001(const NodeSpec& n, const QString& hodn, NodeIds* out = nullptr);
    bool Napln_Parameter_HODN_002(const NodeSpec& n, WriterNumber hodn, NodeIds* out = nullptr);
    bool Napln_Parameter_HODN_004(const NodeSpec& n, WriterNumber hodn, NodeIds* out = nullptr);
    // The order stored is the previous order plus 1; a previous order of 0 is looked up.
    bool Napln_Parameter_HODN_010(const NodeSpec& n, const QString& hodn1, int32_t predPoradie,
                                  NodeIds* out = nullptr);
    bool Napln_Parameter_HODN_011(const NodeSpec& n, int32_t hodn1, int32_t hodn2, NodeIds* out = nullptr);
    bool Napln_Parameter_HODN_012(const NodeSpec& n, WriterNumber hodn1, WriterNumber hodn2,
                                  NodeIds* out = nullptr);
    bool Napln_Parameter_HODN_013(const NodeSpec& n, int32_t hodn1, WriterNumber hodn2,
                                  NodeIds* out = nullptr);
    bool Napln_Parameter_HODN_020(const NodeSpec& n, WriterNumber hodn1, WriterNumber hodn2, WriterNumber hodn3,
                                  NodeIds* out = nullptr);
    bool Napln_Parameter_HODN_021(const NodeSpec& n, int32_t hodn1, int32_t hodn2, int32_t hodn3,
                                  NodeIds* out = nullptr);
    bool Napln_Parameter_HODN_030(const NodeSpec& n, int32_t hodn1, int32_t hodn2, int32_t hodn3,
                                  int32_t hodn4, NodeIds* out = nullptr);
    // A raster: width from, width to, height from, height to.
    bool Napln_Parameter_HODN_031(const NodeSpec& n, WriterNumber sirkaOd, WriterNumber sirkaDo,
                                  WriterNumber vyskaOd, WriterNumber vyskaDo, NodeIds* out = nullptr);
    bool Napln_Parameter_HODN_032(const NodeSpec& n, int32_t hodn1, int32_t hodn2, WriterNumber hodn3,
                                  WriterNumber hodn4, NodeIds* out = nullptr);
    // A stock card.
    bool Napln_Parameter_HODN_040(const NodeSpec& n, int64_t karta, const QString& materC,
                                  const QString& nazov, WriterNumber jednCena, const QString& mJ,
                                  uint16_t dodavatel, uint16_t artSkup, NodeIds* out = nullptr);

private:
    // Allocates what the node leaves at 0, inserts the value row "INSERT INTO table (columns)
    // VALUES(id,values)" with the texts bound, then the node and its anchor.
    bool write(const NodeSpec& n, const QString& valueTable, const QString& columns, const QString& values,
               const QVariantList& texts, NodeIds* out);
    bool allocateMax(const QString& column, const QString& table, int32_t& id);
    void insertNode(const NodeSpec& n, int32_t typ, int32_t idParam, int32_t idHodn);

    ParameterStore& store_;
    Databases& db_;
};
