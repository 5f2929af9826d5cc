#include "app/core/Session.h"

Session::Session(Interaction& ui)
    : db(start.settings, ui), store(db), upravy(store), zalohy(db, ui), importy(db, store), ui_(ui) {
    // A restore checks the BKD it replaces as the parameter store opens one.
    zalohy.Kontrola_BKD = [this](uint16_t b, uint16_t m) { return store.params.Kontrola_BKD(b, m); };
}

Session::~Session() { close(); }

bool Session::readSettings(const QString& moduleIni, const QStringList& arguments, const QString& executablePath) {
    return Nacitaj_Nastavenia(moduleIni, arguments, executablePath, ui_, start);
}

bool Session::openSystem(AppModeT mode) { return db.OpenBDS(start.settings.BDS, mode); }

void Session::close() { db.CloseBDS_BKD_IMP(); }
