// What the display shows whatever the palette and the screen: the speed buttons' glyphs in the
// button text colour (a dark palette must not hide them), and a start size that fits the screen.
#include "dialogs/Glyphs.h"
#include "dialogs/WindowPlacement.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

namespace {
// The most opaque pixel of the glyph, its colour.
QColor ink(const QIcon& icon) {
    const QImage image = icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    QColor best(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > best.alpha()) best = image.pixelColor(x, y);
    return best;
}
}  // namespace

class TstDisplay : public QObject {
    Q_OBJECT
private slots:
    void glyphsFollowTheButtonsPalette() {
        QToolButton button;
        const QIcon find = glyphs::find(&button), clear = glyphs::clear(&button);
        for (const QColor& colour : {QColor(240, 240, 240), QColor(20, 20, 20)}) {
            QPalette palette = button.palette();
            palette.setColor(QPalette::ButtonText, colour);
            button.setPalette(palette);
            for (const QIcon& icon : {find, clear}) {
                const QColor drawn = ink(icon);
                QVERIFY(drawn.alpha() > 200);
                QCOMPARE(drawn.rgb(), colour.rgb());
            }
        }
    }

    void startSizeFitsTheScreen() {
        QWidget window;
        const QSize room = window.screen()->availableGeometry().size();
        QCOMPARE(fittedToScreen(&window, room + QSize(100, 50)), room);
        QCOMPARE(fittedToScreen(&window, QSize(room.width() + 1, 200)), QSize(room.width(), 200));
        QCOMPARE(fittedToScreen(&window, room / 2), room / 2);
    }
};

QTEST_MAIN(TstDisplay)
#include "tst_display.moc"
