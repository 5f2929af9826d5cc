#pragma once
// Every message, question, value prompt, chooser, file dialog and progress window that an
// operation needs goes through this interface: the forms implement it with Qt widgets for the
// user, tests with a scripted answerer that records what was shown.
#include <QString>
#include <QList>
#include <QStringList>
#include <cstdint>
#include <optional>

// A question for one value in the value entry dialog.
struct ValuePrompt {
    int layout = 2;        // 1 with the keypad, 2 without
    int selector = 150;    // 0 whole number, 1 decimal number, 2 and more: text of at most that length
    QStringList lines;     // prompt lines shown above the edit line
    QString initial;       // text the edit line starts with
};

// A file-open question.
struct FileRequest {
    QString filter;        // e.g. "záloha databázy (.bak)|*.bak"
    QString folder;        // folder the dialog opens in
    bool mustExist = true;
};

// One entry of the list chooser: the caption shown and the parameter it stands for.
struct ChooserEntry {
    QString caption;  // an empty caption is shown as "---"
    int32_t id = 0;   // 0 cannot be chosen
};

// The list chooser: a modal list with a search box, OK and Storno.
struct ChooserRequest {
    QString caption;              // window caption, "Výber " + what is chosen
    QList<ChooserEntry> entries;  // in the order they are listed
    int focused = -1;             // the entry focused and selected at start; -1 none
};

class Interaction {
public:
    virtual ~Interaction() = default;

    // A plain message box with an OK button, titled "Dátový modul" unless a title is given.
    virtual void message(const QString& text, const QString& title = QString()) = 0;
    // A message that tells of a failure: the same box for the user; the command line writes it
    // on standard error.
    virtual void failure(const QString& text, const QString& title = QString()) { message(text, title); }
    // A Yes/No question; true for Yes.
    virtual bool question(const QString& text, const QString& title = QString()) = 0;
    // The value entry dialog; the confirmed text, or nothing when cancelled.
    virtual std::optional<QString> askValue(const ValuePrompt& prompt) = 0;
    // The list chooser; the identifier of the entry chosen (never 0), or nothing when cancelled.
    virtual std::optional<int32_t> choose(const ChooserRequest& request) = 0;
    // The file-open dialog; the chosen path, or an empty text when cancelled.
    virtual QString openFile(const FileRequest& request) = 0;

    // The progress window: shown and repainted at once, no user input processed meanwhile.
    virtual void progressShow(const QString& caption, const QString& text) = 0;
    virtual void progressText(const QString& text) = 0;
    virtual void progressHide() = 0;
};
