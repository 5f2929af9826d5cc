#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Dátový modul"));
    label.setWindowTitle(QStringLiteral("Dátový modul"));
    label.show();
    return app.exec();
}
