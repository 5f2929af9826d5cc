#pragma once
// The batch run: a start with a mode of 101 or more shows no window. Mode 101 backs up every
// database; 102 and above only opened the system database at start.
#include "settings/ModuleSettings.h"
#include "db/Zalohy.h"

class Databases;

// Reads the BKD list to learn which database the configured BKD is, then runs the backup of all
// databases as the functions panel runs it, with its messages. The outcome is what a scheduler
// is told; a BKD list that cannot be read fails without a message shown.
Outcome Davkove_Spracovanie(AppModeT mode, Databases& db, Zalohy& zalohy);
