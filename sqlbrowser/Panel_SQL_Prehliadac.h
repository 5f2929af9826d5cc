#pragma once
// The SQL browser panel of the main window: prepared commands from the module INI, typed SQL, a
// history stepped through with two arrows, and the rows of a query in a grid. What a command does
// on the database (the module's own CONECT and RESTORE among them) is SqlBrowserCommands' (db/);
// the panel shows the outcome.
//
// Its widgets are its own (reached by their object names); the query object and the model of the
// grid are the panel's public parts.
//
// The main window embeds the panel and connects: the mode (for mode 19, where CONECT builds its
// string from SQLI), status-bar panel 0 through Databases::ZobrazKonekt, clearHistory() when it is
// first shown and Aktualizuj_SQL_sipky() whenever the panel is shown.
#include "settings/ModuleSettings.h"
#include "db/BlockQuery.h"
#include "sqlbrowser/CommandHistory.h"

#include <QWidget>
#include <functional>
#include <memory>

class Databases;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QToolButton;
class ColumnWidths;
class ResultGrid;
class ResultModel;
class SqlBrowserCommands;

class Panel_SQL_Prehliadac : public QWidget {
    Q_OBJECT
public:
    // history: kept outside the panel by the window (the panel's own when none is given).
    Panel_SQL_Prehliadac(Databases& db, std::function<AppModeT()> appMode, QWidget* parent = nullptr,
                         CommandHistory* history = nullptr);
    ~Panel_SQL_Prehliadac() override;

    // Runs every command of the browser; its rows reach the grid through DataSourceEditor.
    BlockQuery ADOQueryEDITOR;
    ResultModel* DataSourceEditor;

    // Fills the command list from DBVIEWS_NAZOV, in INI order.
    void loadPreparedCommands();
    // Empties the history, position none (when the main window is first shown).
    void clearHistory();
    // Closes the grid's result and the connection it is read on (e.g. before a restore from
    // another panel, which needs the database to itself).
    void releaseResult();
    const CommandHistory& history() const { return *history_; }

public slots:
    void VYKONAJClick();
    void Prikaz_EditorChange(int index);
    void PRIKAZ_PREDClick();
    void PRIKAZ_DALSIClick();
    void SpeedButton1Click();
    void Aktualizuj_SQL_sipky();

private:
    void runCommand(const QString& text);
    void showMessage(const QString& text);
    void showResult();

    // The panel's widgets; other code reaches them by their object names.
    QLabel* Label4;
    QComboBox* Prikaz_Editor;
    QPushButton* VYKONAJ;
    QToolButton* PRIKAZ_PRED;
    QToolButton* PRIKAZ_DALSI;
    QToolButton* SpeedButton1;
    QPlainTextEdit* SQL_PRIKAZ;
    ResultGrid* DBGrid1;
    ColumnWidths* columnWidths_;  // the grid's widths: from the rows on screen, then only wider
    QSplitter* Splitter;

    // The database work of the commands.
    std::unique_ptr<SqlBrowserCommands> commands_;
    std::function<AppModeT()> appMode_;
    CommandHistory ownHistory_;
    CommandHistory* history_;
};
