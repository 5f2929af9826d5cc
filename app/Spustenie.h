#pragma once
// The module's start and end: the main window is created first (the database form, hidden until
// a progress window or a chooser is asked for, when first needed), the settings read, the system
// database opened; then either the interactive module runs until the main window closes, or the
// batch run does its work and the module ends.
#include "app/QtInteraction.h"
#include "session/EchoInteraction.h"
#include "session/Session.h"

#include <QStringList>
#include <memory>

class ContextMenus;
class THlavne_Okno;
class TBKD_frm;
class TVstupA_frm;

class Spustenie {
public:
    // answerer: who shows messages and asks questions; the Qt dialogs when none is given.
    explicit Spustenie(Interaction* answerer = nullptr);
    ~Spustenie();

    // The start-up sequence. arguments are the command line without the program itself. With
    // runLoop false an interactive start returns once the main window is shown (tests).
    // Returns the exit code: 0 after an interactive run, a batch run that succeeded or a
    // mode that does nothing; 1 after a failed start or a failed batch run.
    int run(const QStringList& arguments, const QString& executablePath, bool runLoop = true);

    // The mode as the start read it; appmode::kEnded after a failed start. While the main window
    // exists it holds the mode in force (THlavne_Okno::mode()).
    AppModeT startMode() const { return session_.start.mode; }
    ModuleSettings& settings() { return session_.start.settings; }
    Databases& databases() { return session_.db; }
    Store& store() { return session_.store; }
    Upravy& upravy() { return session_.upravy; }
    Zalohy& zalohy() { return session_.zalohy; }
    Importy& importy() { return session_.importy; }
    EchoInteraction& ui() { return echo_; }

    // The three forms; null before they are created and after they are destroyed.
    THlavne_Okno* Hlavne_Okno() const { return hlavne_.get(); }
    // Made when first needed while the main window exists: it stays hidden until a progress
    // window or a chooser is asked for.
    TBKD_frm* BKD_frm();
    // Made when first needed in an interactive run (null before the run and after it).
    TVstupA_frm* VstupA_frm();

private:
    int failedStart();
    void closeWindows();
    void attachDialogs();
    ContextMenus* menus();

    std::unique_ptr<QtInteraction> qt_;
    Interaction& answerer_;
    EchoInteraction echo_;
    Session session_;  // the settings, the connections and the operations, on echo_
    std::unique_ptr<THlavne_Okno> hlavne_;
    TBKD_frm* bkd_ = nullptr;      // owned by the main window
    TVstupA_frm* vstup_ = nullptr;  // owned by the main window
    bool dialogsDue_ = false;
    std::unique_ptr<ContextMenus> menus_;  // the basic view's context menus, on the value entry form
};
