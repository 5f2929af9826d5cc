#pragma once
// The value entry dialog: a few prompt lines above one edit line whose keys are filtered by the
// kind of value asked for, with an optional numeric keypad for touch or mouse entry. One
// instance is created for an interactive run and reused for every question.
#include "base/Interaction.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <optional>

class QFrame;
class QLineEdit;
class QPushButton;
class QTextEdit;

class TVstupA_frm : public QDialog {
    Q_OBJECT

public:
    // What the edit line takes from the keyboard.
    enum InputKind { FreeText = 0, WholeNumber = 1, DecimalNumber = 2 };

    // The dialog is centred on mainWindow whenever it is shown.
    explicit TVstupA_frm(QWidget* mainWindow = nullptr);

    // The window the dialog is centred on; the parent unless set otherwise.
    void setAnchor(QWidget* anchor) { anchor_ = anchor; }

    // Asks for one value of the input kind 2 (whole number), 3 (text of at most 100
    // characters), 4 or 6 (decimal number) or 5 (whole number, yes = 1 and no = 0). True when
    // confirmed with a non-empty edit line; value is then the edit line's text, trimmed.
    // Otherwise, and for any other kind (no dialog is shown), value stays as it was.
    bool Zadanie_Hodnoty(const QString& prompt, QString& value, int kind);

    // Prepares the form for a question without showing it. layout 1 shows the keypad, 2 hides
    // it; selector 0 asks for a whole number, 1 for a decimal number, 2 and more for text of
    // at most that many characters. The caller runs exec() and reads the edit line itself.
    void Nastav_Vst_Dialog(int layout, const QStringList& lines, int selector,
                           const QString& initial);

    // The keypad: request 1 shows it, 2 hides it, 0 toggles it.
    void Nastav_Cisla(int request);

    // One question of Interaction::askValue: the edit line's text as typed on OK, nothing
    // when cancelled.
    std::optional<QString> askValue(const ValuePrompt& prompt);

    // The key filter of the edit line: key is a typed character (control characters such as
    // Backspace or the keyboard's paste included); it is set to a null character when dropped
    // and may be replaced by another character.
    void Text2KeyPress(QChar& key);

    InputKind inputKind() const { return inputKind_; }
    bool keypadHidden() const { return keypadHidden_; }

    void setVisible(bool visible) override;

public slots:
    void OKClick();
    void STORNOClick();
    void CISLAClick();
    void C0Click();
    void C1Click();
    void C2Click();
    void C3Click();
    void C4Click();
    void C5Click();
    void C6Click();
    void C7Click();
    void C8Click();
    void C9Click();
    void DESClick();
    void DELClick();
    void MINClick();
    void SCHRANKAClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* makeButton(QWidget* panel, const QString& name, const QString& caption,
                            const QRect& geometry);
    void buildKeypad();
    void setEditText(const QString& text);
    // The prompt lines as the edit line's accessible description.
    void setQuestion(const QStringList& lines);
    void appendText(const QString& text);

    QFrame* Panel1;
    QFrame* Panel2;
    QFrame* Panel3;
    QFrame* Panel4;
    QTextEdit* Text1;
    QLineEdit* Text2;
    QPushButton* CISLA;
    QPushButton* SCHRANKA;
    QPushButton* STORNO;
    QPushButton* OK;

    QPointer<QWidget> anchor_;
    InputKind inputKind_ = FreeText;
    bool keypadHidden_ = false;
};
