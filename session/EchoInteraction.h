#pragma once
// Passes everything on to another Interaction and, while echoing is on, also writes each message
// to standard error: a start that fails or a batch run is then visible to a scheduler too.
#include "base/Interaction.h"

#include <cstdio>

class EchoInteraction : public Interaction {
public:
    explicit EchoInteraction(Interaction& inner, std::FILE* out = stderr) : inner_(inner), out_(out) {}
    void setEcho(bool on) { echo_ = on; }
    bool echo() const { return echo_; }
    // Writes one line to the echo output, whether echoing is on or not.
    void writeLine(const QString& text);

    void message(const QString& text, const QString& title = QString()) override;
    void failure(const QString& text, const QString& title = QString()) override;
    bool question(const QString& text, const QString& title = QString()) override {
        return inner_.question(text, title);
    }
    std::optional<QString> askValue(const ValuePrompt& prompt) override { return inner_.askValue(prompt); }
    std::optional<int32_t> choose(const ChooserRequest& request) override { return inner_.choose(request); }
    QString openFile(const FileRequest& request) override { return inner_.openFile(request); }
    void progressShow(const QString& caption, const QString& text) override {
        inner_.progressShow(caption, text);
    }
    void progressText(const QString& text) override { inner_.progressText(text); }
    void progressHide() override { inner_.progressHide(); }

private:
    Interaction& inner_;
    std::FILE* out_;
    bool echo_ = true;
};
