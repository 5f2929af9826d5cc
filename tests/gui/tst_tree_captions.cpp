// The tree's captions on a narrow panel: a caption wider than the panel widens the column, so the
// tree scrolls sideways to it, and shows whole as a tooltip while it is cut; a short caption has
// no tooltip. Only the rows painted are measured: of a level of thousands of lazy captions only
// those shown are resolved, and the rows keep one height.
#include "browser/ParameterTreeModel.h"
#include "browser/ParameterTreeView.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

namespace {
const QString kLong = QStringLiteral("Cenový parameter 100 pre rámový profil s rozšírenou stavebnou hĺbkou a ")
                          .repeated(2);

// Sends the viewport the tooltip request of a hovering mouse at the row.
void hover(ParameterTreeView& view, const QModelIndex& index) {
    const QPoint at = view.visualRect(index).center();
    QHelpEvent tip(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &tip);
}
}  // namespace

class TstTreeCaptions : public QObject {
    Q_OBJECT

private slots:
    void aLongCaptionWidensTheColumnAndShowsWholeAsATooltip() {
        ParameterTreeModel model;
        ParameterTreeView view;
        view.setModel(&model);
        view.resize(220, 200);
        std::vector<TreeNode> nodes;
        nodes.push_back(TreeNode::make(100000002, kLong, false));
        nodes.push_back(TreeNode::make(100000003, QStringLiteral("Krátky"), false));
        model.setChildren(model.root(), std::move(nodes));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const int captionWidth = view.fontMetrics().horizontalAdvance(kLong);
        QTRY_VERIFY(view.header()->sectionSize(0) >= captionWidth);
        QVERIFY(view.horizontalScrollBar()->maximum() > 0);

        hover(view, model.index(0, 0));
        QTRY_COMPARE(QToolTip::text(), kLong);
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        hover(view, model.index(1, 0));
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible());

        // Scrolled to its end the long caption still does not fit the panel: still its tooltip.
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
        hover(view, model.index(0, 0));
        QTRY_COMPARE(QToolTip::text(), kLong);
        QToolTip::hideText();

        // A panel wide enough: the column is the panel's width, no scrolling, no tooltip.
        view.resize(captionWidth + 200, 200);
        QTRY_COMPARE(view.header()->sectionSize(0), view.viewport()->width());
        QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
        QTRY_VERIFY(!QToolTip::isVisible());
        hover(view, model.index(0, 0));
        QTest::qWait(50);
        QVERIFY(!QToolTip::isVisible());
    }

    void onlyTheCaptionsShownAreResolved() {
        ParameterTreeModel model;
        int resolved = 0;
        model.initNode = [&](TreeNode* n) {
            ++resolved;
            n->caption = QStringLiteral("Položka %1 ").arg(n->id) + (n->id == 100000107 ? kLong : QString());
        };
        ParameterTreeView view;
        view.setModel(&model);
        view.resize(220, 300);
        std::vector<TreeNode> level;
        level.push_back(TreeNode::make(100000001, QStringLiteral("Koreň"), false));
        model.setChildren(model.root(), std::move(level));
        std::vector<TreeNode> children;
        for (int i = 0; i < 5000; ++i) children.push_back(TreeNode::make(100000100 + i, QString(), false));
        TreeNode* parent = model.firstRoot();
        model.setChildren(parent, std::move(children));
        view.expand(model.indexOf(parent));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCoreApplication::processEvents();

        const int rowHeight = view.visualRect(model.index(0, 0, model.index(0, 0))).height();
        const int shownRows = view.viewport()->height() / rowHeight + 2;
        QVERIFY2(resolved > 0 && resolved <= shownRows, qPrintable(QString::number(resolved)));
        // Row 7 of the level carries the long caption: the column has grown to it.
        QTRY_VERIFY(view.header()->sectionSize(0) >= view.fontMetrics().horizontalAdvance(kLong));
        QCOMPARE(view.visualRect(model.index(20, 0, model.index(0, 0))).height(), rowHeight);
        QVERIFY(view.uniformRowHeights());

        // Scrolling down resolves the rows that come into view, not the whole level.
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
        QCoreApplication::processEvents();
        QVERIFY2(resolved <= 3 * shownRows, qPrintable(QString::number(resolved)));
    }
};

QTEST_MAIN(TstTreeCaptions)
#include "tst_tree_captions.moc"
