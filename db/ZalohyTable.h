#pragma once
// The backups and the restore as one table: each row is a button of the group "Úprava databáz:"
// and an item of the menu "Akcie" that run the same operation. The operations show their own
// messages, which the batch run and the command line share.
#include "db/Zalohy.h"

#include <QString>
#include <vector>

struct ZalohaEntry {
    const char* objectName;      // the button, e.g. "Backups"
    const char* caption;         // the button's caption
    const char* menuObjectName;  // the menu item, e.g. "M_ZALOHA_VSETKO"
    const char* menuCaption;     // the menu item's caption
    // A restore needs the database to itself: whatever holds a result on it lets go first.
    bool needsDatabaseAlone;
    // fallbackFolder: where the file dialog opens when no backup folder is configured.
    ZalohaVysledok (*operation)(Zalohy& zalohy, const QString& fallbackFolder);
};

namespace zalohytable {

// "Záloha všetkých databáz", "Záloha jednej databázy", "Načítanie databázy zo zálohy", in the
// order of the buttons and of the menu items.
const std::vector<ZalohaEntry>& all();

}  // namespace zalohytable
