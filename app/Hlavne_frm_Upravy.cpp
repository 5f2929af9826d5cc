// The buttons of the functions panel that adjust and empty the open BKD database.
#include "app/Hlavne_frm.h"

#include "store/Upravy.h"

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

void THlavne_Okno::buildUpravy() {
    TRUNC = new QPushButton(QStringLiteral("Premaž databázu"), Uprava_Databaz);
    TRUNC->setObjectName(QStringLiteral("TRUNC"));
    TRUNC->setMinimumWidth(200);
    Uprava_Databaz_Layout->insertWidget(0, TRUNC);
    connect(TRUNC, &QPushButton::clicked, this, &THlavne_Okno::TRUNCClick);

    Upravy_Dat = new QGroupBox(QStringLiteral("Úpravy dát:"), Panel_Funkcie_uprav);
    Upravy_Dat->setObjectName(QStringLiteral("Upravy_Dat"));
    Upravy_Dat->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* layout = new QVBoxLayout(Upravy_Dat);
    void (THlavne_Okno::*const handlers[7])() = {
        &THlavne_Okno::UPRAVA1Click, &THlavne_Okno::UPRAVA2Click, &THlavne_Okno::UPRAVA3Click,
        &THlavne_Okno::UPRAVA4Click, &THlavne_Okno::UPRAVA5Click, &THlavne_Okno::UPRAVA6Click,
        &THlavne_Okno::UPRAVA7Click};
    for (int i = 0; i < 7; ++i) {
        const QString n = QString::number(i + 1);
        auto* b = new QPushButton(QStringLiteral("Úprava ") + n, Upravy_Dat);
        b->setObjectName(QStringLiteral("UPRAVA") + n);
        b->setMinimumWidth(200);
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, handlers[i]);
        UPRAVA[size_t(i)] = b;
    }
    // Before the stretch that keeps the groups at the top.
    Funkcie_Layout->insertWidget(Funkcie_Layout->count() - 1, Upravy_Dat, 0, Qt::AlignLeft | Qt::AlignTop);
}

void THlavne_Okno::Vloz_Upravy(Upravy& upravy) { upravy_ = &upravy; }

// Until the operations are attached (a window built without its database form) the buttons
// have nothing to run.
void THlavne_Okno::TRUNCClick() {
    if (upravy_) upravy_->TRUNCClick();
}
void THlavne_Okno::UPRAVA1Click() {
    if (upravy_) upravy_->UPRAVAClick(1);
}
void THlavne_Okno::UPRAVA2Click() {
    if (upravy_) upravy_->UPRAVAClick(2);
}
void THlavne_Okno::UPRAVA3Click() {
    if (upravy_) upravy_->UPRAVAClick(3);
}
void THlavne_Okno::UPRAVA4Click() {
    if (upravy_) upravy_->UPRAVAClick(4);
}
void THlavne_Okno::UPRAVA5Click() {
    if (upravy_) upravy_->UPRAVAClick(5);
}
void THlavne_Okno::UPRAVA6Click() {
    if (upravy_) upravy_->UPRAVAClick(6);
}
void THlavne_Okno::UPRAVA7Click() {
    if (upravy_) upravy_->UPRAVAClick(7);
}
