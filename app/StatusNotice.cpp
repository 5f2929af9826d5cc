/*
 * Shows a text in a status bar label and lets a single-shot timer empty it.
 */
#include "app/StatusNotice.h"

#include <QLabel>
#include <QStatusBar>

StatusNotice::StatusNotice(QStatusBar* bar) : QObject(bar), label_(new QLabel(bar)) {
    label_->setObjectName(QStringLiteral("SBar_Oznam"));
    label_->setIndent(2);
    label_->setFont(bar->font());
    bar->addWidget(label_, 1);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, label_, &QLabel::clear);
}

void StatusNotice::show(const QString& text, int milliseconds) {
    label_->setText(text);
    // Starting a running timer restarts it, so an earlier notice's timeout cannot clear this text.
    timer_.start(milliseconds);
}

QString StatusNotice::text() const { return label_->text(); }
