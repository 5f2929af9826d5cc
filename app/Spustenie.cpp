#include "app/Spustenie.h"

#include "app/Hlavne_frm.h"
#include "app/ModuleStyle.h"
#include "app/PaintThreads.h"
#include "browser/ChooserView.h"
#include "browser/ContextMenus.h"
#include "browser/EditingActions.h"
#include "browser/ParameterBrowser.h"
#include "session/Davka.h"
#include "settings/ModuleIniSearch.h"
#include "dialogs/BKD_frm.h"
#include "dialogs/Vstup_A_frm.h"
#include "gridimport/Import_z_Gridu.h"
#include "sqlbrowser/Panel_SQL_Prehliadac.h"

#include <QApplication>
#include <QLayout>

namespace {
Interaction& chooseAnswerer(Interaction* given, std::unique_ptr<QtInteraction>& qt) {
    if (given) return *given;
    qt = std::make_unique<QtInteraction>();
    return *qt;
}
}  // namespace

Spustenie::Spustenie(Interaction* answerer)
    : answerer_(chooseAnswerer(answerer, qt_)),
      echo_(answerer_),
      session_(echo_) {}

Spustenie::~Spustenie() { closeWindows(); }

int Spustenie::run(const QStringList& arguments, const QString& executablePath, bool runLoop) {
    // The style first: the main window's menu bar asks it for icons as it is made.
    installModuleStyle();
    limitPaintThreads();
    // The main window first: it becomes the application's main window.
    hlavne_ = std::make_unique<THlavne_Okno>(session_, echo_, nullptr,
                                             THlavne_Okno::PanelBuild::WhenShown);
    hlavne_->attachImporty(session_.importy);
    auto* browser = new ParameterBrowser(session_.db, session_.store, session_.start.settings, hlavne_->mode());
    // A double click on a row of the property list edits it.
    QObject::connect(browser, &ParameterBrowser::P_ZoznamDblClick, browser,
                     [browser](int) { browser->editing().P_Zoznam_Akcia(false); });
    // Right clicks open the context menus once the dialogs are due.
    QObject::connect(browser, &ParameterBrowser::Otvor_ponuku_L_Zoznam, browser, [this](const QPoint& at) {
        if (ContextMenus* m = menus()) m->Otvor_ponuku_L_Zoznam(at);
    });
    QObject::connect(browser, &ParameterBrowser::P_ZoznamMouseUp, browser,
                     [this](Qt::MouseButton button, const QPoint& at, int) {
                         if (ContextMenus* m = menus()) m->P_ZoznamMouseUp(button, at);
                     });
    hlavne_->attachBasicView(browser);
    hlavne_->attachUpravy(session_.upravy);
    hlavne_->attachGridImport([this] { return new Import_z_Gridu(session_.db, session_.store); });
    if (qt_) {
        qt_->setParent(hlavne_.get());
        qt_->databaseForm = [this] { return BKD_frm(); };
        qt_->fileDialog = [this](const FileRequest& r) { return hlavne_->OpenDialog1Execute(r); };
    }
    session_.showConnectionWith([this](const QString& text) {
        if (hlavne_) hlavne_->Zobraz_Stav(0, text);
    });

    // The places searched are told in the message of a missing INI (echoed on standard error).
    if (!session_.readSettings(locateModuleIni(executablePath, QString(), nullptr), arguments, executablePath,
                               moduleIniCandidates(executablePath)))
        return failedStart();
    const StartupSettings& start = session_.start;
    const AppModeT mode = start.mode;
    hlavne_->setMode(mode);
    // The command list is the settings' list; a browser built already shows it now, one built
    // later shows it when it is built.
    if (hlavne_->sqlBrowser()) hlavne_->sqlBrowser()->loadPreparedCommands();
    if (appmode::isStandaloneSqlBrowser(mode)) {
        QGuiApplication::setApplicationDisplayName(start.title);
        hlavne_->setWindowTitle(start.title);
    }
    if (!session_.openSystem(mode)) return failedStart();

    if (appmode::isInteractive(mode)) {
        // The value entry dialog (and the pop-up menu it owns) exists for the interactive run; it
        // is made when first needed, since it stays hidden until a value is asked for.
        dialogsDue_ = true;
        if (qt_) qt_->valueDialog = [this](const ValuePrompt& p) { return VstupA_frm()->askValue(p); };
        echo_.setEcho(false);
        hlavne_->showAsConfigured();
        if (!runLoop) return 0;
        QApplication::exec();
        closeWindows();
        return 0;
    }

    const Outcome outcome = Davkove_Spracovanie(mode, session_.db, session_.zalohy);
    // Message boxes were echoed as they were shown; an outcome without one is told here.
    if (!outcome.shown && !outcome.text().isEmpty()) echo_.writeLine(outcome.text());
    closeWindows();
    return outcome.ok ? 0 : 1;
}

TBKD_frm* Spustenie::BKD_frm() {
    if (!bkd_ && hlavne_) {
        bkd_ = new TBKD_frm(new ChooserView, hlavne_.get());
        bkd_->setInteraction(&echo_);
    }
    return bkd_;
}

TVstupA_frm* Spustenie::VstupA_frm() {
    if (!vstup_ && dialogsDue_ && hlavne_) attachDialogs();
    return vstup_;
}

ContextMenus* Spustenie::menus() {
    VstupA_frm();
    return menus_.get();
}

void Spustenie::attachDialogs() {
    vstup_ = new TVstupA_frm(hlavne_.get());
    // The pop-up menu belongs to the value entry form; the basic view's mode is read at each click.
    if (hlavne_->basicView())
        menus_ = std::make_unique<ContextMenus>(*hlavne_->basicView(), session_.db, session_.store, vstup_);
}

int Spustenie::failedStart() {
    session_.start.mode = appmode::kEnded;
    closeWindows();
    return 1;
}

void Spustenie::closeWindows() {
    if (!hlavne_) return;
    menus_.reset();  // it works on the basic view, which the main window owns
    // Ended, the main window closes without the question; its closing closes every connection.
    if (appmode::asksBeforeClosing(hlavne_->mode())) hlavne_->setMode(appmode::kEnded);
    if (bkd_) bkd_->close();
    hlavne_->close();
    session_.close();
    if (qt_) {
        qt_->setParent(nullptr);
        qt_->databaseForm = nullptr;
        qt_->fileDialog = nullptr;
        qt_->valueDialog = nullptr;
    }
    session_.showConnectionWith(nullptr);
    vstup_ = nullptr;
    dialogsDue_ = false;
    bkd_ = nullptr;
    hlavne_.reset();
}
