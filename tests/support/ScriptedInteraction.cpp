/*
 * Answers each prompt from the front of its own queue and adds a line to one shared log, which
 * keeps the order across different kinds of prompt. Nothing waits for a user: an empty queue means
 * No or cancel.
 */
#include "tests/support/ScriptedInteraction.h"

void ScriptedInteraction::message(const QString& text, const QString&) {
    log << "message: " + text;
    messages << text;
}

bool ScriptedInteraction::question(const QString& text, const QString& title) {
    log << "question: " + text;
    questions << title + ": " + text;
    return answers.isEmpty() ? false : answers.takeFirst();
}

std::optional<QString> ScriptedInteraction::askValue(const ValuePrompt& prompt) {
    log << "value: " + prompt.lines.join(" / ");
    prompts << prompt;
    // A queued nullopt cancels this one prompt and leaves the later entries for the next ones.
    return values.isEmpty() ? std::nullopt : values.takeFirst();
}

std::optional<int32_t> ScriptedInteraction::choose(const ChooserRequest& request) {
    log << "chooser: " + request.caption;
    choosers << request;
    return choices.isEmpty() ? std::nullopt : choices.takeFirst();
}

QString ScriptedInteraction::openFile(const FileRequest& request) {
    log << "file: " + request.folder;
    // An empty string means cancel, so a queued empty entry cancels too.
    return files.isEmpty() ? QString() : files.takeFirst();
}

void ScriptedInteraction::progressShow(const QString& caption, const QString& text) {
    log << "progress: " + caption + " | " + text;
    progressVisible = true;
}

void ScriptedInteraction::progressText(const QString& text) { log << "progress text: " + text; }

void ScriptedInteraction::progressHide() {
    log << "progress hide";
    progressVisible = false;
}
