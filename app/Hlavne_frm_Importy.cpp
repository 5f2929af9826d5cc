// The import buttons of the functions panel, built from the table of imports, and their handler.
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
    const ImportEntry& kostra = importtable::skeleton();
    QPushButton* kostraButton = functionButton(databasesGroup_, kostra.objectName, kostra.caption);
    databasesLayout_->insertWidget(0, kostraButton);
    connect(kostraButton, &QPushButton::clicked, this, [this, &kostra] { Spusti_Import(kostra); });

    importsGroup_ = functionGroup(QStringLiteral("Importy_Dat"), QStringLiteral("Importy dát"));
    auto* layout = new QVBoxLayout(importsGroup_);
    auto* prevody = new QLabel(QStringLiteral("cez databázu PREVODY:"), importsGroup_);
    prevody->setObjectName(QStringLiteral("Importy_Dat_Prevody"));
    layout->addWidget(prevody);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Before the stretch that keeps the groups at the top.
    functionsLayout_->insertWidget(functionsLayout_->count() - 1, importsGroup_, 0, Qt::AlignLeft | Qt::AlignTop);

    for (const ImportEntry& e : importtable::all()) {
        QPushButton* b = functionButton(importsGroup_, e.objectName, e.caption);
        grid->addWidget(b, e.place / importtable::kColumns, e.place % importtable::kColumns);
        connect(b, &QPushButton::clicked, this, [this, &e] { Spusti_Import(e); });
    }

    // The spreadsheet import stands in a group of its own right after the imports from PREVODY.
    const ImportEntry& xls = importtable::profilesXls();
    QGroupBox* xlsGroup = functionGroup(QStringLiteral("Importy_Xls"), QStringLiteral("Importy dát zo súboru xls:"));
    auto* xlsLayout = new QVBoxLayout(xlsGroup);
    QPushButton* xlsButton = functionButton(xlsGroup, xls.objectName, xls.caption);
    xlsLayout->addWidget(xlsButton);
    functionsLayout_->insertWidget(functionsLayout_->indexOf(importsGroup_) + 1, xlsGroup, 0,
                                   Qt::AlignLeft | Qt::AlignTop);
    connect(xlsButton, &QPushButton::clicked, this, [this, &xls] { Spusti_Import_Xls(xls); });
}

void THlavne_Okno::attachImporty(Importy& importy) { importy_ = &importy; }

// Runs one import and shows its message: ok when it returned true (with the rows it skipped),
// the error and what was refused otherwise.
void THlavne_Okno::Spusti_Import(const ImportEntry& entry) {
    const QString ok = QString::fromUtf8(entry.ok), chyba = QString::fromUtf8(entry.error);
    const bool vysledok = importy_ && (importy_->*entry.operation)();
    ui_.progressHide();
    ui_.message(importy_ ? importtable::outcomeMessage(vysledok, importy_->outcome(), ok, chyba) : chyba);
    ui_.progressHide();
}

// The spreadsheet import reads no file and writes nothing: its one message, as the other
// buttons show theirs.
void THlavne_Okno::Spusti_Import_Xls(const ImportEntry& entry) {
    const bool vysledok = importy_ && (importy_->*entry.operation)();
    ui_.progressHide();
    ui_.message(QString::fromUtf8(vysledok ? entry.ok : entry.error));
    ui_.progressHide();
}
