#pragma once
// Acts on a modal dialog once it is up; the test enters the modal loop right after creating it.
// When a closing button is named and the action leaves the dialog open, that button is clicked,
// so a wrong state cannot hang a test.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

class ModalScript {
public:
    explicit ModalScript(std::function<void(QWidget*)> act, QString closeButton = QString())
        : act_(std::move(act)), closeButton_(std::move(closeButton)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            timer_.stop();
            ran = true;
            act_(modal);
            if (!closeButton_.isEmpty() && QApplication::activeModalWidget() == modal) {
                stillOpen = true;
                QTest::mouseClick(modal->findChild<QPushButton*>(closeButton_), Qt::LeftButton);
            }
        });
        timer_.start(10);
    }
    bool ran = false;
    bool stillOpen = false;  // the action left the dialog open

private:
    QTimer timer_;
    std::function<void(QWidget*)> act_;
    QString closeButton_;
};
