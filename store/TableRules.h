#pragma once
// Identifier and table-name rules of the parameter store.
#include <QString>
#include <cstdint>
#include <optional>

// "PARAM_" and the two-digit table number of an identifier (its number divided by 100000000),
// or the empty text when that number is 0 or 100 and more.
QString Tabulka_Parametra(int32_t idParam);

namespace tables {

// The table number of an identifier as the readers keep it: in 8 bits.
uint8_t tableNumber(int32_t idParam);
// The readers' message for an identifier outside the tables 1 to 99.
QString outOfRangeMessage(int32_t idParam);

// True for a plain table name (letters, digits and '_', starting with a letter or '_', at most
// 128 characters). Names read from database rows are spliced into statements only after this.
bool isPlainTableName(const QString& name);
// True for a parameter table name, "PARAM_" and two digits.
bool isParamTableName(const QString& name);
// The number of a value table named "HODN_" and three characters read as a whole number
// (HODN_031 gives 31, HODN_010_EN 10); nothing for a name that does not begin with "HODN_" or
// whose three characters after it are no whole number (HODN_ABC).
std::optional<int> valueTableNumber(const QString& zdroj);

}  // namespace tables
