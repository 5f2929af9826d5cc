// The caption delegate paints a row of the tree pixel for pixel as Qt's styled delegate does,
// under the module's style: plain, selected and focused, in an inactive window, disabled, with
// accents and trailing blanks, empty; and the rows it leaves to the style (a caption cut by a
// narrow column, one on two lines).
#include "app/ModuleStyle.h"
#include "browser/CaptionDelegate.h"
#include "browser/ParameterTreeModel.h"
#include "browser/ParameterTreeView.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QtTest>

namespace {

// The view's own option for a row (as the view hands it to its delegate).
class Probe : public ParameterTreeView {
public:
    using ParameterTreeView::initViewItemOption;
};

QImage paintRow(const QStyledItemDelegate& delegate, const QStyleOptionViewItem& option, const QModelIndex& index) {
    QImage image(option.rect.size() + QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, index);
    return image;
}

}  // namespace

class TstCaptionDelegate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installModuleStyle(); }

    void paintsAsTheStyledDelegate_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("state");  // QStyle::State flags added to the view's own
        QTest::addColumn<int>("removed");  // and taken from them
        QTest::addColumn<int>("width");
        const int selected = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Active;
        const QString plain = QStringLiteral("Profil hliníkový 72 mm");
        QTest::newRow("plain") << plain << 0 << 0 << 300;
        QTest::newRow("selected") << plain << int(QStyle::State_Selected | QStyle::State_Active) << 0 << 300;
        QTest::newRow("selected, focused") << plain << selected << 0 << 300;
        QTest::newRow("selected, inactive window") << plain << int(QStyle::State_Selected) << int(QStyle::State_Active)
                                                   << 300;
        QTest::newRow("disabled") << plain << 0 << int(QStyle::State_Enabled) << 300;
        QTest::newRow("trailing blanks") << QStringLiteral("Základný jazyk") + QString(14, QLatin1Char(' '))
                                         << int(QStyle::State_Selected | QStyle::State_Active)
                                         << 0 << 300;
        QTest::newRow("empty") << QString() << selected << 0 << 300;
        QTest::newRow("cut by the column") << plain << 0 << 0 << 60;
        QTest::newRow("two lines") << QStringLiteral("Riadok jeden\nriadok dva") << selected << 0 << 300;
    }

    void paintsAsTheStyledDelegate() {
        QFETCH(QString, caption);
        QFETCH(int, state);
        QFETCH(int, removed);
        QFETCH(int, width);
        ParameterTreeModel model;
        std::vector<TreeNode> nodes;
        nodes.push_back(TreeNode::make(100000002, caption, false));
        model.setChildren(model.root(), std::move(nodes));
        Probe view;
        view.setModel(&model);
        auto* captions = qobject_cast<CaptionDelegate*>(view.itemDelegate());
        QVERIFY(captions);
        QStyledItemDelegate styled;

        QStyleOptionViewItem option;
        view.initViewItemOption(&option);
        option.rect = QRect(0, 0, width, view.fontMetrics().height() + 6);
        option.state |= QStyle::State(state);
        option.state &= ~QStyle::State(removed);
        const QModelIndex index = model.index(0, 0);
        const QImage expected = paintRow(styled, option, index);
        const QImage painted = paintRow(*captions, option, index);
        QCOMPARE(painted, expected);
        // The caption is drawn at all: more than the two colours of a row's background.
        if (!caption.isEmpty()) {
            QSet<QRgb> colours;
            for (int y = 0; y < painted.height(); ++y)
                for (int x = 0; x < painted.width(); ++x) colours.insert(painted.pixel(x, y));
            QVERIFY(colours.size() > 2);
        }
    }
};

QTEST_MAIN(TstCaptionDelegate)
#include "tst_caption_delegate.moc"
