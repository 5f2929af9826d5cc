// The import buttons of the functions panel and their handlers.
#include "app/Hlavne_frm.h"

#include "imports/Importy.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

void THlavne_Okno::buildImportButtons() {
    // "Vytvor zákl. dátové objekty" stands in "Úprava databáz:" above the backup buttons.
    KOSTRA = new QPushButton(QStringLiteral("Vytvor zákl. dátové objekty"), Uprava_Databaz);
    KOSTRA->setObjectName(QStringLiteral("KOSTRA"));
    KOSTRA->setMinimumWidth(200);
    Uprava_Databaz_Layout->insertWidget(Uprava_Databaz_Layout->indexOf(Backups), KOSTRA);
    connect(KOSTRA, &QPushButton::clicked, this, &THlavne_Okno::KOSTRAClick);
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
