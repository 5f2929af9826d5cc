#include "dialogs/Vstup_A_frm.h"

#include "dialogs/WindowPlacement.h"

#include <QAccessible>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

namespace {
const int kWidth = 224;
const int kMemoHeight = 50;      // up to three prompt lines
const int kTallMemoHeight = 91;  // four and more
const int kEditPanelHeight = 28;
const int kButtonPanelHeight = 25;
const int kKeypadHeight = 52;
const int kLineEditMax = 32767;  // QLineEdit's own limit: "no limit"

// The form's own font; where it is not installed the nearest sans-serif face stands in.
QFont formFont(int points) {
    QFont font(QStringLiteral("MS Sans Serif"), points);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFrame* makePanel(QWidget* parent, const QString& name, int top, int height) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setGeometry(0, top, kWidth, height);
    return panel;
}
}  // namespace

TVstupA_frm::TVstupA_frm(QWidget* mainWindow) : QDialog(mainWindow), anchor_(mainWindow) {
    setObjectName(QStringLiteral("VstupA_frm"));
    setWindowTitle(QStringLiteral("Konštrukcia"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFont(formFont(8));

    Panel1 = makePanel(this, QStringLiteral("Panel1"), 0, kMemoHeight);
    Text1 = new QTextEdit(Panel1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setAcceptRichText(false);
    Text1->setFocusPolicy(Qt::NoFocus);
    Text1->setGeometry(Panel1->contentsRect());
    Text1->setAccessibleName(QStringLiteral("Zadanie"));

    Panel2 = makePanel(this, QStringLiteral("Panel2"), kMemoHeight, kEditPanelHeight);
    Text2 = new QLineEdit(Panel2);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(3, 3, 220, kEditPanelHeight - 6);
    Text2->setAccessibleName(QStringLiteral("Hodnota"));
    Text2->installEventFilter(this);

    Panel4 = makePanel(this, QStringLiteral("Panel4"), kMemoHeight + kEditPanelHeight,
                       kButtonPanelHeight);
    CISLA = makeButton(Panel4, QStringLiteral("CISLA"), QStringLiteral("č"), {2, 2, 20, 21});
    CISLA->setFont(formFont(6));
    SCHRANKA = makeButton(Panel4, QStringLiteral("SCHRANKA"), QStringLiteral("S"),
                          {24, 2, 20, 21});
    STORNO = makeButton(Panel4, QStringLiteral("STORNO"), QStringLiteral("Storno"),
                        {48, 2, 84, 21});
    OK = makeButton(Panel4, QStringLiteral("OK"), QStringLiteral("O   K"), {136, 2, 86, 21});
    // Both take the focus like ordinary dialog buttons. The two small helper buttons are reached
    // with Tab too (a click leaves the focus in the edit line), and give it back to the edit line
    // after their action.
    STORNO->setFocusPolicy(Qt::StrongFocus);
    OK->setFocusPolicy(Qt::StrongFocus);
    CISLA->setFocusPolicy(Qt::TabFocus);
    SCHRANKA->setFocusPolicy(Qt::TabFocus);
    // Enter on a focused button presses that button, as Space does; from the edit line it is OK.
    for (QPushButton* b : {CISLA, SCHRANKA, STORNO}) b->setAutoDefault(true);
    OK->setDefault(true);
    // What the short captions stand for, as a screen reader says them.
    CISLA->setAccessibleName(QStringLiteral("Číselná klávesnica"));
    SCHRANKA->setAccessibleName(QStringLiteral("Vložiť zo schránky"));
    // The paste button from the keyboard too: the edit line takes no paste key for numbers.
    SCHRANKA->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    OK->setAccessibleName(QStringLiteral("OK"));
    connect(CISLA, &QPushButton::clicked, this, &TVstupA_frm::CISLAClick);
    connect(SCHRANKA, &QPushButton::clicked, this, &TVstupA_frm::SCHRANKAClick);
    connect(STORNO, &QPushButton::clicked, this, &TVstupA_frm::STORNOClick);
    connect(OK, &QPushButton::clicked, this, &TVstupA_frm::OKClick);

    Panel3 = makePanel(this, QStringLiteral("Panel3"),
                       kMemoHeight + kEditPanelHeight + kButtonPanelHeight, kKeypadHeight);
    buildKeypad();

    setFixedSize(kWidth, kMemoHeight + kEditPanelHeight + kButtonPanelHeight + kKeypadHeight);
    Text2->setFocus();
}

QPushButton* TVstupA_frm::makeButton(QWidget* panel, const QString& name, const QString& caption,
                                     const QRect& geometry) {
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // A click on a helper or keypad button leaves the focus in the edit line, so typing and
    // clicking can be mixed.
    button->setFocusPolicy(Qt::NoFocus);
    // An auto-default button becomes the default one when it gets the focus; switching this off
    // keeps OK as the default while STORNO has the focus.
    button->setAutoDefault(false);
    return button;
}

void TVstupA_frm::buildKeypad() {
    // Two rows of 28 x 25 pixel keys, 36 pixels apart: 1 to 5 above, 6 to 9 and 0 below; the
    // comma and the minus at the right of the top row, DEL at the right of the bottom row.
    const int rowTop[2] = {1, 26};
    const int keyWidth = 28, keyHeight = 25, pitch = 36, left = 2;
    using Handler = void (TVstupA_frm::*)();
    // Indexed by the digit itself, not by the key's place on the keypad; order below translates
    // place into digit.
    const Handler digits[10] = {&TVstupA_frm::C0Click, &TVstupA_frm::C1Click,
                                &TVstupA_frm::C2Click, &TVstupA_frm::C3Click,
                                &TVstupA_frm::C4Click, &TVstupA_frm::C5Click,
                                &TVstupA_frm::C6Click, &TVstupA_frm::C7Click,
                                &TVstupA_frm::C8Click, &TVstupA_frm::C9Click};
    const int order[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
    // The place gives column i % 5 and row i / 5. For i = 7 the digit is 8, in column 2 of row 1,
    // so its key lies at x = 2 + 2 * 36 = 74, y = 26.
    for (int i = 0; i < 10; ++i) {
        const int digit = order[i];
        const QString text = QString::number(digit);
        QPushButton* key =
            makeButton(Panel3, QStringLiteral("C") + text, text,
                       {left + (i % 5) * pitch, rowTop[i / 5], keyWidth, keyHeight});
        connect(key, &QPushButton::clicked, this, digits[digit]);
    }
    // The sixth column starts at 2 + 5 * 36 = 182. Comma and minus, 18 wide with a gap of 2,
    // together span the 38 pixels of DEL below them.
    const int right = left + 5 * pitch;
    QPushButton* des = makeButton(Panel3, QStringLiteral("DES"), QStringLiteral(","),
                                  {right, rowTop[0], 18, keyHeight});
    QPushButton* min = makeButton(Panel3, QStringLiteral("MIN"), QStringLiteral("-"),
                                  {right + 20, rowTop[0], 18, keyHeight});
    QPushButton* del = makeButton(Panel3, QStringLiteral("DEL"), QStringLiteral("DEL"),
                                  {right, rowTop[1], 38, keyHeight});
    des->setAccessibleName(QStringLiteral("Desatinná čiarka"));
    min->setAccessibleName(QStringLiteral("Znamienko mínus"));
    del->setAccessibleName(QStringLiteral("Zmazať posledný znak"));
    connect(des, &QPushButton::clicked, this, &TVstupA_frm::DESClick);
    connect(min, &QPushButton::clicked, this, &TVstupA_frm::MINClick);
    connect(del, &QPushButton::clicked, this, &TVstupA_frm::DELClick);
}

void TVstupA_frm::setVisible(bool visible) {
    // Only the step from hidden to shown centres the form, so a repeated show leaves it where the
    // user moved it. It is placed before the base class shows it, so it does not jump. If the
    // anchor has been destroyed, the QPointer passes null and the form goes to its screen.
    if (visible && !isVisible()) centreOnOwner(this, anchor_);
    QDialog::setVisible(visible);
}

bool TVstupA_frm::Zadanie_Hodnoty(const QString& prompt, QString& value, int kind) {
    // The prompt is the second line, under an empty one. Kind 5 adds a third, which still fits the
    // low memo because the tall one starts at four lines.
    QStringList lines{QString(), prompt};
    int layout = 1;
    int selector = 0;
    switch (kind) {
    case 2: break;
    // Free text needs no keypad; the selector is also the greatest length, here 100 characters.
    case 3: layout = 2; selector = 100; break;
    case 4: selector = 1; break;
    case 5: lines << QStringLiteral("Áno=1, Nie=0"); break;
    case 6: selector = 1; break;
    default: return false;
    }
    Nastav_Vst_Dialog(layout, lines, selector, value);
    if (exec() != QDialog::Accepted) return false;
    const QString text = Text2->text();
    // Emptiness is tested before trimming: a line of spaces alone counts as an answer and gives an
    // empty value.
    if (text.isEmpty()) return false;
    value = text.trimmed();
    return true;
}

void TVstupA_frm::Nastav_Vst_Dialog(int layout, const QStringList& lines, int selector,
                                    const QString& initial) {
    Text1->clear();

    int limit = kLineEditMax;
    if (selector == 0) {
        inputKind_ = WholeNumber;
    } else if (selector == 1) {
        inputKind_ = DecimalNumber;
    } else {
        inputKind_ = FreeText;
        if (selector >= 2) limit = selector;
    }
    // A value already longer than the limit is shown whole: cutting it here would lose the
    // rest as soon as the user confirms.
    Text2->setMaxLength(std::min(kLineEditMax, std::max(limit, int(initial.size()))));

    const int memoHeight = lines.size() > 3 ? kTallMemoHeight : kMemoHeight;
    Panel1->setGeometry(0, 0, kWidth, memoHeight);
    Text1->setGeometry(Panel1->contentsRect());
    Text1->setAccessibleName(QStringLiteral("Zadanie"));
    Panel2->move(0, memoHeight);
    Panel4->move(0, memoHeight + kEditPanelHeight);
    Panel3->move(0, memoHeight + kEditPanelHeight + kButtonPanelHeight);
    setFixedSize(kWidth, memoHeight + kEditPanelHeight + kButtonPanelHeight + kKeypadHeight);

    keypadHidden_ = false;
    Panel3->setVisible(true);
    Text1->setPlainText(lines.join(QLatin1Char('\n')));
    QTextCursor all(Text1->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);

    setQuestion(lines);

    Text2->setReadOnly(false);
    Text2->setText(initial);
    // Composed input would bypass the key filter; numbers need none.
    Text2->setAttribute(Qt::WA_InputMethodEnabled, inputKind_ == FreeText);
    CISLA->setEnabled(true);
    SCHRANKA->setEnabled(true);

    Nastav_Cisla(layout == 2 ? 2 : 1);

    // The modal showing that follows starts in the edit line with its text selected.
    Text2->setFocus();
    Text2->selectAll();
}

void TVstupA_frm::setQuestion(const QStringList& lines) {
    // A screen reader reads the edit line, not the memo above it: the question is the line's
    // description.
    QStringList words;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty()) words << line.trimmed();
    const QString question = words.join(QLatin1Char(' '));
    if (Text2->accessibleDescription() == question) return;
    Text2->setAccessibleDescription(question);
    // The form is reused: a reader already in the edit line is told the question changed.
    if (Text2->hasFocus() && QAccessible::isActive()) {
        QAccessibleEvent changed(Text2, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void TVstupA_frm::Nastav_Cisla(int request) {
    bool hide = false;
    switch (request) {
    case 0: hide = !keypadHidden_; break;
    case 1: hide = false; break;
    case 2: hide = true; break;
    default: return;
    }
    // The height changes by a difference, so a request for the present state must stop here:
    // hiding twice would take the 52 pixels off twice.
    if (hide == keypadHidden_) return;
    keypadHidden_ = hide;
    // The keypad is the bottom panel: hiding it only shortens the client area.
    setFixedHeight(height() + (hide ? -Panel3->height() : Panel3->height()));
    Panel3->setVisible(!hide);
}

// Unlike Zadanie_Hodnoty(), an empty line confirmed with OK is an answer here, and the text is not
// trimmed.
std::optional<QString> TVstupA_frm::askValue(const ValuePrompt& prompt) {
    Nastav_Vst_Dialog(prompt.layout, prompt.lines, prompt.selector, prompt.initial);
    if (exec() != QDialog::Accepted) return std::nullopt;
    return Text2->text();
}

// Works on one character and does not touch the edit line; eventFilter() acts on what is left in
// key.
void TVstupA_frm::Text2KeyPress(QChar& key) {
    if (inputKind_ == FreeText) return;
    if ((key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == QLatin1Char('\b')) return;
    if (key == QLatin1Char('-')) {
        // A typed character replaces the selection, so its start counts as the place of the minus.
        // In "12" a minus is taken at the front only; in "-12" it is refused even there.
        const int caret = Text2->hasSelectedText() ? Text2->selectionStart()
                                                   : Text2->cursorPosition();
        if (caret == 0 && !Text2->text().startsWith(QLatin1Char('-'))) return;
    } else if (inputKind_ == DecimalNumber &&
               (key == QLatin1Char(',') || key == QLatin1Char('.'))) {
        // The point is taken as a decimal comma, so the point key of a numeric pad works too.
        key = QLatin1Char(',');
        return;
    }
    // Whatever was not let through above ends here, for numbers also the paste character 0x16.
    key = QChar();
}

bool TVstupA_frm::eventFilter(QObject* watched, QEvent* event) {
    // Returning true swallows a key; returning false lets the edit line handle it as usual.
    if (watched != Text2 || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    switch (keyEvent->key()) {
    // The dialog's own keys and the caret and editing keys, which type no character.
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape:
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Delete:
        return false;
    default: break;
    }

    QChar key;
    const QString text = keyEvent->text();
    const Qt::KeyboardModifiers mods = keyEvent->modifiers();
    if (keyEvent->matches(QKeySequence::Paste)) {
        // Other paste keys of the platform get the same character as Ctrl+V, so the filter treats
        // them alike: dropped for numbers, passed on for free text.
        key = QChar(0x16);
    } else if (keyEvent->key() == Qt::Key_Backspace) {
        // Set from the key code, so the result does not depend on the text the event carries with
        // modifiers held.
        key = QLatin1Char('\b');
    } else if (text.isEmpty()) {
        // Arrows, Home, End and bare modifier keys carry no text and go straight to the edit line.
        return false;
    } else if (text.size() != 1) {
        // Several characters at once are no single key; only free text takes them.
        return inputKind_ != FreeText;
    } else if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) &&
               text[0].isLetter() && text[0].unicode() < 0x80) {
        // Ctrl with a letter types the letter's control character (Ctrl+V: 0x16).
        key = QChar(text[0].toUpper().unicode() & 0x1f);
    } else {
        // Characters typed with AltGr arrive here as well: Windows reports AltGr as Ctrl+Alt,
        // which the branch above leaves out.
        key = text[0];
    }

    const QChar typed = key;
    Text2KeyPress(key);
    if (key.isNull()) return true;
    if (key != typed) {
        // The event still carries the old character, so the replacement is inserted by hand and
        // the key swallowed. Typing "." in a decimal number thus yields "," alone.
        Text2->insert(QString(key));
        return true;
    }
    return false;
}

void TVstupA_frm::setEditText(const QString& text) {
    Text2->setText(text);
    Text2->setFocus();
    // A remaining selection would be overwritten by the next typed key; the caret goes to the end
    // so that typing continues the text.
    Text2->deselect();
    Text2->end(false);
}

// Keypad characters go to the end wherever the caret is, and a selection is not replaced: with "5"
// selected, key 3 gives "53".
void TVstupA_frm::appendText(const QString& text) { setEditText(Text2->text() + text); }

// Ends exec() with Accepted, the only result after which the asking methods read the edit line.
void TVstupA_frm::OKClick() { accept(); }
void TVstupA_frm::STORNOClick() { reject(); }

void TVstupA_frm::CISLAClick() {
    Nastav_Cisla(0);
    // Writes the same text back just to return the focus and put the caret at the end.
    setEditText(Text2->text());
}

void TVstupA_frm::C0Click() { appendText(QStringLiteral("0")); }
void TVstupA_frm::C1Click() { appendText(QStringLiteral("1")); }
void TVstupA_frm::C2Click() { appendText(QStringLiteral("2")); }
void TVstupA_frm::C3Click() { appendText(QStringLiteral("3")); }
void TVstupA_frm::C4Click() { appendText(QStringLiteral("4")); }
void TVstupA_frm::C5Click() { appendText(QStringLiteral("5")); }
void TVstupA_frm::C6Click() { appendText(QStringLiteral("6")); }
void TVstupA_frm::C7Click() { appendText(QStringLiteral("7")); }
void TVstupA_frm::C8Click() { appendText(QStringLiteral("8")); }
void TVstupA_frm::C9Click() { appendText(QStringLiteral("9")); }

void TVstupA_frm::DESClick() {
    // For a whole number nothing is added, but the focus and caret still return to the edit line.
    appendText(inputKind_ == WholeNumber ? QString() : QStringLiteral(","));
}

void TVstupA_frm::DELClick() {
    QString text = Text2->text();
    // Chopping an empty text leaves it empty, so DEL needs no check.
    text.chop(1);
    setEditText(text);
}

void TVstupA_frm::MINClick() {
    const QString text = Text2->text();
    // Switches the sign: "5" becomes "-5" and "-5" becomes "5"; an empty line gets a lone "-" to
    // be continued.
    setEditText(text.startsWith(QLatin1Char('-')) ? text.mid(1) : QStringLiteral("-") + text);
}

void TVstupA_frm::SCHRANKAClick() {
    // The clipboard's text as it is: the filter is for typed keys only.
    setEditText(QGuiApplication::clipboard()->text());
}
