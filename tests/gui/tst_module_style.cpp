// The module's style draws every pixel as the style it wraps does: scroll bars, and the menu bar's
// extension button, whose icon it reads only when the button is drawn.
#include "app/ModuleStyle.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <functional>
#include <memory>

namespace {

QImage grab(QWidget& w) {
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image);
    return image;
}

// Images of the same widgets, made and drawn under the style in force.
struct Shots {
    std::vector<QImage> images;
    explicit Shots(const std::vector<std::function<QImage()>>& makers) {
        for (const auto& make : makers) images.push_back(make());
    }
};

}  // namespace

class TstModuleStyle : public QObject {
    Q_OBJECT

private slots:
    void drawsAsTheStyleItWraps() {
        const std::vector<std::function<QImage()>> makers = {
            // Scroll bars: at the top, in the middle, at the end, pressed on the slider, disabled,
            // short, horizontal.
            [] {
                QScrollBar bar(Qt::Vertical);
                bar.resize(16, 700);
                bar.setRange(0, 10000);
                return grab(bar);
            },
            [] {
                QScrollBar bar(Qt::Vertical);
                bar.resize(16, 431);
                bar.setRange(0, 10000);
                bar.setValue(5000);
                return grab(bar);
            },
            [] {
                QScrollBar bar(Qt::Vertical);
                bar.resize(16, 650);
                bar.setRange(0, 65535);
                bar.setPageStep(30);
                bar.setValue(65535);
                return grab(bar);
            },
            [] {
                QScrollBar bar(Qt::Vertical);
                bar.resize(16, 500);
                bar.setRange(0, 100);
                bar.setSliderDown(true);
                bar.setValue(40);
                return grab(bar);
            },
            [] {
                QScrollBar bar(Qt::Vertical);
                bar.resize(16, 600);
                bar.setRange(0, 100);
                bar.setEnabled(false);
                return grab(bar);
            },
            [] {
                QScrollBar bar(Qt::Vertical);
                bar.resize(16, 70);
                bar.setRange(0, 100);
                return grab(bar);
            },
            [] {
                QScrollBar bar(Qt::Horizontal);
                bar.resize(900, 16);
                bar.setRange(0, 100);
                bar.setValue(70);
                return grab(bar);
            },
            // A menu bar too narrow for its menus: the extension button with its icon.
            [] {
                QMainWindow window;
                for (int i = 0; i < 12; ++i) window.menuBar()->addMenu(QStringLiteral("Ponuka %1").arg(i));
                window.resize(180, 120);
                window.show();
                if (!QTest::qWaitForWindowExposed(&window)) return QImage();
                return grab(window);
            },
        };
        const Shots before(makers);
        QStyle* wrapped = QApplication::style();
        installModuleStyle();
        QVERIFY(QApplication::style() != wrapped);
        auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
        QVERIFY(proxy);
        QCOMPARE(proxy->baseStyle(), wrapped);
        installModuleStyle();  // again: nothing changes
        const Shots after(makers);
        QCOMPARE(after.images.size(), before.images.size());
        for (size_t i = 0; i < before.images.size(); ++i) {
            QVERIFY2(!before.images[i].isNull(), qPrintable(QString::number(i)));
            QVERIFY2(after.images[i] == before.images[i], qPrintable(QStringLiteral("image %1 differs").arg(i)));
        }
    }
};

QTEST_MAIN(TstModuleStyle)
#include "tst_module_style.moc"
