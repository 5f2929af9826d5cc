#pragma once
// datovy_modul_cli demo PRIEČINOK: a first installation to start from, made by the package's own
// program. The databases and the central INI go into the folder (new or empty); the module INI
// goes where the programs look for it, the user's configuration folder, unless one is there.
#include "cli/CliOptions.h"

// The exit code: 0 written, 1 refused or failed (the reason on standard error).
int runDemoCommand(const CliOptions& options, const QString& executablePath);
