#pragma once
// Interaction for the command line: messages on standard output, failures and the progress
// window on standard error, questions answered by the options (--yes, --no, --answer K=…) or, without one, asked on
// the terminal. A question nobody can answer stops the command (UnansweredQuestion) before the
// operation writes anything: every operation asks before it writes, or writes inside an
// operation scope that the stop rolls back.
#include "cli/ProgressLine.h"
#include "base/Interaction.h"

#include <QMap>
#include <cstdio>
#include <optional>

// Thrown by question() when no answer is given and no terminal can be asked. Not a
// std::exception: no operation's own error handling catches it.
struct UnansweredQuestion {
    int number;
    QString text;
};

class CliInteraction : public Interaction {
public:
    struct Streams {
        std::FILE* out = stdout;
        std::FILE* err = stderr;
        std::FILE* in = stdin;
        bool terminalIn = false;   // questions can be asked
        bool terminalErr = false;  // the progress line can be redrawn (a terminal that knows escapes)
    };
    CliInteraction(const Streams& streams, std::optional<bool> answerAll, QMap<int, bool> answers);

    // Whether question k (counted from 1) has an answer without asking.
    bool answered(int k) const { return answers_.contains(k) || answerAll_.has_value(); }
    bool canAsk() const { return streams_.terminalIn; }
    int asked() const { return asked_; }
    int messages() const { return messages_; }  // messages and failures shown so far

    void message(const QString& text, const QString& title = QString()) override;
    void failure(const QString& text, const QString& title = QString()) override;
    bool question(const QString& text, const QString& title = QString()) override;
    // Value prompts, choosers and file dialogs have nobody to answer them: cancelled. The
    // commands hand names and files over directly.
    std::optional<QString> askValue(const ValuePrompt&) override { return std::nullopt; }
    std::optional<int32_t> choose(const ChooserRequest&) override { return std::nullopt; }
    QString openFile(const FileRequest&) override { return QString(); }
    void progressShow(const QString& caption, const QString& text) override { progress_.show(caption, text); }
    void progressText(const QString& text) override { progress_.setText(text); }
    void progressHide() override { progress_.hide(); }

    // A line of the command's own on standard output.
    void print(const QString& text);
    // While on, every message is told as a failure: the start of a command says something only
    // when it cannot go on.
    void setMessagesAreFailures(bool on) { messagesAreFailures_ = on; }

private:
    void writeLine(std::FILE* to, const QString& text);
    std::optional<bool> askTerminal(const QString& text, const QString& title);

    Streams streams_;
    std::optional<bool> answerAll_;
    QMap<int, bool> answers_;
    ProgressLine progress_;
    int asked_ = 0;
    int messages_ = 0;
    bool messagesAreFailures_ = false;
};
