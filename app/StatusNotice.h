#pragma once
// A short notice in the status bar, in a label of its own after the window's three panels (which
// keep their texts): shown for a few seconds, then emptied.
#include <QObject>
#include <QTimer>

class QLabel;
class QStatusBar;

class StatusNotice : public QObject {
    Q_OBJECT
public:
    explicit StatusNotice(QStatusBar* bar);

    // Shows the text for the given time; a later notice replaces it and starts the time anew.
    void show(const QString& text, int milliseconds);
    QString text() const;
    QLabel* label() const { return label_; }

private:
    QLabel* label_;
    QTimer timer_;
};
