/*
 * Takes a command from the editor to the database and shows its outcome as grid rows or a message.
 * VYKONAJClick drops the old result, records the text in the history and hands it to runCommand,
 * which picks the path by the command's kind; a DbError thrown on the way comes back to
 * VYKONAJClick and ends in the failure message. ADOQueryEDITOR holds the result and
 * DataSourceEditor reads it for the grid, so the model lets go first wherever the query is closed
 * here. Prepared commands and the history arrows only put text into the editor and run nothing.
 */
#include "sqlbrowser/Panel_SQL_Prehliadac.h"

#include "db/DbError.h"
#include "base/Interaction.h"
#include "sqlbrowser/core/SqlBrowserCommands.h"
#include "dialogs/Glyphs.h"
#include "sqlbrowser/ColumnWidths.h"
#include "sqlbrowser/ResultGrid.h"
#include "sqlbrowser/ResultModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("Databázový prehliadač");
const QString kRunning = QStringLiteral("Vykonávanie príkazu");
const QString kDone = QStringLiteral("Príkaz vykonaný.");
const QString kFailed = QStringLiteral("Nastala chyba pri vykonaní príkazu.");
const QString kNotConnected = QStringLiteral("Príkaz sa  nemôžete vykonať, lebo nie ste pripojený do databázy.");
const QString kRestoreRefused = QStringLiteral(
    "Restore môžete vykonávať len pred vstupom do databáz. Príkaz nebude vykonaný. Ak ho chcete "
    "vykonať zatvorte a otvorte znovu modul.");

// Hides the progress window when the command ends, however it ends.
class ProgressScope {
public:
    explicit ProgressScope(Interaction& ui) : ui_(ui) { ui_.progressShow(kCaption, kRunning); }
    ~ProgressScope() { ui_.progressHide(); }

private:
    Interaction& ui_;
};

QToolButton* speedButton(QWidget* parent, const QString& name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

// A history passed in is kept as a bare pointer and must outlive the panel. Without one the
// pointer aims at ownHistory_, so the other methods use history_ without a null test.
Panel_SQL_Prehliadac::Panel_SQL_Prehliadac(Databases& db, std::function<AppModeT()> appMode, QWidget* parent,
                                           CommandHistory* history)
    : QWidget(parent), commands_(std::make_unique<SqlBrowserCommands>(db)), appMode_(std::move(appMode)), history_(history ? history : &ownHistory_) {
    setObjectName(QStringLiteral("Panel_SQL_Prehliadac"));

    Label4 = new QLabel(QStringLiteral("Hotové príkazy:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Prikaz_Editor = new QComboBox(this);
    Prikaz_Editor->setObjectName(QStringLiteral("Prikaz_Editor"));
    Prikaz_Editor->setEditable(false);
    Prikaz_Editor->setMinimumContentsLength(30);
    Prikaz_Editor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    VYKONAJ = new QPushButton(QStringLiteral("Vykonaj"), this);
    VYKONAJ->setObjectName(QStringLiteral("VYKONAJ"));
    PRIKAZ_PRED = speedButton(this, QStringLiteral("PRIKAZ_PRED"));
    PRIKAZ_PRED->setArrowType(Qt::LeftArrow);
    PRIKAZ_DALSI = speedButton(this, QStringLiteral("PRIKAZ_DALSI"));
    PRIKAZ_DALSI->setArrowType(Qt::RightArrow);
    SpeedButton1 = speedButton(this, QStringLiteral("SpeedButton1"));
    SpeedButton1->setIcon(glyphs::clear(SpeedButton1));

    SQL_PRIKAZ = new QPlainTextEdit(this);
    SQL_PRIKAZ->setObjectName(QStringLiteral("SQL_PRIKAZ"));
    SQL_PRIKAZ->setLineWrapMode(QPlainTextEdit::NoWrap);
    SQL_PRIKAZ->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SQL_PRIKAZ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Prikaz_Editor->setAccessibleName(QStringLiteral("Hotové príkazy"));
    Label4->setBuddy(Prikaz_Editor);
    PRIKAZ_PRED->setAccessibleName(QStringLiteral("Predchádzajúci príkaz"));
    PRIKAZ_DALSI->setAccessibleName(QStringLiteral("Nasledujúci príkaz"));
    SpeedButton1->setAccessibleName(QStringLiteral("Vymazať príkaz"));
    SQL_PRIKAZ->setAccessibleName(QStringLiteral("Príkaz SQL"));

    // The query is attached before the model takes its cursor. The model keeps reading from this
    // member, which ties its lifetime to the panel's; see the destructor.
    commands_->attach(ADOQueryEDITOR);
    DataSourceEditor = new ResultModel(ADOQueryEDITOR.cursor(), this);
    DataSourceEditor->setObjectName(QStringLiteral("DataSourceEditor"));
    DBGrid1 = new ResultGrid(this);
    // A child of the grid, which deletes it. It looks up the grid's model only in fit() or
    // widen(), so it can be made before setModel().
    columnWidths_ = new ColumnWidths(DBGrid1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(DataSourceEditor);
    DBGrid1->setAccessibleName(QStringLiteral("Výsledok príkazu"));

    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->addWidget(SQL_PRIKAZ);
    Splitter->addWidget(DBGrid1);
    Splitter->setChildrenCollapsible(false);
    // Extra height is shared one part to the editor and three to the grid.
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 3);

    auto* top = new QHBoxLayout;
    top->addWidget(Label4);
    top->addWidget(Prikaz_Editor);
    top->addWidget(VYKONAJ);
    top->addWidget(PRIKAZ_PRED);
    top->addWidget(PRIKAZ_DALSI);
    top->addWidget(SpeedButton1);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Splitter, 1);

    // A result that cannot be read to its end while the grid scrolls fails like the command;
    // queued, so that the message is not shown from inside the grid's painting.
    connect(DataSourceEditor, &ResultModel::readFailed, this, [this] { showMessage(kFailed); },
            Qt::QueuedConnection);
    connect(VYKONAJ, &QPushButton::clicked, this, &Panel_SQL_Prehliadac::VYKONAJClick);
    // activated comes only from a choice by the user, so filling the list does not touch the
    // editor, and choosing the same entry again brings its text back.
    connect(Prikaz_Editor, &QComboBox::activated, this, &Panel_SQL_Prehliadac::Prikaz_EditorChange);
    connect(PRIKAZ_PRED, &QToolButton::clicked, this, &Panel_SQL_Prehliadac::PRIKAZ_PREDClick);
    connect(PRIKAZ_DALSI, &QToolButton::clicked, this, &Panel_SQL_Prehliadac::PRIKAZ_DALSIClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &Panel_SQL_Prehliadac::SpeedButton1Click);
    // The run keys of other SQL tools, anywhere in the panel: as a press of "Vykonaj".
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return),
                                    QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        // The shortcut goes through click(), so it does nothing while the button is disabled.
        auto* run = new QShortcut(key, this, VYKONAJ, &QPushButton::click, Qt::WidgetWithChildrenShortcut);
        run->setObjectName(QStringLiteral("RunKey"));
    }

    loadPreparedCommands();
    Aktualizuj_SQL_sipky();
}

Panel_SQL_Prehliadac::~Panel_SQL_Prehliadac() {
    // The grid and its model go before the result they read.
    DBGrid1->setModel(nullptr);
    // Deleted by hand because, as a child of the panel, the model would otherwise go only in the
    // QWidget destructor, after the member ADOQueryEDITOR it reads from is already destroyed.
    delete DataSourceEditor;
    DataSourceEditor = nullptr;
    ADOQueryEDITOR.close();
}

void Panel_SQL_Prehliadac::loadPreparedCommands() {
    Prikaz_Editor->clear();
    Prikaz_Editor->addItems(commands_->preparedNames());
    // Adding items to an empty combo box selects the first one; -1 leaves none shown as chosen.
    Prikaz_Editor->setCurrentIndex(-1);
}

void Panel_SQL_Prehliadac::clearHistory() {
    history_->clear();
    Aktualizuj_SQL_sipky();
}

void Panel_SQL_Prehliadac::releaseResult() {
    // The model must drop its rows before the query they are read from is closed.
    DataSourceEditor->clear();
    ADOQueryEDITOR.close();
}

void Panel_SQL_Prehliadac::Prikaz_EditorChange(int index) {
    const QStringList& commands = commands_->preparedCommands();
    // The index comes from the list of names but is used on the separate list of commands, so it
    // is checked against the latter.
    if (index < 0 || index >= commands.size()) return;
    SQL_PRIKAZ->setPlainText(commands[index]);
}

// Brings the arrows in line with the history and must follow each change of it or of its position.
// A position of none becomes the last entry: with three entries it turns into 2, which enables the
// left arrow and disables the right one.
void Panel_SQL_Prehliadac::Aktualizuj_SQL_sipky() {
    if (history_->isEmpty()) {
        PRIKAZ_PRED->setEnabled(false);
        PRIKAZ_DALSI->setEnabled(false);
        return;
    }
    if (history_->position() == CommandHistory::none) history_->setPosition(history_->lastIndex());
    PRIKAZ_PRED->setEnabled(history_->position() != 0);
    PRIKAZ_DALSI->setEnabled(history_->position() != history_->lastIndex());
}

// Steps to the older entry and stops at the first: position 2 goes to 1, and 0 stays 0. The
// editor's text is replaced, including anything typed but not yet run.
void Panel_SQL_Prehliadac::PRIKAZ_PREDClick() {
    if (history_->isEmpty()) return Aktualizuj_SQL_sipky();
    const int position = std::max(0, history_->position() - 1);
    history_->setPosition(position);
    SQL_PRIKAZ->setPlainText(history_->at(position));
    Aktualizuj_SQL_sipky();
}

void Panel_SQL_Prehliadac::PRIKAZ_DALSIClick() {
    if (history_->isEmpty()) return Aktualizuj_SQL_sipky();
    // Stops at the newest entry: of three, position 1 goes to 2 and 2 stays 2.
    const int position = std::min(history_->lastIndex(), history_->position() + 1);
    history_->setPosition(position);
    SQL_PRIKAZ->setPlainText(history_->at(position));
    Aktualizuj_SQL_sipky();
}

void Panel_SQL_Prehliadac::SpeedButton1Click() {
    SQL_PRIKAZ->clear();
    SQL_PRIKAZ->setFocus();
}

void Panel_SQL_Prehliadac::showMessage(const QString& text) {
    // The progress window goes before the message appears, so the two are not shown together.
    // ProgressScope hides it once more when the command ends, so progressHide() is called twice on
    // this path.
    commands_->ui().progressHide();
    commands_->ui().message(text);
}

void Panel_SQL_Prehliadac::VYKONAJClick() {
    ProgressScope progress(commands_->ui());
    try {
        // The previous result goes first, whatever the new command turns out to be.
        DataSourceEditor->clear();
        ADOQueryEDITOR.close();
        ADOQueryEDITOR.setSql(QString());
        const QString text = SqlBrowserCommands::trimmed(SQL_PRIKAZ->toPlainText());
        // An empty command ends here without a message and leaves the history as it was, but the
        // previous result is already gone.
        if (text.isEmpty()) return;
        // Recorded before it runs, so a command that fails can still be recalled with the arrows
        // and corrected.
        history_->add(text);
        Aktualizuj_SQL_sipky();
        runCommand(text);
    } catch (const DbError&) {
        // The failure may come after the model or query has taken up part of the new result, so
        // both are emptied again before the message. Other exception types pass through, with the
        // progress window still hidden by ProgressScope.
        DataSourceEditor->clear();
        ADOQueryEDITOR.close();
        showMessage(kFailed);
    }
}

// The order of the tests matters: a restore needs the panel unconnected and a connect creates the
// connection, so both come before the check that refuses the remaining kinds without one. Errors
// are not handled here but left to VYKONAJClick.
void Panel_SQL_Prehliadac::runCommand(const QString& text) {
    using Kind = SqlBrowserCommands::Kind;
    const Kind kind = SqlBrowserCommands::kindOf(text);
    if (kind == Kind::Restore) {
        if (commands_->connected()) return showMessage(kRestoreRefused);
        DataSourceEditor->setEnabled(false);
        commands_->restore(ADOQueryEDITOR, text);
        return showMessage(kDone);
    }
    if (kind == Kind::Connect) {
        const QString name = SqlBrowserCommands::connectName(text);
        // Calling an empty std::function would throw std::bad_function_call, so a panel built
        // without appMode passes mode 0.
        commands_->connectTo(ADOQueryEDITOR, name, appMode_ ? appMode_() : AppModeT(0));
        showMessage(QStringLiteral("Conect na: ") + name + QStringLiteral(" vykonaný."));
        // Reached only when connectTo() has not thrown, and after showMessage() has returned.
        return commands_->makeCurrent(name);
    }
    if (!commands_->connected()) return showMessage(kNotConnected);
    // Set before the run, so the model is switched on only for a command that yields rows.
    DataSourceEditor->setEnabled(kind == Kind::Rows);
    commands_->run(ADOQueryEDITOR, text, kind);
    if (kind == Kind::Rows) showResult();
    else showMessage(kDone);
}

void Panel_SQL_Prehliadac::showResult() {
    // The reload comes first because fit() measures the rows and header sections of the new
    // result.
    DataSourceEditor->reload();
    columnWidths_->fit();
}
