#pragma once
// The lists the chooser offers for a reference: one fixed statement per chooser kind over the
// children of a basic object (colours, stock cards, glazing tables, overheads ...), run on query
// slot 12. The window itself is shown through Interaction::choose.
#include "base/Interaction.h"

#include <QString>
#include <optional>

class Databases;
class Dialect;
class ParameterStore;
struct AktTabulkyT;
struct ObjektyBKDT;

// What a chooser kind lists: its title word and its statement (empty: the list stays empty).
struct ChooserKind {
    QString title;
    QString statement;
};

class ListChooser {
public:
    explicit ListChooser(ParameterStore& store);

    // The title and statement of a chooser kind for the tables and anchors in force; nothing for a
    // kind that opens no chooser.
    static std::optional<ChooserKind> druh(int kind, const AktTabulkyT& tables, const ObjektyBKDT& objects,
                                           const Dialect& dialect);

    // Shows the chooser for the kind with the entry captioned `value` focused. On success value
    // becomes the chosen identifier in decimal; false for an unknown kind, a failed list, Storno.
    bool Vyber_zo_Zoznamu(QString& value, int kind);
    // Fills the request with the kind's entries; false for an unknown kind or a failed statement.
    bool Napln_Zoznam(ChooserRequest& request, const QString& value, int kind);
    // Runs one statement and appends its rows (NAZOV trimmed, CISLO); the last entry whose caption
    // equals value becomes the focused one.
    bool Plnic_Zoznamu_bez_podm_Con1(ChooserRequest& request, const QString& value, const QString& sql);

private:
    ParameterStore& store_;
    Databases& db_;
};
