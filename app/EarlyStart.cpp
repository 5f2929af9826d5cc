/*
 * Handles the part of the start that comes before a working application object. First the first
 * argument is compared with the few options that end the program at once. Then beginDisplayGuard
 * puts a message handler in place, the application object is made, and endDisplayGuard takes the
 * handler away again and replays what it collected. The handler and the two guard functions share
 * the list of held messages, whose pointer is null whenever the guard is off. A fatal message in
 * between does not come back: the handler ends the process itself.
 */
#include "app/EarlyStart.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

const char* const kNoDisplayMessage =
    "Nie je k dispozícii displej, na ktorom by sa dalo otvoriť okno programu. Spustite ho v grafickom "
    "prostredí (s premennou DISPLAY alebo WAYLAND_DISPLAY); funkcie bez okna ponúka datovy_modul_cli.";

namespace {

const char* const kUsage =
    "Použitie: datovy_modul [REŽIM]\n"
    "Dátový modul systému Korvata: strom parametrov, importy, zálohy a obnova databáz, prehliadač SQL.\n"
    "\n"
    "REŽIM je celé číslo, platí jeho dolných 8 bitov; bez neho alebo s 0 platí kľúč APP_MOD\n"
    "časti [SETUP] inicializačného súboru modulu.\n"
    "  0         základný pohľad (strom a popis parametra) len na prezeranie\n"
    "  1, 2      základný pohľad s úpravami; v režime 2 sa dá prepínať na ostatné panely\n"
    "  10, 11    prehliadač SQL (10 bez systémovej databázy a bez stromu)\n"
    "  19        samostatný prehliadač SQL; centrálny inicializačný súbor sa nečíta\n"
    "  20, 21    panel funkcií (20 bez systémovej databázy a bez stromu)\n"
    "  30, 31    import cenových tabuliek z mriežky\n"
    "  101       záloha všetkých databáz bez okna\n"
    "  102-255   otvorí systémovú databázu a skončí\n"
    "Ostatné režimy do 100 otvoria základný pohľad ako režim 0.\n"
    "\n"
    "Inicializačný súbor modulu datovy_modul.INI sa hľadá vedľa programu, potom v\n"
    "${XDG_CONFIG_HOME:-~/.config}/datovy_modul/ a napokon v /etc/datovy_modul/.\n"
    "Prvú ukážkovú inštaláciu s databázami vytvorí príkaz: datovy_modul_cli demo PRIEČINOK\n"
    "\n"
    "  -h, --help   vypíše toto použitie\n"
    "  --version    vypíše verziu\n"
    "\n"
    "Návratový kód: 0 po interaktívnom behu, po úspešnom dávkovom spracovaní a v režimoch, ktoré\n"
    "nič nerobia; 1 po neúspešnom štarte alebo neúspešnom dávkovom spracovaní.\n";

// The strings are copies because the pointers in Qt's message context are borrowed and need not
// outlive the handler's call. A null pointer becomes an empty array here and is turned back into
// null at the replay.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage>* held = nullptr;

// A variable that exists but is empty counts as not set.
bool isSet(const char* name) { return !qEnvironmentVariableIsEmpty(name); }

void writeAll(const QByteArray& text) {
    // Straight to the descriptor: the process ends right after, without flushing stdio.
    const char* p = text.constData();
    qsizetype left = text.size();
    // write may take fewer bytes than offered: if 100 of 300 go out, the next round starts at byte
    // 100 with 200 left. A failed write gives up, so a closed standard error cannot keep the
    // process from ending.
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, size_t(left));
        if (n <= 0) return;
        p += n;
        left -= n;
    }
}

// Runs for each message Qt reports while the guard is on. It uses the list without a check, so the
// list must exist before the handler is installed and may go only after it is removed.
void guardHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        held->append({type, context.file, context.function, context.category, context.line, text});
        return;
    }
    QByteArray out = QByteArray(kNoDisplayMessage) + '\n';
    // Where a display was named but could not be used, Qt's own account tells why.
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM")) {
        QString details;
        // The held messages come before the fatal one, in the order they were reported, since the
        // earlier ones often carry the cause.
        for (const HeldMessage& m : *held) details += m.text + QLatin1Char('\n');
        details += text.trimmed();
        // Indents the details by two spaces: "a\nb" comes out as "  a" and "  b" on lines of their
        // own. The fatal text was trimmed so that a line break at its end does not add an indented
        // blank line.
        out += "  " + details.toUtf8().replace("\n", "\n  ") + '\n';
    }
    // The process must end here, before the handler returns, because Qt aborts after a fatal
    // message. _exit also skips destructors and exit handlers, which would otherwise meet a
    // half-made application object.
    writeAll(out);
    ::_exit(1);
}

}  // namespace

// Looks at the first argument alone: "2 --help" is a normal start in mode 2.
std::optional<int> answerEarlyArguments(int argc, char** argv, const char* version) {
    if (argc < 2) return std::nullopt;
    const char* first = argv[1];
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) {
        std::fputs(kUsage, stdout);
        // Output is buffered, so a full disk or a closed pipe may show only at the flush; its
        // result therefore decides the exit code.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (std::strcmp(first, "--version") == 0) {
        std::printf("datovy_modul %s\n", version);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return std::nullopt;
}

void beginDisplayGuard() {
    held = new QList<HeldMessage>;
    previousHandler = qInstallMessageHandler(guardHandler);
}

void endDisplayGuard() {
    // Without a matching begin, or on a second call, there is nothing to undo.
    if (!held) return;
    // The former handler goes back first; otherwise the replay below would land in guardHandler
    // again.
    qInstallMessageHandler(previousHandler);
    const QList<HeldMessage> messages = std::move(*held);
    delete held;
    held = nullptr;
    for (const HeldMessage& m : messages) {
        // The context merely points into the held copies, which live in the local list until the
        // loop ends.
        const QMessageLogContext context(m.file.isEmpty() ? nullptr : m.file.constData(), m.line,
                                         m.function.isEmpty() ? nullptr : m.function.constData(),
                                         m.category.isEmpty() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}
