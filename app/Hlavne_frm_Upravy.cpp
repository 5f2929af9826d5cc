// The buttons of the functions panel that adjust and empty the open BKD database, built from
// the table of adjustments, and their handler.
#include "app/Hlavne_frm.h"

#include "store/UpravyTable.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

void THlavne_Okno::buildUpravy() {
    const UpravaEntry& trunc = upravytable::truncation();
    QPushButton* truncButton = functionButton(databasesGroup_, trunc.objectName, trunc.caption);
    databasesLayout_->insertWidget(0, truncButton);
    connect(truncButton, &QPushButton::clicked, this, [this, &trunc] { Spusti_Upravu(trunc); });

    QGroupBox* group = functionGroup(QStringLiteral("Upravy_Dat"), QStringLiteral("Úpravy dát:"));
    auto* layout = new QVBoxLayout(group);
    for (const UpravaEntry& e : upravytable::all()) {
        QPushButton* b = functionButton(group, e.objectName, e.caption);
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, &e] { Spusti_Upravu(e); });
    }
    // Before the stretch that keeps the groups at the top.
    functionsLayout_->insertWidget(functionsLayout_->count() - 1, group, 0, Qt::AlignLeft | Qt::AlignTop);
}

void THlavne_Okno::attachUpravy(Upravy& upravy) { upravy_ = &upravy; }

// Until the operations are attached (a window built without its database form) the buttons
// have nothing to run.
void THlavne_Okno::Spusti_Upravu(const UpravaEntry& entry) {
    if (upravy_) upravytable::run(*upravy_, entry);
}
