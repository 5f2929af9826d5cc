#pragma once
// One run of the command line: the settings read as the module reads them, the database form's
// core (connections, parameter store, adjustments, backups, imports) wired as in the module, and
// the one command of the options run through the same operations and messages as the
// functions panel.
#include "session/Session.h"
#include "cli/CliInteraction.h"
#include "cli/CliOptions.h"
#include "store/Catalogue.h"

#include <optional>

// The exit codes.
enum CliExit { kCliOk = 0, kCliFailed = 1, kCliUsage = 2, kCliAllSkipped = 3, kCliInterrupted = 130 };

class CliSession {
public:
    CliSession(const CliOptions& options, CliInteraction& ui, const QString& executablePath);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    int run();

    // How many questions the command may ask, in all.
    static int questionsOf(const CliOptions& options);
    // The kinds of the functions panel's table the command runs after it opened its BKD, in order.
    static QStringList kindsOf(const CliOptions& options);

private:
    int dispatch();
    bool start(AppModeT mode);
    bool selectBkd() { return selectBkd(o_.bkd, o_.bkdId); }
    // Opens the BKD named, or of the number, in the language of the options.
    bool selectBkd(const QString& bkd, std::optional<int> bkdId);
    // The BKD's ID_BKD and name from BKDS; false, told, when it is not there.
    bool resolveBkd(const QString& bkd, std::optional<int> bkdId, uint16_t& id, QString& name);
    // Embedded engine: false, told, while another connection holds the BKD's file open.
    bool aloneOn(const QString& name);
    // The catalogue of the BKD named (opened for it), or of a catalogue file; told when unreadable.
    std::optional<Catalogue> catalogueOf(const QString& bkdOrFile);
    std::optional<Catalogue> catalogueOfBkd(const QString& bkd, std::optional<int> bkdId);
    int writeCatalogue();
    int compareCatalogues();
    // What PREVODY lacks for the BKD, and the statements that fill it; writes nothing.
    int checkPrevody();
    // Runs the row of the kind as the functions panel does; its outcome has been shown.
    Outcome runKind(const QString& kind, const QStringList& arguments = {});
    int backupAll();
    int listDatabases();
    void usageError(const QString& text);

    const CliOptions& o_;
    CliInteraction& ui_;
    QString executable_;
    Session session_;
};
