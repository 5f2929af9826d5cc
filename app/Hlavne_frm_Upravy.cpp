// The buttons of the functions panel that adjust the open BKD database, built from the core's
// table of operations.
#include "app/Hlavne_frm.h"

#include "session/FunctionTable.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

void THlavne_Okno::buildUpravy() {
    QGroupBox* group = functionGroup(QStringLiteral("Upravy_Dat"), QStringLiteral("Úpravy dát:"));
    auto* layout = new QVBoxLayout(group);
    for (const FunctionEntry& e : functiontable::all())
        if (e.group == FunctionGroup::Upravy) layout->addWidget(functionButton(group, e));
    // Before the stretch that keeps the groups at the top.
    functionsLayout_->insertWidget(functionsLayout_->count() - 1, group, 0, Qt::AlignLeft | Qt::AlignTop);
}

void THlavne_Okno::attachUpravy(Upravy& upravy) { upravy_ = &upravy; }
