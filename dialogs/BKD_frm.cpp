#include "dialogs/BKD_frm.h"

#include "dialogs/WindowPlacement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

namespace {
const int kProgressHeight = 70;
const int kPanelHeight = 63;
const int kMargin = 6;
// How long a newly shown window may take to be mapped by the window system.
const int kExposeWaitMs = 250;
}  // namespace

TBKD_frm::TBKD_frm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("BKD_frm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumSize(333, kProgressHeight);
    resize(400, kProgressHeight);

    Text = new QLabel(this);
    Text->setObjectName(QStringLiteral("Text"));
    Text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text->setWordWrap(true);

    Zoznam_V = new QTreeView(this);
    Zoznam_V->setObjectName(QStringLiteral("Zoznam_V"));
    Zoznam_V->setHeaderHidden(true);
    Zoznam_V->setRootIsDecorated(false);
    Zoznam_V->setUniformRowHeights(true);
    Zoznam_V->hide();

    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    FINDTEXT = new QLineEdit(Panel);
    FINDTEXT->setObjectName(QStringLiteral("FINDTEXT"));
    FINDBUTON = new QToolButton(Panel);
    FINDBUTON->setObjectName(QStringLiteral("FINDBUTON"));
    FINDBUTON->setToolTip(QStringLiteral("Hľadaj"));
    FINDBUTON->setAutoRaise(true);
    OK = new QPushButton(QStringLiteral("OK"), Panel);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    Stotno = new QPushButton(QStringLiteral("Storno"), Panel);
    Stotno->setObjectName(QStringLiteral("Stotno"));
    Stotno->setAutoDefault(false);
    auto* search = new QHBoxLayout;
    search->addWidget(FINDTEXT, 1);
    search->addWidget(FINDBUTON);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Stotno);
    auto* panelLayout = new QVBoxLayout(Panel);
    panelLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    panelLayout->addLayout(search);
    panelLayout->addLayout(buttons);
    Panel->hide();
}

void TBKD_frm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    Text->setGeometry(kMargin, kMargin, qMax(0, w - 2 * kMargin), qMax(0, h - 2 * kMargin));
    Zoznam_V->setGeometry(0, 0, w, qMax(0, h - kPanelHeight));
    Panel->setGeometry(0, qMax(0, h - kPanelHeight), w, kPanelHeight);
}

void TBKD_frm::showProgressFace() {
    Panel->hide();
    FINDTEXT->hide();
    Zoznam_V->setVisible(false);
    Text->setVisible(true);
    resize(width(), kProgressHeight);
    centreOnOwner(this, parentWidget());
}

void TBKD_frm::Hlaska(bool show, const QString& caption, const QString& text) {
    if (show) {
        const bool opening = !isVisible();
        if (opening) showProgressFace();
        setWindowTitle(caption);
        Text->setText(text);
        if (opening) {
            QDialog::show();
            waitUntilExposed();
        }
    } else {
        // Some window systems take more than one request to hide a window.
        for (int tries = 0; isVisible() && tries < 10; ++tries) setVisible(false);
    }
    repaintNow();
}

void TBKD_frm::progressText(const QString& text) {
    Text->setText(text);
    if (isVisible()) repaint();
}

// A window that was just shown can be painted only once the window system has mapped it.
// Events are processed until then, but no keyboard or mouse input: that stays queued until the
// operation that opened the window returns to the event loop.
void TBKD_frm::waitUntilExposed() {
    QWindow* window = windowHandle();
    if (!window) return;
    QElapsedTimer waited;
    waited.start();
    while (!window->isExposed() && waited.elapsed() < kExposeWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        if (!window->isExposed()) QThread::msleep(1);
    }
}

void TBKD_frm::repaintNow() {
    if (isVisible()) repaint();
    if (QWidget* owner = parentWidget()) owner->window()->repaint();
}
