#include "cli/CliSession.h"

#include "session/Davka.h"
#include "settings/ModuleIniSearch.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "base/Trim.h"
#include "session/FunctionTable.h"

#include <cstdio>

namespace {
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

int CliSession::questionsOf(const CliOptions& o) {
    int n = 0;
    for (const QString& kind : kindsOf(o))
        if (const FunctionEntry* e = functiontable::byKind(kind)) n += e->questions;
    return n;
}

QStringList CliSession::kindsOf(const CliOptions& o) {
    if (o.command == QLatin1String("truncate")) return {QStringLiteral("premazanie")};
    if (o.command == QLatin1String("skeleton")) return {QStringLiteral("skeleton")};
    if (o.command == QLatin1String("adjust")) return {functiontable::adjustmentKind(o.arguments.value(0).toInt())};
    if (o.command == QLatin1String("import")) return o.arguments;
    return {};
}

void CliSession::usageError(const QString& text) {
    ui_.progressHide();
    std::fprintf(stderr, "datovy_modul_cli: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

int CliSession::run() {
    // Without a terminal every question must be answered before anything runs: a command that
    // stopped half-way through a list of imports would leave the first ones written.
    if (!ui_.canAsk())
        for (int k = 1; k <= questionsOf(o_); ++k)
            if (!ui_.answered(k)) {
                usageError(QStringLiteral("Príkaz ") + o_.command + QStringLiteral(" sa pýta (") +
                           questionCount(questionsOf(o_)) + QStringLiteral("), otázka ") + QString::number(k) +
                           QStringLiteral(" nemá odpoveď a nie je terminál, kde by sa dala položiť. Odpovedzte "
                                          "voľbou --yes, --no alebo --answer ") +
                           QString::number(k) + QStringLiteral("=ano|nie."));
                return kCliUsage;
            }
    try {
        return dispatch();
    } catch (const UnansweredQuestion& q) {
        usageError(QStringLiteral("Otázka ") + QString::number(q.number) + QStringLiteral(" nemá odpoveď: ") + q.text +
                   QStringLiteral(" Príkaz bol zastavený, nič nezapísal. Odpovedzte voľbou --yes, --no alebo --answer ") +
                   QString::number(q.number) + QStringLiteral("=ano|nie."));
        return kCliUsage;
    }
}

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
        if (!start(21)) return kCliFailed;
        return runKind(QStringLiteral("zaloha-jedna"), a) ? kCliOk : kCliFailed;
    }
    if (c == QLatin1String("restore")) {
        // As the module in mode 20: nothing is opened before the restore.
        if (!start(20)) return kCliFailed;
        return runKind(QStringLiteral("obnova"), a) ? kCliOk : kCliFailed;
    }
    if (c == QLatin1String("list")) return start(21) ? listDatabases() : kCliFailed;

    if (!start(21) || !selectBkd()) return kCliFailed;
    // In the order given; the first that fails ends the command. An import that skipped every
    // row wrote nothing: the command ends with its own status then.
    bool allSkipped = false;
    for (const QString& kind : kindsOf(o_)) {
        const Outcome outcome = runKind(kind);
        allSkipped = allSkipped || outcome.allSkipped;
        if (outcome) continue;
        // A question answered No ends the emptying without a message of its own.
        if (!outcome.shown && c == QLatin1String("truncate")) ui_.failure(QStringLiteral("Databáza nebola premazaná."));
        return kCliFailed;
    }
    return allSkipped ? kCliAllSkipped : kCliOk;
}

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
    const Outcome outcome = Davkove_Spracovanie(101, session_.db, session_.zalohy);
    if (!outcome.shown && !outcome.text().isEmpty()) {
        if (outcome.ok)
            ui_.print(outcome.text());
        else
            ui_.failure(outcome.text());
    }
    return outcome.ok ? kCliOk : kCliFailed;
}

bool CliSession::selectBkd() {
    uint16_t id = o_.bkdId ? uint16_t(*o_.bkdId) : 0;
    if (!o_.bkdId) {
        if (!session_.db.Query(51, kBkdsList)) {
            ui_.failure(Outcome::failure(kBkdsUnread, session_.db.lastError()).text());
            return false;
        }
        try {
            DbQuery& q = session_.db.ADOQuery51;
            // The name as written first, then in any case, as the server compares names.
            for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
                for (q.first(); !q.eof() && id == 0; q.next())
                    if (trimBlanks(q.field(QStringLiteral("DATABAZA")).toString()).compare(o_.bkd, cs) == 0)
                        id = uint16_t(Hodn_Int(q.field(QStringLiteral("ID_BKD"))));
            }
        } catch (const DbError&) {
            id = 0;
        }
        if (id == 0) {
            ui_.failure(QStringLiteral("Databáza ") + o_.bkd + QStringLiteral(" nie je v zozname BKD databáz."));
            return false;
        }
    }
    if (session_.store.params.Kontrola_BKD(id, uint16_t(o_.mutacia))) return true;
    ui_.failure(QStringLiteral("Databázu BKD č. ") + QString::number(id) +
                (o_.mutacia ? QStringLiteral(" s jazykovou mutáciou ") + QString::number(o_.mutacia) : QString()) +
                QStringLiteral(" sa nepodarilo otvoriť."));
    return false;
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
        QList<Row> rows;
        DbQuery& q = session_.db.ADOQuery51;
        const auto text = [](DbQuery& from, const char* column) {
            return trimBlanks(from.field(QLatin1String(column)).toString());
        };
        for (q.first(); !q.eof(); q.next()) {
            const int id = Hodn_Int(q.field(QStringLiteral("ID_BKD")));
            QString line = QStringLiteral("BKD %1: %2").arg(id).arg(text(q, "DATABAZA"));
            if (!text(q, "NAZOV").isEmpty()) line += QStringLiteral(" – ") + text(q, "NAZOV");
            if (!text(q, "JAZYK_NAZOV").isEmpty()) line += QStringLiteral(" (jazyk 0: ") + text(q, "JAZYK_NAZOV") + ')';
            if (id == session_.start.settings.BKD) line += QStringLiteral(" [BKD centrálneho INI]");
            rows << Row{id, line};
        }
        for (const Row& r : rows) {
            ui_.print(r.line);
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
