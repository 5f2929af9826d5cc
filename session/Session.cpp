#include "session/Session.h"

Session::Session(Interaction& ui) : Session(nullptr, ui) {}

Session::Session(ModuleSettings& settings, Interaction& ui) : Session(&settings, ui) {}

// `start` is made before settings_ is bound, so a session on its own settings binds to them.
Session::Session(ModuleSettings* given, Interaction& ui)
    : settings_(given ? *given : start.settings),
      ui_(ui),
      db(settings_, ui),
      store(db),
      upravy(store),
      zalohy(db, ui),
      importy(db, store) {
    // A restore checks the BKD it replaces as the parameter store opens one. The one place that
    // sets it (the tests set their own Zalohy's).
    zalohy.Kontrola_BKD = [this](uint16_t b, uint16_t m) { return store.params.Kontrola_BKD(b, m); };
}

Session::~Session() { close(); }

bool Session::readSettings(const QString& moduleIni, const QStringList& arguments, const QString& executablePath,
                           const QStringList& placesSearched) {
    return Nacitaj_Nastavenia(moduleIni, arguments, executablePath, ui_, start, placesSearched);
}

bool Session::openSystem(AppModeT mode) { return db.OpenBDS(settings_.BDS, mode); }

void Session::windowShown() { db.ImpOtvorena = false; }

void Session::close() { db.CloseBDS_BKD_IMP(); }

void Session::showConnectionWith(std::function<void(const QString&)> show) { db.ZobrazKonekt = std::move(show); }
