/*
 * Turns the argument list into CliOptions in two stages and builds the help text. The loop in
 * parseCliOptions() sorts each argument into option, command or command argument and checks values
 * by themselves; the rules that tie an option to a command wait until the loop is over, because
 * options may stand before or after the command. The first error ends the parsing with its text
 * and no options. The session relies on these checks: it indexes arguments, narrows numbers to 16
 * bits and looks up kinds without testing them again.
 */
#include "cli/CliOptions.h"

#include "session/FunctionTable.h"

namespace {

// Empty text, a number with letters after it such as 5x, and a value too large for int all give no
// number. Callers check the range themselves.
std::optional<int> wholeNumber(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Case and surrounding blanks do not matter, and the accent may be left out. Other words, yes and
// no among them, give no answer, which the caller reports as an error.
std::optional<bool> yesNo(const QString& text) {
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("ano") || t == QStringLiteral("áno")) return true;
    if (t == QLatin1String("nie")) return false;
    return std::nullopt;
}

// How many arguments each command takes: {fewest, most}.
struct Arity {
    const char* command;
    int fewest, most;
};
// A command that is not in this table is refused as unknown. The counts are also what lets later
// code read arguments[0], or both names of compare, without looking at the size, so lowering a
// minimum means checking those places.
const Arity kCommands[] = {{"backup", 0, 1}, {"restore", 2, 2}, {"truncate", 1, 1}, {"skeleton", 1, 1},
                           {"import", 1, 1000}, {"adjust", 1, 1}, {"list", 0, 0},
                           {"catalogue", 0, 0}, {"compare", 2, 2}, {"check-prevody", 0, 0},
                           {"demo", 1, 1}};

// A kind the command import runs: one of the imports from PREVODY.
bool isImportKind(const QString& kind) {
    // Being in the function table is not enough: an entry of another group is refused as well, so
    // import cannot be used to start a function that is not an import.
    const FunctionEntry* e = functiontable::byKind(kind);
    return e && e->group == FunctionGroup::Importy;
}

// The column where the descriptions of the commands and options begin.
constexpr int kDescriptionColumn = 23;

// The text with its lines at most `width` long: a line that goes on at the column of the
// descriptions continues the one before it, and each is broken at blanks anew, going on at that
// column when it is indented.
QString wrapped(const QString& text, int width) {
    const QString column(kDescriptionColumn, QLatin1Char(' '));
    QStringList joined;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Undoes the line breaks of the source text, so that a description is filled anew as one
        // paragraph. The line before must be indented too, otherwise it is a heading or plain text
        // and has no description to continue.
        if (line.startsWith(column) && !joined.isEmpty() && joined.last().startsWith(QLatin1String("  ")))
            joined.last() += QLatin1Char(' ') + line.mid(kDescriptionColumn);
        else
            joined << line;
    }
    QStringList out;
    for (const QString& line : joined) {
        QString rest = line;
        const QString indent = line.startsWith(QLatin1String("  ")) ? column : QString();
        while (rest.size() > width) {
            // The search runs backwards from index width, so a blank at index 80 is accepted for a
            // width of 80: the line to its left is then exactly 80 characters long. The blank
            // itself is dropped by mid(cut + 1).
            qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), width);
            // A blank inside the indent is no place to break: the piece put out would be empty,
            // and with the indent added again the rest would not get shorter, so the loop would
            // not end. The break moves to the first blank after the width instead, which leaves a
            // long word whole on a line that is too long. With no blank there either, the rest
            // stays as it is.
            if (cut <= indent.size()) cut = rest.indexOf(QLatin1Char(' '), width);
            if (cut < 0) break;
            out << rest.left(cut);
            rest = indent + rest.mid(cut + 1);
        }
        out << rest;
    }
    return out.join(QLatin1Char('\n'));
}

}  // namespace

std::optional<CliOptions> parseCliOptions(const QStringList& arguments, QString& error) {
    CliOptions o;
    // Takes the argument after option i as its value and moves i onto it, so that the loop does
    // not read it a second time. The value is taken as it stands, even when it begins with two
    // dashes.
    const auto needValue = [&](int& i, QString& out) {
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("Voľba ") + arguments[i] + QStringLiteral(" potrebuje hodnotu.");
            return false;
        }
        out = arguments[++i];
        return true;
    };
    bool optionsEnded = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        QString value;
        // The first plain word is the command, wherever it stands, and later ones are its
        // arguments. After a bare -- everything is plain, which lets a file name begin with two
        // dashes. A word with a single dash, other than -h, is plain too.
        if (optionsEnded || !(a.startsWith(QLatin1String("--")) || a == QLatin1String("-h"))) {
            if (o.command.isEmpty())
                o.command = a;
            else
                o.arguments << a;
        } else if (a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--version")) {
            o.version = true;
        } else if (a == QLatin1String("--yes") || a == QLatin1String("--no")) {
            // Repeating the same option is harmless; only the opposite one is an error.
            if (o.answerAll && *o.answerAll != (a == QLatin1String("--yes"))) {
                error = QStringLiteral("Voľby --yes a --no sa vylučujú.");
                return std::nullopt;
            }
            o.answerAll = a == QLatin1String("--yes");
        } else if (a == QLatin1String("--new")) {
            o.newDatabase = true;
        } else if (a == QLatin1String("--all-bkd")) {
            o.allBkd = true;
        } else if (a == QLatin1String("--ini")) {
            if (!needValue(i, o.ini)) return std::nullopt;
        } else if (a == QLatin1String("--out")) {
            if (!needValue(i, o.out)) return std::nullopt;
        } else if (a == QLatin1String("--force")) {
            o.force = true;
        } else if (a == QLatin1String("--module-ini")) {
            if (!needValue(i, o.moduleIni)) return std::nullopt;
        } else if (a == QLatin1String("--bkd")) {
            if (!needValue(i, o.bkd)) return std::nullopt;
            // Trimmed before the test, so that a name made of blanks is refused here and does not
            // count later as an option that was not given.
            o.bkd = o.bkd.trimmed();
            if (o.bkd.isEmpty()) {
                error = QStringLiteral("Voľba --bkd potrebuje názov databázy.");
                return std::nullopt;
            }
        } else if (a == QLatin1String("--bkd-id")) {
            if (!needValue(i, value)) return std::nullopt;
            o.bkdId = wholeNumber(value);
            // The session keeps the number in 16 bits and uses 0 for a database not found. Without
            // the upper limit, 65536 would be narrowed to 0 and 65537 to 1, another database.
            if (!o.bkdId || *o.bkdId < 1 || *o.bkdId > 0xFFFF) {
                error = QStringLiteral("Neplatné číslo databázy BKD: ") + value;
                return std::nullopt;
            }
        } else if (a == QLatin1String("--mutacia")) {
            if (!needValue(i, value)) return std::nullopt;
            const std::optional<int> m = wholeNumber(value);
            // Unlike a database number, 0 is valid here: it is the base language and the default.
            // The upper limit has the same reason, since the session narrows the value to 16 bits.
            if (!m || *m < 0 || *m > 0xFFFF) {
                error = QStringLiteral("Neplatné číslo jazykovej mutácie: ") + value;
                return std::nullopt;
            }
            o.mutacia = *m;
        } else if (a == QLatin1String("--answer")) {
            if (!needValue(i, value)) return std::nullopt;
            // For 2=nie the sign is at index 1, so the left part gives question 2 and the right
            // part gives no. For =ano it is at index 0 and there is no number, and without a sign
            // the index is -1; both leave k and yes empty and are refused.
            const qsizetype eq = value.indexOf(QLatin1Char('='));
            const std::optional<int> k = eq > 0 ? wholeNumber(value.left(eq)) : std::nullopt;
            const std::optional<bool> yes = eq > 0 ? yesNo(value.mid(eq + 1)) : std::nullopt;
            if (!k || *k < 1 || !yes) {
                error = QStringLiteral("Neplatná odpoveď: ") + value + QStringLiteral(" (má tvar K=ano alebo K=nie)");
                return std::nullopt;
            }
            // A second answer to the same question replaces the first.
            o.answers.insert(*k, *yes);
        } else {
            error = QStringLiteral("Neznáma voľba: ") + a;
            return std::nullopt;
        }
    }
    // Stands before the checks of the command, so that --help works alone or beside an incomplete
    // command. An error found in the loop still comes first.
    if (o.help || o.version) return o;
    if (o.command.isEmpty()) {
        error = QStringLiteral("Chýba príkaz.");
        return std::nullopt;
    }
    const Arity* arity = nullptr;
    for (const Arity& c : kCommands)
        if (o.command == QLatin1String(c.command)) arity = &c;
    if (!arity) {
        error = QStringLiteral("Neznámy príkaz: ") + o.command;
        return std::nullopt;
    }
    // Must come before the checks below that read arguments[0].
    if (o.arguments.size() < arity->fewest || o.arguments.size() > arity->most) {
        error = QStringLiteral("Nesprávny počet argumentov príkazu ") + o.command + QLatin1Char('.');
        return std::nullopt;
    }
    if (!o.moduleIni.isEmpty() && o.command != QLatin1String("demo")) {
        error = QStringLiteral("Voľba --module-ini patrí k príkazu demo.");
        return std::nullopt;
    }
    if (o.newDatabase && o.command != QLatin1String("restore")) {
        error = QStringLiteral("Voľba --new patrí k príkazu restore.");
        return std::nullopt;
    }
    // A backup with a name takes a path in the session that does not look at this option, so it is
    // refused here and not silently ignored.
    if (o.allBkd && (o.command != QLatin1String("backup") || !o.arguments.isEmpty())) {
        error = QStringLiteral("Voľba --all-bkd patrí k príkazu backup bez názvu databázy.");
        return std::nullopt;
    }
    if (!o.out.isEmpty() && o.command != QLatin1String("catalogue")) {
        error = QStringLiteral("Voľba --out patrí k príkazu catalogue.");
        return std::nullopt;
    }
    if (o.force && o.command != QLatin1String("import")) {
        error = QStringLiteral("Voľba --force patrí k príkazu import.");
        return std::nullopt;
    }
    // The session would take the number and leave the name unread, so giving both is refused even
    // when they mean the same database.
    if (!o.bkd.isEmpty() && o.bkdId) {
        error = QStringLiteral("Voľby --bkd a --bkd-id sa vylučujú.");
        return std::nullopt;
    }
    // These two commands name their database by argument, and it is copied to bkd because the
    // session selects by that field. A --bkd beside it is accepted only when it is the same name,
    // letter for letter: truncate SKLAD --bkd SKLAD passes, truncate SKLAD --bkd sklad does not.
    if (o.command == QLatin1String("truncate") || o.command == QLatin1String("skeleton")) {
        const QString name = o.arguments[0].trimmed();
        if (o.bkdId || (!o.bkd.isEmpty() && o.bkd != name)) {
            error = QStringLiteral("Príkaz ") + o.command + QStringLiteral(" volí databázu svojím argumentom.");
            return std::nullopt;
        }
        o.bkd = name;
    }
    // These commands have no default database, so a forgotten option cannot send an import or an
    // adjustment to whichever one happens to be configured.
    if ((o.command == QLatin1String("import") || o.command == QLatin1String("adjust") ||
         o.command == QLatin1String("catalogue") || o.command == QLatin1String("check-prevody")) && o.bkd.isEmpty() &&
        !o.bkdId) {
        error = QStringLiteral("Príkaz ") + o.command + QStringLiteral(" potrebuje databázu: --bkd NÁZOV alebo --bkd-id N.");
        return std::nullopt;
    }
    if (o.command == QLatin1String("import")) {
        // The whole list is checked before the first import runs, so a misspelt third kind does
        // not leave the first two written. The session also uses the table entry of a kind without
        // testing it for null.
        for (const QString& kind : o.arguments)
            if (!isImportKind(kind)) {
                error = QStringLiteral("Neznámy druh importu: ") + kind;
                return std::nullopt;
            }
    }
    if (o.command == QLatin1String("adjust")) {
        // The text must be a whole number as well as in range. The session converts it again
        // without a check, relying on this one.
        const std::optional<int> n = wholeNumber(o.arguments[0]);
        if (!n || *n < 1 || *n > 7) {
            error = QStringLiteral("Úprava dát má číslo 1 až 7: ") + o.arguments[0];
            return std::nullopt;
        }
    }
    return o;
}

// Slovak has one form for 1, another for 2 to 4 and a third from 5 on. The help and the session
// call this with counts of at least 1.
QString questionCount(int n) {
    return QString::number(n) + (n == 1 ? QStringLiteral(" otázka") : n < 5 ? QStringLiteral(" otázky") : QStringLiteral(" otázok"));
}

QString cliUsage() {
    // Taken from the function table, so a new import appears in the help without a change here. A
    // kind that asks something shows how many questions it has, which is what a script needs to
    // number its --answer options.
    QStringList kinds;
    for (const FunctionEntry* e : functiontable::imports())
        kinds << QString::fromLatin1(e->kind) + (e->questions ? QStringLiteral(" (") + questionCount(e->questions) + ')' : QString());
    // The kinds make one line of unknown length, so the breaks in this text are not final:
    // wrapped() joins the descriptions and breaks them again. A continuation line must therefore
    // start with exactly as many blanks as kDescriptionColumn says, or it is treated as a line of
    // its own.
    return wrapped(QStringLiteral(
               "Použitie: datovy_modul_cli [VOĽBY] PRÍKAZ [ARGUMENTY]\n"
               "Panel funkcií Dátového modulu z terminálu, pre skripty a plánované úlohy.\n"
               "\n"
               "Príkazy:\n"
               "  backup               záloha všetkých databáz (BDS, BKD, BOD, BDU, BDZ) ako v režime 101,\n"
               "                       po úspechu záznam ZALOHA v centrálnom INI\n"
               "  backup --all-bkd     to isté a navyše každá databáza BKD zo zoznamu BKDS\n"
               "  backup NÁZOV         záloha jednej databázy\n"
               "  restore NÁZOV SÚBOR  obnova databázy NÁZOV zo záložného súboru; pred ňou sa neotvára\n"
               "                       žiadna databáza (ako v režime 20); záloha inej databázy sa\n"
               "                       načíta len po odpovedi áno (--yes), databáza mimo zoznamu BKDS\n"
               "                       a centrálneho INI sa vytvorí len s voľbou --new\n"
               "  truncate NÁZOV       premazanie databázy BKD NÁZOV (2 otázky)\n"
               "  skeleton NÁZOV       základné dátové objekty novej databázy BKD NÁZOV\n"
               "  import DRUH...       importy z databázy PREVODY do databázy BKD, v danom poradí;\n"
               "                       druhy: ") +
           kinds.join(QStringLiteral(", ")) +
           QStringLiteral(
               "\n"
               "  adjust N             úprava dát N (1 až 7) databázy BKD (úprava 5 má 1 otázku)\n"
               "  list                 databázy BKD zo zoznamu BKDS a ich jazykové mutácie\n"
               "  catalogue            katalóg databázy BKD (--bkd alebo --bkd-id) uzol po uzle, do\n"
               "                       súboru --out SÚBOR alebo na štandardný výstup\n"
               "  compare A B          porovnanie dvoch databáz BKD (názov z BKDS alebo súbor\n"
               "                       katalógu): uzly podľa cesty popisov a typu, bez identifikátorov;\n"
               "                       vypíše rozdielne uzly; kód 0 zhoda, 1 rozdiel, 2 chybné\n"
               "                       použitie alebo nečitateľná databáza\n"
               "  check-prevody        stĺpce PREVODY, ktoré nemenujú uzol správneho druhu v databáze\n"
               "                       BKD (--bkd alebo --bkd-id): príkazy UPDATE, ktoré ich doplnia\n"
               "                       (ručne zadané uzly podľa popisu, uzly zapísané importom späť),\n"
               "                       alebo import, ktorý ich doplní; nič nezapisuje; kód 0 nič\n"
               "                       nechýba, 1 niečo chýba, 2 chybné použitie alebo nečitateľná\n"
               "                       databáza\n"
               "  demo PRIEČINOK       ukážková inštalácia: databázy a centrálny INI v priečinku (novom\n"
               "                       alebo prázdnom), INI modulu v ~/.config/datovy_modul/ (alebo\n"
               "                       --module-ini SÚBOR), ak tam ešte nie je\n"
               "\n"
               "Voľby:\n"
               "  --ini SÚBOR          INI súbor modulu (inak datovy_modul.INI vedľa programu,\n"
               "                       v ~/.config/datovy_modul/ alebo v /etc/datovy_modul/)\n"
               "  --bkd NÁZOV          databáza BKD podľa stĺpca DATABAZA tabuľky BKDS\n"
               "  --bkd-id N           databáza BKD podľa ID_BKD\n"
               "  --mutacia M          jazyková mutácia (predvolene 0, základný jazyk)\n"
               "  --yes, --no          odpoveď áno alebo nie na všetky otázky\n"
               "  --new                restore smie vytvoriť novú databázu\n"
               "  --all-bkd            backup zálohuje všetky databázy BKD zo zoznamu BKDS\n"
               "  --answer K=ano|nie   odpoveď na K-tu položenú otázku (má prednosť pred --yes a --no)\n"
               "  --out SÚBOR          kam príkaz catalogue zapíše katalóg\n"
               "  --force              import aj do databázy, ktorú má otvorenú iné spojenie\n"
               "  --module-ini SÚBOR   kam príkaz demo zapíše INI súbor modulu\n"
               "  -h, --help, --version\n"
               "\n"
               "Otázky bez odpovede sa kladú na termináli; bez terminálu sa príkaz zastaví\n"
               "chybou použitia skôr, než čokoľvek zapíše. Správy idú na štandardný výstup,\n"
               "chyby a priebeh na chybový výstup. Návratový kód: 0 úspech, 1 chyba, 2 chybné\n"
               "použitie, 3 import preskočil všetky riadky a nič nezapísal, 130 prerušenie\n"
               "(Ctrl+C). Pred premazaním, základnými objektmi a importom sa príkaz zastaví,\n"
               "keď má databázu otvorenú iné spojenie (modul, iný program).\n"),
                   kCliUsageWidth);
}
