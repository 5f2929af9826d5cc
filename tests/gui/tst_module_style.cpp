// The module's style draws every pixel as the style it wraps does: scroll bars, a tree's branch
// indicators, and the menu bar's extension button, whose icon it reads only when the button is
// drawn.
#include "app/ModuleStyle.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTest>
#include <QTreeView>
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
        // Scroll bars: at the top, in the middle, at the end, pressed on the slider, disabled,
        // short, horizontal.
        struct Bar {
            Qt::Orientation orientation;
            QSize size;
            int maximum, pageStep, value;
            bool down, enabled;
        };
        const Bar bars[] = {
            {Qt::Vertical, {16, 700}, 10000, 10, 0, false, true},
            {Qt::Vertical, {16, 431}, 10000, 10, 5000, false, true},
            {Qt::Vertical, {16, 650}, 65535, 30, 65535, false, true},
            {Qt::Vertical, {16, 500}, 100, 10, 40, true, true},
            {Qt::Vertical, {16, 600}, 100, 10, 0, false, false},
            {Qt::Vertical, {16, 70}, 100, 10, 0, false, true},
            {Qt::Horizontal, {900, 16}, 100, 10, 70, false, true},
        };
        std::vector<std::function<QImage()>> makers;
        for (const Bar& b : bars)
            makers.push_back([b] {
                QScrollBar bar(b.orientation);
                bar.resize(b.size);
                bar.setRange(0, b.maximum);
                bar.setPageStep(b.pageStep);
                bar.setSliderDown(b.down);
                bar.setValue(b.value);
                bar.setEnabled(b.enabled);
                return grab(bar);
            });
        makers.push_back(
            // A tree of three levels: branch indicators of rows with and without children, open
            // and closed, the current row selected.
            [] {
                QStandardItemModel model;
                for (int i = 0; i < 3; ++i) {
                    auto* top = new QStandardItem(QStringLiteral("Databáza %1").arg(i));
                    for (int j = 0; j < 4; ++j) {
                        auto* child = new QStandardItem(QStringLiteral("Jazyk %1").arg(j));
                        if (j % 2 == 0) child->appendRow(new QStandardItem(QStringLiteral("Parameter")));
                        top->appendRow(child);
                    }
                    model.appendRow(top);
                }
                QTreeView view;
                view.setModel(&model);
                view.resize(240, 300);
                view.expand(model.index(0, 0));
                view.expand(model.index(0, 0, model.index(0, 0)));
                view.setCurrentIndex(model.index(1, 0, model.index(0, 0)));
                return grab(view);
            });
        makers.push_back(
            // A menu bar too narrow for its menus: the extension button with its icon.
            [] {
                QMainWindow window;
                for (int i = 0; i < 12; ++i) window.menuBar()->addMenu(QStringLiteral("Ponuka %1").arg(i));
                window.resize(180, 120);
                window.show();
                if (!QTest::qWaitForWindowExposed(&window)) return QImage();
                return grab(window);
            });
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
