#pragma once
// The collation DM_SK of the embedded engine: Slovak alphabetical order as SQL Server's
// Slovak_CI_AS sorts (c < č < d, h < ch < i; case ignored, accents not), for the ORDER BY of
// texts the module writes (Dialect::orderText). Registered on every embedded connection and
// never named in a schema or an index, so other programs still open the files.
#include <QString>

struct sqlite3;

namespace slovakcollation {

// Registers DM_SK on the connection; false when SQLite refused it.
bool registerOn(sqlite3* db);
// The order of two texts: negative, 0 or positive.
int compare(const QString& a, const QString& b);

}  // namespace slovakcollation
