#pragma once
// The SQL browser panel on a session of the module, driven as the user drives it: a command typed
// and run with the button, the result read from the grid's model. Shared by the tests on SQLite
// files and those against the TDS responder.
#include "db/Databases.h"
#include "sqlbrowser/Panel_SQL_Prehliadac.h"
#include "sqlbrowser/ResultGrid.h"
#include "sqlbrowser/ResultModel.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/WidgetByName.h"

#include <QAbstractItemModelTester>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

struct SqlBrowserBed {
    ModuleSettings settings;
    ScriptedInteraction ui;
    std::unique_ptr<Databases> db;
    std::unique_ptr<Panel_SQL_Prehliadac> panel;
    // Qt's model tester watches the result model through every command a test runs. Without
    // fetchMore: the tester would call it on each walk through the model and so read blocks the
    // grid never asked for, and the row counts, executions and cache bound the tests check are
    // those of the grid's own scrolling.
    std::unique_ptr<QAbstractItemModelTester> tester;

    // A session on the settings, answered by ui.
    void startSession() {
        ui = ScriptedInteraction();
        db = std::make_unique<Databases>(settings, ui);
    }
    // The panel on the session, in the mode the function tells.
    void showPanel(std::function<AppModeT()> mode) {
        panel = std::make_unique<Panel_SQL_Prehliadac>(*db, std::move(mode));
        panel->resize(800, 600);
        tester = std::make_unique<QAbstractItemModelTester>(&model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        tester->setUseFetchMore(false);
    }
    // The panel closed (its model goes with it, the tester first).
    void closePanel() {
        tester.reset();
        panel.reset();
    }
    void closeSession() {
        closePanel();
        db.reset();
    }

    // The panel's widgets by their object names.
    template <class T>
    T* part(const char* name) const {
        return widgetByName<T>(panel.get(), name);
    }
    void run(const QString& text) {
        part<QPlainTextEdit>("SQL_PRIKAZ")->setPlainText(text);
        QTest::mouseClick(part<QPushButton>("VYKONAJ"), Qt::LeftButton);
    }
    ResultModel& model() const { return *panel->DataSourceEditor; }
    QString cell(int row, int column) const { return model().index(row, column).data().toString(); }
    // The panel shown and its grid scrolled to the bottom again and again, as a user holding
    // Ctrl+End, until the whole result is read; the cursor never caches more than its bound.
    void scrollThroughTheResult() {
        BlockCursor& cursor = panel->ADOQueryEDITOR.cursor();
        const int bound = cursor.limits().maxBlocks * cursor.limits().blockRows;
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        while (model().canFetchMore({})) {
            part<ResultGrid>("DBGrid1")->scrollToBottom();
            QApplication::processEvents();
            model().fetchMore({});
            QVERIFY(cursor.cachedRows() <= bound);
        }
    }
};
