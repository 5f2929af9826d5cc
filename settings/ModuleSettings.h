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
