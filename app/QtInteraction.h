#pragma once
// The user's side of Interaction: plain Qt message boxes titled "Dátový modul", the value
// entry dialog, Qt's own file dialog and the progress window.
#include "db/Interaction.h"
#include <functional>

class QWidget;

class QtInteraction : public Interaction {
public:
    explicit QtInteraction(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    // The value entry dialog and the progress window are forms of their own; until they are
    // attached here, a simple input dialog and no progress window stand in.
    std::function<std::optional<QString>(const ValuePrompt&)> valueDialog;
    std::function<void(const QString&, const QString&)> progressShowHook;
    std::function<void(const QString&)> progressTextHook;
    std::function<void()> progressHideHook;

    void message(const QString& text, const QString& title = QString()) override;
    bool question(const QString& text, const QString& title = QString()) override;
    std::optional<QString> askValue(const ValuePrompt& prompt) override;
    QString openFile(const FileRequest& request) override;
    void progressShow(const QString& caption, const QString& text) override;
    void progressText(const QString& text) override;
    void progressHide() override;

private:
    QWidget* parent_;
};
