// The import buttons of the functions panel and their handlers.
#include "app/Hlavne_frm.h"

#include "imports/Importy.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The imports from PREVODY in the order their buttons stand, row by row.
const char* const kPrevodyImports[] = {
    "IMP_FARBY",        "IMP_MRIEZKY",     "IMP_VYPLNE",         "IMP_VYSTUZE",   "IMP_ZASKLTAB",
    "IMP_POPPROFILOV",  "IMP_ZOZNPROFILOV", "IMP_DOP_PROF",      "IMP_DOPLNK_KUS", "IMP_POVRCH_UPR",
    "IMP_DOPLNK_PLOS",  "IMP_DOPLNK_PLOS_RASTRE", "IMP_PODSK_KRI", "IMP_TYPY_KRI",  "IMP_RASTRE_KRI",
    "IMP_KOV_RASTRE_KRI", "IMP_KOV_KRI",   "IMP_VYS_KLUC",       "IMP_SKLAD",     "IMP_RASTRE_POZ",
};
constexpr int kColumns = 2;
}  // namespace

void THlavne_Okno::buildImportButtons() {
    // "Vytvor zákl. dátové objekty" stands in "Úprava databáz:" above the backup buttons.
    KOSTRA = new QPushButton(QStringLiteral("Vytvor zákl. dátové objekty"), Uprava_Databaz);
    KOSTRA->setObjectName(QStringLiteral("KOSTRA"));
    KOSTRA->setMinimumWidth(200);
    Uprava_Databaz_Layout->insertWidget(Uprava_Databaz_Layout->indexOf(Backups), KOSTRA);
    connect(KOSTRA, &QPushButton::clicked, this, &THlavne_Okno::KOSTRAClick);

    Importy_Dat = new QGroupBox(QStringLiteral("Importy dát"), Panel_Funkcie_uprav);
    Importy_Dat->setObjectName(QStringLiteral("Importy_Dat"));
    Importy_Dat->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(Importy_Dat);
    auto* prevody = new QLabel(QStringLiteral("cez databázu PREVODY:"), Importy_Dat);
    prevody->setObjectName(QStringLiteral("Importy_Dat_Prevody"));
    layout->addWidget(prevody);
    Importy_Dat_Layout = new QGridLayout;
    layout->addLayout(Importy_Dat_Layout);
    // Before the stretch that keeps the groups at the top.
    Funkcie_Layout->insertWidget(Funkcie_Layout->count() - 1, Importy_Dat, 0, Qt::AlignLeft | Qt::AlignTop);

    IMP_FARBY = addImportButton(QStringLiteral("IMP_FARBY"), QStringLiteral("Importuj farby"), &THlavne_Okno::IMP_FARBYClick);
    IMP_MRIEZKY = addImportButton(QStringLiteral("IMP_MRIEZKY"), QStringLiteral("Importuj mriežky"),
                                  &THlavne_Okno::IMP_MRIEZKYClick);
    IMP_VYPLNE = addImportButton(QStringLiteral("IMP_VYPLNE"), QStringLiteral("Importuj sklá a výplne"),
                                 &THlavne_Okno::IMP_VYPLNEClick);
    IMP_VYSTUZE = addImportButton(QStringLiteral("IMP_VYSTUZE"), QStringLiteral("Importuj výstuže"),
                                  &THlavne_Okno::IMP_VYSTUZEClick);

    // The spreadsheet import stands in a group of its own right after the imports from PREVODY.
    Importy_Xls = new QGroupBox(QStringLiteral("Importy dát zo súboru xls:"), Panel_Funkcie_uprav);
    Importy_Xls->setObjectName(QStringLiteral("Importy_Xls"));
    Importy_Xls->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* xls = new QVBoxLayout(Importy_Xls);
    IMP_PROF_XLS = new QPushButton(QStringLiteral("Imp. profilov (popis+artikel+sklad)"), Importy_Xls);
    IMP_PROF_XLS->setObjectName(QStringLiteral("IMP_PROF_XLS"));
    IMP_PROF_XLS->setMinimumWidth(200);
    xls->addWidget(IMP_PROF_XLS);
    Funkcie_Layout->insertWidget(Funkcie_Layout->indexOf(Importy_Dat) + 1, Importy_Xls, 0,
                                 Qt::AlignLeft | Qt::AlignTop);
    connect(IMP_PROF_XLS, &QPushButton::clicked, this, &THlavne_Okno::IMP_PROF_XLSClick);
}

QPushButton* THlavne_Okno::addImportButton(const QString& name, const QString& caption,
                                           void (THlavne_Okno::*handler)()) {
    int place = 0;
    while (place < int(std::size(kPrevodyImports)) && name != QLatin1String(kPrevodyImports[place])) ++place;
    auto* b = new QPushButton(caption, Importy_Dat);
    b->setObjectName(name);
    b->setMinimumWidth(200);
    Importy_Dat_Layout->addWidget(b, place / kColumns, place % kColumns);
    connect(b, &QPushButton::clicked, this, handler);
    return b;
}

void THlavne_Okno::Spusti_Import(bool (Importy::*operacia)(), const QString& ok, const QString& chyba) {
    const bool vysledok = Importy_BKD && (Importy_BKD->*operacia)();
    ui_.progressHide();
    ui_.message(vysledok ? ok : chyba);
    ui_.progressHide();
}

void THlavne_Okno::KOSTRAClick() {
    Spusti_Import(&Importy::Kostra_BKD, QStringLiteral("Objekty vytvorené."),
                  QStringLiteral("Nastala chyba pri vytváraní objektov."));
}

void THlavne_Okno::IMP_PROF_XLSClick() {
    Spusti_Import(&Importy::Import_Profilov_XLS, QStringLiteral("Profily importované."),
                  QStringLiteral("Nastala chyba pri importovaní profilov."));
}

void THlavne_Okno::IMP_FARBYClick() {
    Spusti_Import(&Importy::Import_Farieb, QStringLiteral("Farby importované."),
                  QStringLiteral("Nastala chyba pri importovaní farieb."));
}

void THlavne_Okno::IMP_MRIEZKYClick() {
    Spusti_Import(&Importy::Import_Mriezok, QStringLiteral("Mriežky importované."),
                  QStringLiteral("Nastala chyba pri importovaní mriežok."));
}

void THlavne_Okno::IMP_VYPLNEClick() {
    Spusti_Import(&Importy::Import_Vyplni, QStringLiteral("Sklá a výplne importované."),
                  QStringLiteral("Nastala chyba pri importovaní skiel a výplní."));
}

void THlavne_Okno::IMP_VYSTUZEClick() {
    Spusti_Import(&Importy::Import_Vystuzi, QStringLiteral("Zoznam výstuží importovaný."),
                  QStringLiteral("Nastala chyba pri importovaní výstuží."));
}
