#pragma once
// The contents of the two type tables: the value types (TYP_HODN) and the parameter types
// (TYP_PARAM) of a BKD, in the base language (Slovak) and in English for a language mutation.
#include <QString>
#include <vector>

namespace schema {

struct ValueType {
    int id;              // ID_TYP_HODN
    QString zdroj;       // value table, empty for 0, 1, 2 (no value row)
    QString nameSk, descriptionSk;
    QString nameEn, descriptionEn;
};

struct ParamType {
    int id;              // ID_TYP_PARAM
    int valueType;       // ID_TYP_HODN
    bool system;         // SYST
    QString nameSk, nameEn;
};

const std::vector<ValueType>& valueTypes();
const std::vector<ParamType>& paramTypes();
const ParamType* paramType(int id);
const ValueType* valueType(int id);

// ZDROJ as a language mutation stores it: the label, ordered label and card tables of value
// types 3, 10 and 40 are the mutation's own (HODN_001 + suffix ...), the others are shared.
QString mutationZdroj(const ValueType& type, const QString& suffix);

}  // namespace schema
