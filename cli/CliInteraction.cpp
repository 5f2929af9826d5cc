/*
 * Puts messages, failures and questions on the right stream, and passes each write through
 * progress_.aside() so that the text and the progress line share the terminal. A question is
 * settled by the first source that has an answer: its own numbered answer, the answer for all,
 * then the terminal. When none has one, the exception leaves the running operation.
 */
#include "cli/CliInteraction.h"

#include <QByteArray>

CliInteraction::CliInteraction(const Streams& streams, std::optional<bool> answerAll, QMap<int, bool> answers)
    : streams_(streams), answerAll_(answerAll), answers_(std::move(answers)),
      progress_(streams.err, streams.terminalErr) {}

void CliInteraction::writeLine(std::FILE* to, const QString& text) {
    progress_.aside([&] {
        const QByteArray line = text.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), to);
        // Flushed line by line, so that output and errors keep their order when both streams go to
        // one place.
        std::fflush(to);
    });
}

void CliInteraction::print(const QString& text) { writeLine(streams_.out, text); }

void CliInteraction::message(const QString& text, const QString& title) {
    // Returns before counting, since failure() counts the text itself.
    if (messagesAreFailures_) return failure(text, title);
    ++messages_;
    print(text);
}

void CliInteraction::failure(const QString& text, const QString&) {
    ++messages_;
    writeLine(streams_.err, text);
}

bool CliInteraction::question(const QString& text, const QString& title) {
    // The number grows with each question, answered by an option or not. With --yes and --answer
    // 2=nie, question 1 gets yes and question 2 gets no.
    const int k = ++asked_;
    const QString shown = (title.isEmpty() ? QString() : title + QStringLiteral(": ")) + text;
    if (answers_.contains(k) || answerAll_) {
        const bool yes = answers_.contains(k) ? answers_.value(k) : *answerAll_;
        // A script's log shows what was answered.
        progress_.aside([&] {
            std::fprintf(streams_.err, "Otázka %d: %s %s\n", k, shown.toUtf8().constData(), yes ? "áno" : "nie");
            std::fflush(streams_.err);
        });
        return yes;
    }
    if (streams_.terminalIn)
        if (const std::optional<bool> answer = askTerminal(shown, title)) return *answer;
    throw UnansweredQuestion{k, shown};
}

// An empty or unknown reply asks again; just the end of input leaves the loop without an answer,
// which question() turns into UnansweredQuestion.
std::optional<bool> CliInteraction::askTerminal(const QString& text, const QString&) {
    std::optional<bool> answer;
    progress_.aside([&] {
        for (;;) {
            std::fprintf(streams_.err, "Otázka %d: %s [a/n] ", asked_, text.toUtf8().constData());
            std::fflush(streams_.err);
            char buffer[256];
            if (!std::fgets(buffer, sizeof buffer, streams_.in)) return;  // end of input: no answer
            const QString reply = QString::fromUtf8(buffer).trimmed().toLower();
            if (reply == QLatin1String("a") || reply == QLatin1String("ano") || reply == QStringLiteral("áno")) {
                answer = true;
                return;
            }
            if (reply == QLatin1String("n") || reply == QLatin1String("nie")) {
                answer = false;
                return;
            }
        }
    });
    return answer;
}
