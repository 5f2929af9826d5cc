#pragma once
// The user's side of Interaction: plain Qt message boxes titled "Dátový modul", the value
// entry dialog, Qt's own file dialog and the progress window.
#include "base/Interaction.h"
#include <functional>

class QWidget;

class QtInteraction : public Interaction {
public:
    explicit QtInteraction(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    // The value entry dialog, the progress window and the main window's file dialog are forms
    // of their own, attached here at start. Without them (a start that never reaches the
    // interactive run) a simple input dialog, Qt's own file dialog and no progress window
    // stand in.
    std::function<std::optional<QString>(const ValuePrompt&)> valueDialog;
    std::function<QString(const FileRequest&)> fileDialog;
    // The list chooser of the database form; without it nothing can be chosen.
    std::function<std::optional<int32_t>(const ChooserRequest&)> chooserDialog;
    std::function<void(const QString&, const QString&)> progressShowHook;
    std::function<void(const QString&)> progressTextHook;
    std::function<void()> progressHideHook;

    void message(const QString& text, const QString& title = QString()) override;
    bool question(const QString& text, const QString& title = QString()) override;
    std::optional<QString> askValue(const ValuePrompt& prompt) override;
    std::optional<int32_t> choose(const ChooserRequest& request) override;
    QString openFile(const FileRequest& request) override;
    void progressShow(const QString& caption, const QString& text) override;
    void progressText(const QString& text) override;
    void progressHide() override;

    // "záloha databázy (.bak)|*.bak" as a Qt name filter: "záloha databázy (.bak) (*.bak)".
    static QString qtFilter(const QString& filter);

private:
    QWidget* parent_;
};
