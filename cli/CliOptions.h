#pragma once
// The command line of datovy_modul_cli: one command with its arguments, and the options that
// choose the INI, the database, the language and the answers to questions.
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

struct CliOptions {
    QString command;          // backup, restore, truncate, skeleton, import, adjust, list, catalogue, compare, check-prevody, demo
    QStringList arguments;    // the command's own arguments
    QString ini;              // --ini; empty: looked for as the module looks for it
    QString moduleIni;        // --module-ini (demo): where the new module INI goes
    QString bkd;              // --bkd: a DATABAZA of BKDS
    QString out;              // --out (catalogue): the file written; empty: standard output
    bool force = false;       // --force (import): runs although another connection has the BKD open
    std::optional<int> bkdId; // --bkd-id
    int mutacia = 0;          // --mutacia
    std::optional<bool> answerAll;  // --yes / --no
    QMap<int, bool> answers;        // --answer K=ano|nie, by the number of the question asked
    bool newDatabase = false;       // --new (restore): the restore may create a database
    bool allBkd = false;            // --all-bkd (backup): every BKD of BKDS as well
    bool help = false;
    bool version = false;
};

// Reads the arguments (the program itself not included). A usage error gives its text in
// `error` and no options.
std::optional<CliOptions> parseCliOptions(const QStringList& arguments, QString& error);

// The text of --help (and -h), its lines at most kCliUsageWidth characters.
QString cliUsage();
constexpr int kCliUsageWidth = 80;
// "1 otázka", "2 otázky", "5 otázok".
QString questionCount(int n);
