#pragma once
// What an operation came to, as every operation of the core returns it (backups, restores,
// imports, adjustments, truncation, branch copies and deletions): whether it succeeded, the
// operation's own message, the reason the layer below gave (a database's text, kept where an
// error is caught), whether the message has been shown already, and the source rows the
// operation's rules skipped. The message comes first and unchanged; the reason follows on a line
// of its own.
#include <QString>

struct Outcome {
    bool ok = false;
    QString message;     // the operation's own sentence; empty: it has none (or it was shown)
    QString reason;      // why it failed, as the layer below said it; empty: nothing was said
    bool shown = false;  // the message has been shown already (a message box, a refusal)
    int skipped = 0;     // source rows the operation's rules left out
    int merged = 0;      // source rows merged into what an earlier row of the operation wrote
    bool allSkipped = false;  // it succeeded but wrote nothing: its rules skipped every row

    static Outcome success(const QString& message = QString());
    static Outcome failure(const QString& message = QString(), const QString& reason = QString());

    explicit operator bool() const { return ok; }
    // The message, then the reason on its own line (each only when it is not empty).
    QString text() const;
    // Adds the reason when none was kept yet (the innermost reason is the one the user reads).
    Outcome& because(const QString& why);
};
