#include "cli/CliSession.h"

#include "session/Davka.h"
#include "settings/ModuleIniSearch.h"
#include "db/DbError.h"
#include "db/Konverzie.h"
#include "base/Trim.h"
#include "imports/ImportTable.h"

#include <cstdio>

namespace {
const QString kBkdsList = QStringLiteral("SELECT * FROM BKDS ORDER BY ID_BKD");
const QString kModuleIni = QStringLiteral("datovy_modul.INI");
}  // namespace

CliSession::CliSession(const CliOptions& options, CliInteraction& ui, const QString& executablePath)
    : o_(options),
      ui_(ui),
      executable_(executablePath),
      session_(ui_) {}

CliSession::~CliSession() = default;

int CliSession::questionsOf(const CliOptions& o) {
    if (o.command == QLatin1String("truncate")) return 2;
    if (o.command == QLatin1String("adjust")) return o.arguments.value(0).toInt() == 5 ? 1 : 0;
    if (o.command == QLatin1String("import")) {
        int n = 0;
        for (const QString& kind : o.arguments)
            if (const ImportEntry* e = importtable::byKind(kind)) n += e->questions;
        return n;
    }
    return 0;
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
    return session_.readSettings(ini, {QString::number(mode)}, executable_) && session_.openSystem(mode);
}

int CliSession::dispatch() {
    const QString& c = o_.command;
    const QStringList& a = o_.arguments;
    if (c == QLatin1String("backup")) {
        if (a.isEmpty()) return backupAll();
        if (!start(21)) return kCliFailed;
        return session_.zalohy.Zalohuj_Databazu(a[0]).ok ? kCliOk : kCliFailed;
    }
    if (c == QLatin1String("restore")) {
        // As the module in mode 20: nothing is opened before the restore.
        if (!start(20)) return kCliFailed;
        return session_.zalohy.Obnov_Databazu(a[1], a[0]).ok ? kCliOk : kCliFailed;
    }
    if (c == QLatin1String("list")) return start(21) ? listDatabases() : kCliFailed;

    if (!start(21) || !selectBkd()) return kCliFailed;
    if (c == QLatin1String("truncate")) {
        const int shown = ui_.messages();
        if (session_.upravy.TRUNCClick()) return kCliOk;
        if (ui_.messages() == shown) ui_.print(QStringLiteral("Databáza nebola premazaná."));
        return kCliFailed;
    }
    if (c == QLatin1String("skeleton")) return runImport(importtable::skeleton()) ? kCliOk : kCliFailed;
    if (c == QLatin1String("adjust")) return session_.upravy.UPRAVAClick(a[0].toInt()) ? kCliOk : kCliFailed;
    // import: in the order given; the first that fails ends the command.
    for (const QString& kind : a)
        if (!runImport(*importtable::byKind(kind))) return kCliFailed;
    return kCliOk;
}

int CliSession::backupAll() {
    if (!start(101)) return kCliFailed;
    const ZalohaVysledok outcome = Davkove_Spracovanie(101, session_.db, session_.zalohy);
    if (!outcome.shown && !outcome.sprava.isEmpty()) ui_.print(outcome.sprava);
    return outcome.ok ? kCliOk : kCliFailed;
}

bool CliSession::selectBkd() {
    uint16_t id = o_.bkdId ? uint16_t(*o_.bkdId) : 0;
    if (!o_.bkdId) {
        if (!session_.db.Query(51, kBkdsList)) {
            ui_.message(QStringLiteral("Zoznam BKD databáz sa nepodarilo načítať."));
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
            ui_.message(QStringLiteral("Databáza ") + o_.bkd + QStringLiteral(" nie je v zozname BKD databáz."));
            return false;
        }
    }
    if (session_.store.params.Kontrola_BKD(id, uint16_t(o_.mutacia))) return true;
    ui_.message(QStringLiteral("Databázu BKD č. ") + QString::number(id) +
                (o_.mutacia ? QStringLiteral(" s jazykovou mutáciou ") + QString::number(o_.mutacia) : QString()) +
                QStringLiteral(" sa nepodarilo otvoriť."));
    return false;
}

bool CliSession::runImport(const ImportEntry& e) {
    const bool ok = (session_.importy.*e.operation)();
    ui_.progressHide();
    ui_.message(importtable::outcomeMessage(ok, session_.importy.outcome(), QString::fromUtf8(e.ok),
                                            QString::fromUtf8(e.error)));
    return ok;
}

int CliSession::listDatabases() {
    if (!session_.db.Query(51, kBkdsList)) {
        ui_.message(QStringLiteral("Zoznam BKD databáz sa nepodarilo načítať."));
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
    } catch (const DbError&) {
        ui_.message(QStringLiteral("Zoznam BKD databáz sa nepodarilo načítať."));
        return kCliFailed;
    }
    return kCliOk;
}
