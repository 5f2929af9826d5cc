#pragma once
// The integer types a field value or a bound value may hold, signed and unsigned apart: the one
// list both the conversions of field values (Konverzie) and the binding of a query's values
// (DbQuery) read, so a value that converts as a number is also bound as one.
#include <QMetaType>

namespace integertypes {
// char counts as signed, as it is on this platform.
constexpr bool isSigned(int typeId) {
    switch (typeId) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::Char:
        case QMetaType::SChar: return true;
        default: return false;
    }
}

constexpr bool isUnsigned(int typeId) {
    switch (typeId) {
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::UChar: return true;
        default: return false;
    }
}

constexpr bool isInteger(int typeId) { return isSigned(typeId) || isUnsigned(typeId); }
}  // namespace integertypes
