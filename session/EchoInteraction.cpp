#include "session/EchoInteraction.h"

void EchoInteraction::writeLine(const QString& text) {
    if (!out_) return;
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), out_);
    std::fflush(out_);
}

void EchoInteraction::message(const QString& text, const QString& title) {
    // Echoed first: a message box of a batch run waits for the user.
    if (echo_) writeLine(text);
    inner_.message(text, title);
}

void EchoInteraction::failure(const QString& text, const QString& title) {
    if (echo_) writeLine(text);
    inner_.failure(text, title);
}
