// The import buttons of the functions panel, built from the core's table of operations.
#include "app/Hlavne_frm.h"

#include "session/FunctionTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void THlavne_Okno::buildImportButtons() {
    importsGroup_ = functionGroup(QStringLiteral("Importy_Dat"), QStringLiteral("Importy dát"));
    auto* layout = new QVBoxLayout(importsGroup_);
    auto* prevody = new QLabel(QStringLiteral("cez databázu PREVODY:"), importsGroup_);
    prevody->setObjectName(QStringLiteral("Importy_Dat_Prevody"));
    layout->addWidget(prevody);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Before the stretch that keeps the groups at the top.
    functionsLayout_->insertWidget(functionsLayout_->count() - 1, importsGroup_, 0, Qt::AlignLeft | Qt::AlignTop);

    for (const FunctionEntry* e : functiontable::imports())
        grid->addWidget(functionButton(importsGroup_, *e), e->place / functiontable::kColumns,
                        e->place % functiontable::kColumns);

    // The spreadsheet import stands in a group of its own right after the imports from PREVODY.
    QGroupBox* xlsGroup = functionGroup(QStringLiteral("Importy_Xls"), QStringLiteral("Importy dát zo súboru xls:"));
    auto* xlsLayout = new QVBoxLayout(xlsGroup);
    for (const FunctionEntry& e : functiontable::all())
        if (e.group == FunctionGroup::ImportyXls) xlsLayout->addWidget(functionButton(xlsGroup, e));
    functionsLayout_->insertWidget(functionsLayout_->indexOf(importsGroup_) + 1, xlsGroup, 0,
                                   Qt::AlignLeft | Qt::AlignTop);
}

void THlavne_Okno::attachImporty(Importy& importy) { importy_ = &importy; }
