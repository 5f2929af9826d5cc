#pragma once
// One row per operation of the functions panel that the database can refuse: the backup and the
// restore through a folder that cannot be written, the import, the adjustment, the emptying, a
// branch copy and a branch deletion through a trigger that raises a known text. The core's test
// runs each row through the panel's handler, the command line's test through a real process;
// both read the database's text on the line after the operation's own message.
#include <QString>
#include <QStringList>
#include <vector>

namespace failurerows {

// What the triggers raise.
inline const QString kRaised = QStringLiteral("spúšťač odmietol zápis");

enum class Refusal {
    BackupFolder,    // the backup folder cannot be written
    DatabaseFolder,  // the folder of the databases cannot be written
    Trigger,         // the triggers below, in BKD_DEMO
};

struct Row {
    const char* what;
    const char* kind;        // the row of the functions panel's table
    QStringList arguments;   // the row's arguments, as the command line gives them
    QStringList command;     // the command line, after --ini
    Refusal refusal;
    QStringList triggers;    // CREATE TRIGGER statements for BKD_DEMO
    QString message;         // the operation's own message, first and unchanged
};

inline QString raising(const char* when, const char* table) {
    return QStringLiteral("CREATE TRIGGER odmietnutie_%2_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, '%3'); END")
        .arg(QLatin1String(when), QLatin1String(table), kRaised);
}

inline const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"záloha", "zaloha-jedna", {"BKD_DEMO"}, {"backup", "BKD_DEMO"}, Refusal::BackupFolder, {},
         QStringLiteral("Nastala chyba pri načítavaní databázy: BKD_DEMO. ")},
        {"obnova", "obnova", {"BOD", "zalohy/BOD_1.bak"}, {"restore", "BOD", "zalohy/BOD_1.bak"},
         Refusal::DatabaseFolder, {}, QStringLiteral("Nastala chyba pri načítavaní databázy: BOD")},
        {"import", "farby", {}, {"--bkd", "BKD_DEMO", "import", "farby"}, Refusal::Trigger,
         {raising("INSERT", "HODN_030")},
         QStringLiteral("Nastala chyba pri importovaní farieb.\nNič nebolo importované.")},
        {"úprava", "uprava-5", {}, {"--bkd", "BKD_DEMO", "--answer", "1=nie", "adjust", "5"}, Refusal::Trigger,
         {raising("UPDATE", "PARAM_03"), raising("UPDATE", "HODN_011")},
         QStringLiteral("Nastala chyba pri úprave dát. Databáza zostala bez zmeny.")},
        {"premazanie", "premazanie", {}, {"--yes", "truncate", "BKD_DEMO"}, Refusal::Trigger,
         {raising("DELETE", "PARAM_01")},
         QStringLiteral("Nastala chyba pri premazávaní databáz. Databáza zostala bez zmeny.")},
        {"kópia vetvy (úprava 3)", "uprava-3", {}, {"--bkd", "BKD_DEMO", "adjust", "3"}, Refusal::Trigger,
         {raising("INSERT", "PARAM_03")},
         QStringLiteral("Nastala chyba pri úprave dát. Databáza zostala bez zmeny.")},
        {"mazanie vetvy (úprava 2)", "uprava-2", {}, {"--bkd", "BKD_DEMO", "adjust", "2"}, Refusal::Trigger,
         {raising("DELETE", "PARAM_03")},
         QStringLiteral("Nastala chyba pri úprave dát. Databáza zostala bez zmeny.")},
    };
    return table;
}

}  // namespace failurerows
