#pragma once
// Writing one value of the property list back into the store: the value asked for by the row's
// input kind, normalised, and the row's update statement run on query slot 13 with the value
// bound (never spliced).
#include <QString>
#include <QVariant>
#include <optional>

class Databases;
class Interaction;

namespace valueedit {

// The value entry dialog as the input kind asks it (2 whole number, 3 text of at most 100
// characters, 4 and 6 decimal number, 5 yes = 1 / no = 0). True when confirmed with a non-empty
// line; value is then that line trimmed. An unknown kind asks nothing and gives false.
bool Zadanie_Hodnoty(Interaction& ui, const QString& prompt, QString& value, int kind);

// The value as it is written for the input kind: text as entered; a decimal cut after 4 places
// with "." as the separator (never rounded); yes/no as "1" or "0"; anything else trimmed.
QString normalizuj(const QString& value, int kind);

// The normalised value as the bound parameter of the update: text for kind 3, otherwise a
// number (a whole number, or a decimal for the kinds 4 and 6); nothing when it is not one.
std::optional<QVariant> parameter(const QString& normalised, int kind);

// Runs head + "?" + condition (an edit record's update) on slot 13 with the parameter, in an
// operation scope of its own; throws DbError (rolled back).
void Zapis(Databases& db, const QString& head, const QString& condition, const QVariant& parameter);

}  // namespace valueedit
