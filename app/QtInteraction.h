#pragma once
// The user's side of Interaction: plain Qt message boxes titled "Dátový modul", the value
// entry dialog, Qt's own file dialog and the progress window.
#include "base/Interaction.h"
#include <QPointer>
#include <functional>

class QWidget;
class TBKD_frm;

class QtInteraction : public Interaction {
public:
    explicit QtInteraction(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    // The value entry dialog, the progress window and the main window's file dialog are forms
    // of their own, attached here by the start-up (Spustenie, the one place that sets them, and
    // clears them when the windows go). Without them (a start that never reaches the
    // interactive run) a simple input dialog, Qt's own file dialog and no progress window
    // stand in.
    // The value entry dialog, made when first asked for.
    std::function<std::optional<QString>(const ValuePrompt&)> valueDialog;
    // The main window's file dialog.
    std::function<QString(const FileRequest&)> fileDialog;
    // The database form: the progress window and the list chooser, made when a progress window
    // or a chooser is first asked for; without it no progress window is shown and nothing can
    // be chosen. Forgotten when the form is destroyed.
    std::function<TBKD_frm*()> databaseForm;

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
    // The database form; made now when make is set and there is none yet.
    TBKD_frm* form(bool make);

    QWidget* parent_;
    QPointer<TBKD_frm> bkd_;
};
