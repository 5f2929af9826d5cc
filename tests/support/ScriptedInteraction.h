#pragma once
// The tests' side of Interaction: answers come from queues filled by the test, and everything
// shown is recorded in order.
#include "base/Interaction.h"
#include <QList>
#include <QString>
#include <QStringList>

class ScriptedInteraction : public Interaction {
public:
    // What was shown, in order: "message: <text>", "question: <text>", "value: <lines>",
    // "chooser: <caption>", "file: <folder>", "progress: <caption> | <text>", "progress text: <text>", "progress hide".
    QStringList log;
    QStringList messages;   // texts of the message boxes only
    QStringList questions;  // every question asked, as "title: text"
    QList<bool> answers;    // answers to questions, front first; No when empty
    QList<std::optional<QString>> values;  // answers to value prompts; cancel when empty
    // Answers to the list chooser: an identifier, or nothing for Storno; Storno when empty.
    QList<std::optional<int32_t>> choices;
    QList<ChooserRequest> choosers;  // every chooser shown
    QStringList files;      // answers to file dialogs; cancel when empty
    QList<ValuePrompt> prompts;  // every value prompt asked
    bool progressVisible = false;

    void message(const QString& text, const QString& title = QString()) override;
    bool question(const QString& text, const QString& title = QString()) override;
    std::optional<QString> askValue(const ValuePrompt& prompt) override;
    std::optional<int32_t> choose(const ChooserRequest& request) override;
    QString openFile(const FileRequest& request) override;
    void progressShow(const QString& caption, const QString& text) override;
    void progressText(const QString& text) override;
    void progressHide() override;
};
