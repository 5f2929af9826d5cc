/*
 * Changes the store on behalf of the user and then refreshes the tree. An edit goes from the
 * current row to its edit record, from there to a typed or chosen value, and on to the statement
 * that writes it. Additions need only the focused parameter. Both make the node's own database
 * current before they use the store.
 */
#include "browser/EditingActions.h"

#include "browser/ParameterBrowser.h"
#include "browser/PropertyList.h"
#include "db/Databases.h"
#include "db/DbError.h"
#include "base/Interaction.h"
#include "base/Trim.h"
#include "store/Store.h"
#include "store/ValueEdit.h"

EditingActions::EditingActions(ParameterBrowser& browser, Databases& db, Store& store)
    : browser_(browser), db_(db), store_(store), chooser_(store.params), adding_(store.writers) {}

bool EditingActions::makeCurrent(const TreeNode* node) {
    // Captions of other databases' nodes may have made another database current since the
    // list was filled; the record's statement belongs to the node's own.
    const TreeNode* language = node ? node->ancestorAt(1) : nullptr;
    if (!language || !language->parent) return false;
    return store_.params.Kontrola_BKD(uint16_t(language->parent->id), uint16_t(language->id));
}

void EditingActions::P_Zoznam_Akcia(bool byNumber) {
    if (appmode::isBrowseOnly(browser_.mode())) return;
    Interaction& ui = db_.ui();
    const TreeNode* node = browser_.tree().focusedNode();
    if (!node) return;
    if (browser_.Systemova_Polozka() || node->level() <= 1) {
        ui.message(QStringLiteral("Systemová položka - needitovateľná."));
        return;
    }
    // Data rows count from 1 and edit records from 0: current row 0 is data row 1 and record 0.
    // The editable test stands before at(), so a row that cannot be edited never reaches the
    // records.
    const int row = browser_.P_Zoznam->currentRow() + 1;
    if (!browser_.filler().isEditable(row)) return;
    const EditRecord record = browser_.P_Zoznam_Updates().at(row - 1);
    const int chooser = EditRecord::kindByte(record.chooser);
    const int input = EditRecord::kindByte(record.input);
    QString value = trimBlanks(browser_.P_Zoznam->value(row));
    // Done before the value is asked for, since the list chooser works on the same store as the
    // later write.
    if (!makeCurrent(node)) return;

    if (chooser == 0) {
        if (!valueedit::Zadanie_Hodnoty(ui, QStringLiteral("Zadaj novú hodnotu"), value, input)) return;
    } else if (byNumber) {
        value.clear();
        if (!valueedit::Zadanie_Hodnoty(ui, QStringLiteral("Zadaj novú hodnotu"), value, input)) return;
    } else {
        // The chooser gets the present value and puts the chosen one in its place; a negative
        // chooser kind or a choice not made ends the edit with nothing written.
        if (chooser < 0 || !chooser_.Vyber_zo_Zoznamu(value, chooser)) return;
    }

    const QString normalised = valueedit::normalizuj(value, input);
    // No result means that the text does not fit the input kind, so the edit stops before the
    // database is reached.
    const std::optional<QVariant> parameter = valueedit::parameter(normalised, input);
    if (!parameter) {
        ui.message(QStringLiteral("Zadaná hodnota nie je číslo: ") + normalised);
        return;
    }
    try {
        valueedit::Zapis(db_, record.head, record.condition, *parameter);
    } catch (const DbError& e) {
        ui.message(e.text());
        return;
    }
    // Reached only after a successful write. A changed value asks for refresh kind 2, the
    // additions below for kind 1.
    browser_.Obnov_L_Zoznam(2);
}

const TreeNode* EditingActions::focusedParameter() {
    const TreeNode* node = browser_.tree().focusedNode();
    // makeCurrent is tested last, so a database or language node does not switch the current
    // database.
    if (!node || node->level() < 2 || !makeCurrent(node)) return nullptr;
    return node;
}

void EditingActions::Pridaj_Parameter(const QString& type) {
    // A type that cannot be added is turned away before the current database is switched.
    if (!ParameterAdding::canAdd(type)) return;
    const TreeNode* node = focusedParameter();
    if (!node) return;
    adding_.Pridaj_Parameter(node->id, type);
    browser_.Obnov_L_Zoznam(1);
}

void EditingActions::Pridaj_Prof_Kostru(int kind, int marker) {
    const TreeNode* node = focusedParameter();
    if (!node) return;
    adding_.Pridaj_Prof_Kostru(node->id, kind, marker);
    browser_.Obnov_L_Zoznam(1);
}
