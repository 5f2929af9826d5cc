// The import buttons of the functions panel and their handlers.
#include "app/Hlavne_frm.h"

#include "imports/ImportTable.h"
#include "imports/Importy.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void THlavne_Okno::buildImportButtons() {
    // "Vytvor zákl. dátové objekty" stands in "Úprava databáz:" above the backup buttons.
    KOSTRA = new QPushButton(QString::fromUtf8(importtable::skeleton().caption), Uprava_Databaz);
    KOSTRA->setObjectName(QString::fromLatin1(importtable::skeleton().objectName));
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

    for (const ImportEntry& e : importtable::all()) {
        auto* b = new QPushButton(QString::fromUtf8(e.caption), Importy_Dat);
        b->setObjectName(QString::fromLatin1(e.objectName));
        b->setMinimumWidth(200);
        Importy_Dat_Layout->addWidget(b, e.place / importtable::kColumns, e.place % importtable::kColumns);
        connect(b, &QPushButton::clicked, this, [this, &e] {
            Spusti_Import(e.operation, QString::fromUtf8(e.ok), QString::fromUtf8(e.error));
        });
    }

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

void THlavne_Okno::Spusti_Import(bool (Importy::*operacia)(), const QString& ok, const QString& chyba) {
    const bool vysledok = Importy_BKD && (Importy_BKD->*operacia)();
    ui_.progressHide();
    ui_.message(Importy_BKD ? importtable::outcomeMessage(vysledok, Importy_BKD->outcome(), ok, chyba) : chyba);
    ui_.progressHide();
}

void THlavne_Okno::KOSTRAClick() {
    const ImportEntry& e = importtable::skeleton();
    Spusti_Import(e.operation, QString::fromUtf8(e.ok), QString::fromUtf8(e.error));
}

void THlavne_Okno::IMP_PROF_XLSClick() {
    // Reads no file and writes nothing: its one message, as the other buttons show theirs.
    const bool vysledok = Importy_BKD && Importy_BKD->Import_Profilov_XLS();
    ui_.progressHide();
    ui_.message(vysledok ? QStringLiteral("Profily importované.") : QStringLiteral("Nastala chyba pri importovaní profilov."));
    ui_.progressHide();
}
