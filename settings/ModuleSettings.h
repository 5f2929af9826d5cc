#pragma once
// Everything read at start from the module INI and the central INI. Fields carry the names of
// their INI keys. Read-only after start, except BKD_DATABAZA (set when the BKDS list is read).
#include <QString>
#include <QStringList>
#include <cstdint>

struct ModuleSettings {
    QString CONFIG;          // [CESTY] CONFIG, as written: path of the central INI
    QString ZALOHY;          // [CESTY] ZALOHY, trimmed: folder of backup files
    bool Maximized = false;  // [SETUP] Maximized, integer flag
    QString SQLI;            // [SETUP] SQLI, as written: connection string of PREVODY
    QString DBUSER, DBPASS;  // [SETUP] administrator login
    QString SYSUSER, SYSPASS;  // [SETUP] system login of the four connections
    QStringList DBVIEWS_NAZOV;   // [DBVIEWS] iNAZOV, i = 1..POCET
    QStringList DBVIEWS_PRIKAZ;  // [DBVIEWS] iPRIKAZ, same length and order
    QString SQLK;            // [DATABAZY] SQLK, as written: connection-string prefix
    QString BDS;             // [DATABAZY] BDS, trimmed
    int32_t BKD = 0;         // [DATABAZY] BKD: ID_BKD of the database that is backed up
    QString BKD_DATABAZA;    // DATABAZA of the BKDS row whose ID_BKD equals BKD
    QString BOD, BDU, BDZ;   // [DATABAZY], trimmed: databases that are only backed up
};

// The mode number: decides the panel shown, the allowed switches and whether editing is offered.
using AppModeT = uint8_t;

// What each mode number means. Every test of a mode number is one of these; no other file
// compares mode numbers.
namespace appmode {
// A failed start, or a run whose windows are being closed: like a batch run, the main window
// then closes without asking.
constexpr AppModeT kEnded = 255;
// The basic view's mode after the switch to it (Ctrl+Shift+F1).
constexpr AppModeT kBasicView = 2;

// 0 as the first argument (or none) stands for no mode: [SETUP] APP_MOD is read instead.
constexpr bool isUnset(AppModeT m) { return m == 0; }
// Mode 0 only browses: the tree and the property list offer no context menus and no editing,
// the restore is not in the menu.
constexpr bool isBrowseOnly(AppModeT m) { return m == 0; }
// At most 100: the window is shown and the message loop runs; above, a batch run.
constexpr bool isInteractive(AppModeT m) { return m <= 100; }
// Below 100: the SQL browser's prepared commands are read, and closing the window asks first.
constexpr bool readsPreparedCommands(AppModeT m) { return m < 100; }
constexpr bool asksBeforeClosing(AppModeT m) { return m < 100; }
// 101: the batch run backs up every database.
constexpr bool isBatchBackup(AppModeT m) { return m == 101; }
// 19: the SQL browser on its own: no central INI, titled after the executable, CONECT builds on
// SQLI; it can switch only to the SQL browser's mode 11.
constexpr bool isStandaloneSqlBrowser(AppModeT m) { return m == 19; }
// 10 and 20 start without the system database: it is not opened and the tree is not built.
constexpr bool startsWithoutSystemDatabase(AppModeT m) { return m == 10 || m == 20; }
// The modes ending in 0 (10, 20, 30) were entered without the parameter tree: the basic view
// reached from them builds it first.
constexpr bool isWithoutTree(AppModeT m) { return m == 10 || m == 20 || m == 30; }

// The panel a mode shows; any mode not named shows the basic view.
constexpr bool showsSqlBrowser(AppModeT m) { return m == 10 || m == 11 || m == 19; }
constexpr bool showsFunctions(AppModeT m) { return m == 20 || m == 21; }
constexpr bool showsGridImport(AppModeT m) { return m == 30 || m == 31; }
// The basic view keeps modes 0, 1 and 2; it shows any other mode as 0.
constexpr bool keptByBasicView(AppModeT m) { return m <= 2; }

// The mode switches: whether each is allowed from a mode, and the mode it switches to.
constexpr bool canSwitchToBasicView(AppModeT m) { return m > 2 && !isStandaloneSqlBrowser(m); }
constexpr bool canSwitchToSqlBrowser(AppModeT m) { return m >= 2; }
constexpr bool canSwitchToOtherPanels(AppModeT m) { return m >= 2 && !isStandaloneSqlBrowser(m); }
constexpr AppModeT sqlBrowserModeFrom(AppModeT m) { return m == 20 || m == 30 ? 10 : 11; }
constexpr AppModeT functionsModeFrom(AppModeT m) { return m == 10 || m == 30 ? 20 : 21; }
constexpr AppModeT gridImportModeFrom(AppModeT m) { return m == 10 || m == 20 ? 30 : 31; }
}  // namespace appmode
