/*
 * Carries out one parsed command on a module session and turns the result into the exit code.
 * run() first makes sure that the expected questions can be answered, then dispatch() picks the
 * command. Each command calls start() to read the settings and open the system connection, and
 * those that work on one BKD then call selectBkd(), which needs the list read through that
 * connection. Changes to data go through the function table by way of runKind(), apart from the
 * full backup; the catalogue commands read whole results into memory and compare or print them.
 * Queries 51 and 52 of the session are shared cursors, so a method that reads one must not call
 * another that reopens it.
 */
#include "cli/CliSession.h"

#include "session/Davka.h"
#include "settings/ModuleIniSearch.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "base/Trim.h"
#include "session/FunctionTable.h"
#include "imports/ImportRun.h"
#include "imports/PrevodyCheck.h"
#include "db/ConnectionString.h"
#include "db/SidecarLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>

namespace {
// Every row of a statement, each as its values in column order (the catalogue and the PREVODY
// check read whole results this way).
std::vector<std::vector<QVariant>> rowsOf(DbConnection& connection, const QString& sql) {
    // The values are copied out, so the result stays usable after the query object is gone. A
    // DbError is not caught here; the callers turn it into a message that says what was being
    // read.
    DbQuery q(&connection);
    q.setSql(sql);
    q.open();
    std::vector<std::vector<QVariant>> out;
    for (q.first(); !q.eof(); q.next()) {
        std::vector<QVariant> row;
        for (int i = 0; i < q.fieldCount(); ++i) row.push_back(q.field(i));
        out.push_back(std::move(row));
    }
    return out;
}

const QString kBkdsList = QStringLiteral("SELECT * FROM BKDS ORDER BY ID_BKD");
const QString kModuleIni = QStringLiteral("datovy_modul.INI");
const QString kBkdsUnread = QStringLiteral("Zoznam BKD databáz sa nepodarilo načítať.");
}  // namespace

CliSession::CliSession(const CliOptions& options, CliInteraction& ui, const QString& executablePath)
    : o_(options),
      ui_(ui),
      executable_(executablePath),
      session_(ui_) {}

CliSession::~CliSession() = default;

// Adds up the questions of all kinds of the command: two imports with 1 and 2 questions give 3. A
// command without kinds, such as restore, counts 0, so a question it does ask is not seen by the
// check in run() and ends in the exception there if nobody can answer.
int CliSession::questionsOf(const CliOptions& o) {
    int n = 0;
    for (const QString& kind : kindsOf(o))
        if (const FunctionEntry* e = functiontable::byKind(kind)) n += e->questions;
    return n;
}

// The order matters twice: dispatch() runs the kinds in it, and the question numbers of --answer
// count through it. The commands that give an empty list are handled in dispatch() before its
// loop.
QStringList CliSession::kindsOf(const CliOptions& o) {
    if (o.command == QLatin1String("truncate")) return {QStringLiteral("premazanie")};
    if (o.command == QLatin1String("skeleton")) return {QStringLiteral("skeleton")};
    if (o.command == QLatin1String("adjust")) return {functiontable::adjustmentKind(o.arguments.value(0).toInt())};
    if (o.command == QLatin1String("import")) return o.arguments;
    return {};
}

void CliSession::usageError(const QString& text) {
    // The progress line is put away first, since the text below goes straight to standard error
    // and not through the interaction.
    ui_.progressHide();
    std::fprintf(stderr, "datovy_modul_cli: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

int CliSession::run() {
    // Without a terminal every question must be answered before anything runs: a command that
    // stopped half-way through a list of imports would leave the first ones written.
    if (!ui_.canAsk()) {
        QStringList texts;  // the questions in the order they would be asked
        // How the database is named inside the question texts: by number when only --bkd-id was
        // given, since its name is not known before anything is opened.
        const QString bkd = o_.bkd.isEmpty() && o_.bkdId ? QStringLiteral("č. ") + QString::number(*o_.bkdId) : o_.bkd;
        for (const QString& kind : kindsOf(o_))
            if (const FunctionEntry* e = functiontable::byKind(kind)) texts << functiontable::questionTexts(*e, bkd);
        // Numbers run on across the kinds. With two imports of 1 and 2 questions and just --answer
        // 1=ano, the check stops at k = 2 and quotes texts[1], the first question of the second
        // import.
        for (int k = 1; k <= questionsOf(o_); ++k)
            if (!ui_.answered(k)) {
                // The count and the texts are read from the table separately, so a missing text
                // leaves out the quotation and does not index past the list.
                const QString quoted = k <= texts.size() ? QStringLiteral(" („") + texts[k - 1] + QStringLiteral("“)")
                                                         : QString();
                usageError(QStringLiteral("Príkaz ") + o_.command + QStringLiteral(" sa pýta (") +
                           questionCount(questionsOf(o_)) + QStringLiteral("), otázka ") + QString::number(k) +
                           quoted +
                           QStringLiteral(" nemá odpoveď a nie je terminál, kde by sa dala položiť. Odpovedzte "
                                          "voľbou --yes, --no alebo --answer ") +
                           QString::number(k) + QStringLiteral("=ano|nie."));
                return kCliUsage;
            }
    }
    // A question can still stay open after the check above: input on the terminal may end, or a
    // command may ask something that questionsOf() does not count.
    try {
        return dispatch();
    } catch (const UnansweredQuestion& q) {
        usageError(QStringLiteral("Otázka ") + QString::number(q.number) + QStringLiteral(" nemá odpoveď: ") + q.text +
                   QStringLiteral(" Príkaz bol zastavený, nič nezapísal. Odpovedzte voľbou --yes, --no alebo --answer ") +
                   QString::number(q.number) + QStringLiteral("=ano|nie."));
        return kCliUsage;
    }
}

// Reads the settings and then opens the system connection; when the first fails, the second is not
// tried. An INI given by --ini is used as it is, with no search. The switch for messages is set
// back on success and on failure alike, because the result is kept in a variable first.
bool CliSession::start(AppModeT mode) {
    const QString ini = o_.ini.isEmpty() ? locateModuleIni(executable_, kModuleIni) : o_.ini;
    ui_.setMessagesAreFailures(true);
    const bool started = session_.readSettings(ini, {QString::number(mode)}, executable_) && session_.openSystem(mode);
    ui_.setMessagesAreFailures(false);
    return started;
}

int CliSession::dispatch() {
    const QString& c = o_.command;
    const QStringList& a = o_.arguments;
    if (c == QLatin1String("backup")) {
        if (a.isEmpty()) return backupAll();
        // Mode 21 serves the commands here other than restore, which needs 20, and the full
        // backup, which needs 101.
        if (!start(21)) return kCliFailed;
        return runKind(QStringLiteral("zaloha-jedna"), a) ? kCliOk : kCliFailed;
    }
    if (c == QLatin1String("restore")) {
        // As the module in mode 20: nothing is opened before the restore.
        if (!start(20)) return kCliFailed;
        // Must be set before the function runs, since runKind() hands over this same object and
        // has no parameter for the option.
        session_.zalohy.novaDatabaza = o_.newDatabase;
        return runKind(QStringLiteral("obnova"), a) ? kCliOk : kCliFailed;
    }
    if (c == QLatin1String("list")) return start(21) ? listDatabases() : kCliFailed;
    if (c == QLatin1String("catalogue")) return writeCatalogue();
    if (c == QLatin1String("compare")) return compareCatalogues();
    if (c == QLatin1String("check-prevody")) return checkPrevody();

    // What is left here is truncate, skeleton, import and adjust; the parser has refused unknown
    // commands. The database is selected once, before the loop, and stays selected for all kinds
    // in the list.
    if (!start(21) || !selectBkd()) return kCliFailed;
    // In the order given; the first that fails ends the command. An import that skipped every
    // row wrote nothing: the command ends with its own status then.
    QStringList committed;
    // Once set, it stays set: if the first of two imports skips every row and the second writes,
    // the command still ends with kCliAllSkipped, so a script learns that one of them did nothing.
    bool allSkipped = false;
    for (const QString& kind : kindsOf(o_)) {
        const Outcome outcome = runKind(kind);
        allSkipped = allSkipped || outcome.allSkipped;
        if (outcome) {
            committed << kind;
            continue;
        }
        // Asked only after a kind has failed, so an import that finished before the interruption
        // is counted as saved and listed by name.
        if (ImportRun::stopRequested()) {
            ui_.failure(QStringLiteral("Príkaz bol prerušený (Ctrl+C). Uložené importy: ") +
                        (committed.isEmpty() ? QStringLiteral("žiadne") : committed.join(QStringLiteral(", "))) +
                        QStringLiteral(". Import ") + kind +
                        QStringLiteral(" nebol uložený: databázy zostali také, aké boli pred ním."));
            return kCliInterrupted;
        }
        // A question answered No ends the emptying without a message of its own.
        if (!outcome.shown && c == QLatin1String("truncate")) ui_.failure(QStringLiteral("Databáza nebola premazaná."));
        // The kinds after the failed one are not started; those before it stay written, as there
        // is no transaction around the list.
        return kCliFailed;
    }
    return allSkipped ? kCliAllSkipped : kCliOk;
}

// Every function gets the same context and takes from it what it needs. The table entry is used
// without a null check, so the kind must be one of the names written in this class or one the
// parser has checked.
Outcome CliSession::runKind(const QString& kind, const QStringList& arguments) {
    FunctionContext context;
    context.zalohy = &session_.zalohy;
    context.upravy = &session_.upravy;
    context.importy = &session_.importy;
    context.arguments = arguments;
    return functiontable::run(*functiontable::byKind(kind), context, ui_);
}

int CliSession::backupAll() {
    if (!start(101)) return kCliFailed;
    // Set after start() and before the batch, which receives this object and not the command's
    // options.
    session_.zalohy.vsetkyBkd = o_.allBkd;
    const Outcome outcome = Davkove_Spracovanie(101, session_.db, session_.zalohy);
    // An outcome already shown to the user is not repeated, and one without text prints nothing.
    // The exit code depends on ok alone.
    if (!outcome.shown && !outcome.text().isEmpty()) {
        if (outcome.ok)
            ui_.print(outcome.text());
        else
            ui_.failure(outcome.text());
    }
    return outcome.ok ? kCliOk : kCliFailed;
}

// Finds a database in BKDS by number or, without one, by name, and returns the number and the name
// as the table has them. An id of 0 means not found throughout, which is why the loops can use it
// as their stop condition. Failures are reported here, so callers just return.
bool CliSession::resolveBkd(const QString& bkd, std::optional<int> bkdId, uint16_t& id, QString& name) {
    id = 0;
    name.clear();
    if (!session_.db.Query(51, kBkdsList)) {
        ui_.failure(Outcome::failure(kBkdsUnread, session_.db.lastError()).text());
        return false;
    }
    try {
        DbQuery& q = session_.db.ADOQuery51;
        const auto nameOf = [&] { return trimBlanks(q.field(QStringLiteral("DATABAZA")).toString()); };
        if (bkdId) {
            for (q.first(); !q.eof() && id == 0; q.next())
                if (Hodn_Int(q.field(QStringLiteral("ID_BKD"))) == *bkdId) {
                    id = uint16_t(*bkdId);
                    name = nameOf();
                }
        } else {
            // The name as written first, then in any case, as the server compares names.
            for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
                // With Test as number 3 and TEST as number 5, asking for TEST finds 5 in the exact
                // pass; a single pass ignoring case would stop at 3. When the first pass has a
                // match, id is no longer 0 and the second does nothing. Among equal names the
                // lowest number wins, because the list is ordered by it.
                for (q.first(); !q.eof() && id == 0; q.next())
                    if (nameOf().compare(bkd, cs) == 0) {
                        id = uint16_t(Hodn_Int(q.field(QStringLiteral("ID_BKD"))));
                        name = nameOf();
                    }
            }
        }
    } catch (const DbError&) {
        // The number is stored before the name is read, so an error between the two leaves half a
        // result. Setting it back to 0 leads to the failure message below.
        id = 0;
    }
    if (id != 0) return true;
    if (bkdId)
        ui_.failure(Outcome::failure(QStringLiteral("Databázu BKD č. ") + QString::number(*bkdId) +
                                         QStringLiteral(" sa nepodarilo otvoriť."),
                                     QStringLiteral("Databáza č. ") + QString::number(*bkdId) +
                                         QStringLiteral(" nie je v zozname BKD databáz (tabuľka BKDS)."))
                        .text());
    else
        ui_.failure(QStringLiteral("Databáza ") + bkd + QStringLiteral(" nie je v zozname BKD databáz."));
    return false;
}

// Tells whether the command may have the database to itself, and reports it when not. True also
// covers the cases where this check has nothing to decide: a server engine, or a file that does
// not exist.
bool CliSession::aloneOn(const QString& name) {
    const QString prefix = session_.start.settings.SQLK;
    if (!connstr::isEmbedded(prefix)) return true;  // the server's own locks keep writers apart
    // With Folder=/data and the name SKLAD this gives /data/SKLAD.sqlite. The name should be the
    // one from BKDS, since on a file system that tells case apart the user's spelling could miss
    // the file.
    const QString file = QDir(connstr::value(prefix, QStringLiteral("Folder"))).filePath(name + QStringLiteral(".sqlite"));
    if (!QFileInfo(file).isFile()) return true;  // the open says why
    // Every embedded connection holds the sidecar shared: exclusively it is free only when none
    // has the file open. Let go at once; the command's own connection takes it shared.
    SidecarLock probe;
    // Only Busy refuses. If the lock cannot be tried for another reason, the command goes on and
    // opening the database decides.
    if (probe.tryAcquire(file, SidecarLock::Mode::Exclusive, 0) != SidecarLock::Result::Busy) return true;
    ui_.failure(QStringLiteral("Databázu ") + name +
                QStringLiteral(" má otvorenú iné spojenie (modul alebo iný program). Zatvorte ju tam a spustite "
                               "príkaz znova.") +
                (o_.command == QLatin1String("import")
                     ? QStringLiteral(" Import napriek tomu spustí voľba --force.")
                     : QString()));
    return false;
}

bool CliSession::selectBkd(const QString& bkd, std::optional<int> bkdId) {
    uint16_t id = 0;
    QString name;
    if (!resolveBkd(bkd, bkdId, id, name)) return false;
    const QString& c = o_.command;
    // Adjustments and the reading commands are not in this list and run beside other connections.
    // The option --force takes just import out of it; truncate and skeleton cannot be forced.
    const bool destructive = c == QLatin1String("truncate") || c == QLatin1String("skeleton") ||
                             (c == QLatin1String("import") && !o_.force);
    // Must come before the database is opened below: this session's own shared lock would
    // otherwise make the probe report Busy.
    if (destructive && !aloneOn(name)) return false;
    // Forgets earlier errors, so that the reason given in the failure below belongs to this
    // opening.
    session_.db.clearLastError();
    // The parser keeps the language between 0 and 65535, so the narrowing loses nothing.
    if (session_.store.params.Kontrola_BKD(id, uint16_t(o_.mutacia))) return true;
    ui_.failure(Outcome::failure(QStringLiteral("Databázu BKD č. ") + QString::number(id) +
                                     (o_.mutacia ? QStringLiteral(" s jazykovou mutáciou ") + QString::number(o_.mutacia)
                                                 : QString()) +
                                     QStringLiteral(" sa nepodarilo otvoriť."),
                                 session_.db.lastError())
                    .text());
    return false;
}

std::optional<Catalogue> CliSession::catalogueOf(const QString& bkdOrFile) {
    // An existing file wins over a database of the same name, so a file called SKLAD in the
    // current folder is read as an exported catalogue. Anything else is looked up in BKDS and
    // needs start() to have run.
    if (QFileInfo(bkdOrFile).isFile()) {
        QFile f(bkdOrFile);
        if (!f.open(QIODevice::ReadOnly)) {
            ui_.failure(QStringLiteral("Súbor katalógu sa nedá čítať: ") + bkdOrFile);
            return std::nullopt;
        }
        // Text that does not parse as a catalogue arrives here as an exception and becomes a
        // message with its reason.
        try {
            return Catalogue::fromExport(QString::fromUtf8(f.readAll()));
        } catch (const std::runtime_error& e) {
            ui_.failure(Outcome::failure(QStringLiteral("Súbor nie je katalóg databázy: ") + bkdOrFile,
                                         QString::fromStdString(e.what()))
                            .text());
            return std::nullopt;
        }
    }
    return catalogueOfBkd(bkdOrFile.trimmed(), std::nullopt);
}

std::optional<Catalogue> CliSession::catalogueOfBkd(const QString& name, std::optional<int> bkdId) {
    // Has to come first: the rows below are read from ADOConnection1, which must be on the wanted
    // database by then.
    if (!selectBkd(name, bkdId)) return std::nullopt;
    DbConnection& bkd = session_.db.ADOConnection1;
    const auto rows = [&bkd](const QString& sql) { return rowsOf(bkd, sql); };
    try {
        return Catalogue(rows, bkd.engine() == ::Engine::Embedded ? Catalogue::Engine::Embedded
                                                                             : Catalogue::Engine::SqlServer);
    } catch (const DbError& e) {
        ui_.failure(Outcome::failure(QStringLiteral("Katalóg databázy ") + session_.db.AktBKD.name +
                                         QStringLiteral(" sa nepodarilo načítať."),
                                     e.text())
                        .text());
        return std::nullopt;
    }
}

int CliSession::writeCatalogue() {
    if (!start(21)) return kCliFailed;
    const std::optional<Catalogue> catalogue = catalogueOfBkd(o_.bkd, o_.bkdId);
    if (!catalogue) return kCliFailed;
    // The whole text is built before any output is opened, so a database that cannot be read
    // leaves an existing file untouched.
    const QByteArray text = (QStringLiteral("# Katalóg databázy ") + session_.db.AktBKD.name +
                             QStringLiteral(" (datovy_modul_cli catalogue): N ID_PARAM, ID_MAJ_PARAM, ID_TYP_PARAM, popis, "
                                            "popis v mutácii, hodnota; A objekt, jeho PARAM\n") +
                             catalogue->exportText())
                                .toUtf8();
    // No message follows on this path, so that redirected output holds the catalogue and nothing
    // else.
    if (o_.out.isEmpty()) {
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return kCliOk;
    }
    // QSaveFile writes to a temporary file and puts it in place at commit(). If opening, writing
    // or committing fails, an earlier catalogue under this name is kept. A partial write counts as
    // a failure too.
    QSaveFile f(o_.out);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
        ui_.failure(Outcome::failure(QStringLiteral("Katalóg sa nepodarilo zapísať: ") + o_.out, f.errorString()).text());
        return kCliFailed;
    }
    ui_.print(QStringLiteral("Katalóg databázy ") + session_.db.AktBKD.name + QStringLiteral(" zapísaný: ") + o_.out);
    return kCliOk;
}

// Exit codes follow the manner of diff: kCliOk for equal, kCliFailed for different, and kCliUsage
// when either side cannot be read. A script can thus tell a difference from a comparison that did
// not take place.
int CliSession::compareCatalogues() {
    const QStringList& a = o_.arguments;
    // Databases are opened only when an argument names one.
    if (!(QFileInfo(a[0]).isFile() && QFileInfo(a[1]).isFile()) && !start(21)) return kCliUsage;
    const std::optional<Catalogue> first = catalogueOf(a[0]);
    if (!first) return kCliUsage;
    const std::optional<Catalogue> second = catalogueOf(a[1]);
    if (!second) return kCliUsage;
    const QStringList differences = catalogueDifferences(*first, *second);
    for (const QString& line : differences) ui_.print(line);
    if (differences.isEmpty()) {
        ui_.print(QStringLiteral("Katalógy ") + a[0] + QStringLiteral(" a ") + a[1] + QStringLiteral(" sa zhodujú."));
        return kCliOk;
    }
    // Both names go into one arg() call, so a name that itself contains %3 is not taken for a
    // placeholder.
    ui_.print(QStringLiteral("Katalógy sa líšia v %1 uzloch (- len v %2, + len v %3).")
                  .arg(differences.size())
                  .arg(a[0], a[1]));
    return kCliFailed;
}

// Uses the exit codes in the same way as compareCatalogues(): kCliFailed means that something is
// missing, so every step that fails before there is a result returns kCliUsage.
int CliSession::checkPrevody() {
    if (!start(21)) return kCliUsage;
    const std::optional<Catalogue> catalogue = catalogueOfBkd(o_.bkd, o_.bkdId);
    if (!catalogue) return kCliUsage;
    if (!session_.db.Open_IMP()) return kCliUsage;
    DbConnection& prevody = session_.db.ADOConnection6;
    // Reads from ADOConnection6, opened by Open_IMP() just above, while the catalogue came from
    // the BKD on ADOConnection1.
    const auto rows = [&prevody](const QString& sql) { return rowsOf(prevody, sql); };
    std::vector<prevodycheck::Finding> findings;
    try {
        findings = prevodycheck::check(*catalogue, rows);
    } catch (const DbError& e) {
        ui_.failure(Outcome::failure(QStringLiteral("Databázu PREVODY sa nepodarilo prečítať."), e.text()).text());
        return kCliUsage;
    }
    const QString& name = session_.db.AktBKD.name;
    const QString text = prevodycheck::report(findings, name);
    if (!text.isEmpty()) std::fputs(text.toUtf8().constData(), stdout);
    // The exit code follows missing() alone; a finding for which it is false does not change it.
    const bool missing = std::any_of(findings.begin(), findings.end(), [](const auto& f) { return f.missing(); });
    // A comment, so that the output runs as it stands on PREVODY.
    const QString summary = missing ? QStringLiteral("-- V PREVODY chýbajú odkazy na uzly databázy ") + name + QStringLiteral(".\n")
                                    : QStringLiteral("-- V PREVODY nechýba nič, čo by sa dalo doplniť z databázy ") + name +
                                          QStringLiteral(".\n");
    std::fputs(summary.toUtf8().constData(), stdout);
    return missing ? kCliFailed : kCliOk;
}

int CliSession::listDatabases() {
    if (!session_.db.Query(51, kBkdsList)) {
        ui_.failure(Outcome::failure(kBkdsUnread, session_.db.lastError()).text());
        return kCliFailed;
    }
    try {
        struct Row {
            int id;
            QString line;
        };
        // The list is read to its end before the first line is printed, so an error while reading
        // it leaves no partial list on the output.
        QList<Row> rows;
        DbQuery& q = session_.db.ADOQuery51;
        const auto text = [](DbQuery& from, const char* column) {
            return trimBlanks(from.field(QLatin1String(column)).toString());
        };
        for (q.first(); !q.eof(); q.next()) {
            const int id = Hodn_Int(q.field(QStringLiteral("ID_BKD")));
            // A row with number 3, DATABAZA SKLAD, NAZOV Hlavný sklad and no language name becomes
            // "BKD 3: SKLAD – Hlavný sklad". Empty columns leave out their part together with its
            // punctuation.
            QString line = QStringLiteral("BKD %1: %2").arg(id).arg(text(q, "DATABAZA"));
            if (!text(q, "NAZOV").isEmpty()) line += QStringLiteral(" – ") + text(q, "NAZOV");
            if (!text(q, "JAZYK_NAZOV").isEmpty()) line += QStringLiteral(" (jazyk 0: ") + text(q, "JAZYK_NAZOV") + ')';
            if (id == session_.start.settings.BKD) line += QStringLiteral(" [BKD centrálneho INI]");
            rows << Row{id, line};
        }
        for (const Row& r : rows) {
            ui_.print(r.line);
            // If the languages of one database cannot be queried, its own line stays and the list
            // goes on with the next. The number comes from an int, so it can be joined to the SQL
            // without quoting.
            if (!session_.db.Query(52, QStringLiteral("SELECT * FROM MUTACIE WHERE ID_BKD = ") + QString::number(r.id)))
                continue;
            DbQuery& m = session_.db.ADOQuery52;
            for (m.first(); !m.eof(); m.next())
                ui_.print(QStringLiteral("  jazyk %1: %2").arg(Hodn_Int(m.field(QStringLiteral("ID_MUTACIA")))).arg(text(m, "JAZYK_NAZOV")));
        }
    } catch (const DbError& e) {
        ui_.failure(Outcome::failure(kBkdsUnread, e.text()).text());
        return kCliFailed;
    }
    return kCliOk;
}
