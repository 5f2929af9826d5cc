/*
 * Shows the program's messages, questions and requests as dialogs over the parent widget. Value
 * and file requests go to an attached function when one is set, else to a stock Qt dialog. The
 * chooser and the progress calls share one database form, reached through form().
 */
#include "app/QtInteraction.h"

#include "dialogs/BKD_frm.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {
const QString kTitle = QStringLiteral("Dátový modul");
}  // namespace

QString QtInteraction::qtFilter(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList out;
    // Takes description and patterns in pairs and drops a last part without a partner: "a|*.x;*.y"
    // gives "a (*.x *.y)", an empty filter an empty string.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return out.join(";;");
}

void QtInteraction::message(const QString& text, const QString& title) {
    // A plain box: the text and OK, no icon.
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? kTitle : title, text, QMessageBox::Ok,
                    parent_);
    box.exec();
}

bool QtInteraction::question(const QString& text, const QString& title) {
    // Without an icon, as the messages.
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? kTitle : title, text, QMessageBox::Yes | QMessageBox::No,
                    parent_);
    // Escape or closing the box counts as No, so the answer is then false.
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtInteraction::askValue(const ValuePrompt& prompt) {
    if (valueDialog) return valueDialog(prompt);
    bool ok = false;
    const QString value = QInputDialog::getText(parent_, kTitle, prompt.lines.join('\n'),
                                                QLineEdit::Normal, prompt.initial, &ok);
    // The flag tells a cancel from an empty text confirmed with OK, which is returned as a value.
    if (!ok) return std::nullopt;
    return value;
}

TBKD_frm* QtInteraction::form(bool make) {
    // The QPointer turns null when the form is destroyed, so a later call with make set asks for a
    // new one.
    if (!bkd_ && make && databaseForm) bkd_ = databaseForm();
    return bkd_;
}

std::optional<int32_t> QtInteraction::choose(const ChooserRequest& request) {
    TBKD_frm* f = form(true);
    if (!f) return std::nullopt;
    return f->choose(request);
}

QString QtInteraction::openFile(const FileRequest& request) {
    if (fileDialog) return fileDialog(request);
    QFileDialog::Options options = QFileDialog::DontUseNativeDialog;
    return QFileDialog::getOpenFileName(parent_, QString(), request.folder,
                                        qtFilter(request.filter), nullptr, options);
}

void QtInteraction::progressShow(const QString& caption, const QString& text) {
    if (TBKD_frm* f = form(true)) f->progressShow(caption, text);
}

// A progress window never shown has no text to change and nothing to close.
void QtInteraction::progressText(const QString& text) {
    if (TBKD_frm* f = form(false)) f->progressText(text);
}

void QtInteraction::progressHide() {
    if (TBKD_frm* f = form(false)) f->progressHide();
}
