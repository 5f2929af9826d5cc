#include "dialogs/BKD_frm.h"

#include "dialogs/Glyphs.h"
#include "dialogs/WindowPlacement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWindow>

namespace {
const int kProgressHeight = 70;
const int kPanelHeight = 63;
const int kMargin = 6;
const int kChooserHeight = 432;
// How long a newly shown window may take to be mapped by the window system.
const int kExposeWaitMs = 250;
}  // namespace

TBKD_frm::TBKD_frm(ChooserList* list, QWidget* owner) : QDialog(owner), zoznam_(list) {
    setObjectName(QStringLiteral("BKD_frm"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumSize(333, kProgressHeight);
    resize(400, kProgressHeight);

    Text = new QLabel(this);
    Text->setObjectName(QStringLiteral("Text"));
    Text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Text->setWordWrap(true);

    Zoznam_V = zoznam_->view();
    Zoznam_V->setParent(this);
    Zoznam_V->hide();

    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    FINDTEXT = new QLineEdit(Panel);
    FINDTEXT->setObjectName(QStringLiteral("FINDTEXT"));
    FINDTEXT->setAccessibleName(QStringLiteral("Hľadaný text"));
    FINDBUTON = new QToolButton(Panel);
    FINDBUTON->setObjectName(QStringLiteral("FINDBUTON"));
    FINDBUTON->setToolTip(QStringLiteral("Hľadaj"));
    FINDBUTON->setAccessibleName(QStringLiteral("Hľadaj"));
    FINDBUTON->setAutoRaise(true);
    FINDBUTON->setIcon(glyphs::find(FINDBUTON));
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

    connect(OK, &QPushButton::clicked, this, &TBKD_frm::OKClick);
    connect(Stotno, &QPushButton::clicked, this, &TBKD_frm::StotnoClick);
    connect(FINDBUTON, &QToolButton::clicked, this, &TBKD_frm::FINDBUTONClick);
    // A double click on an entry chooses it as OK does.
    connect(Zoznam_V, &QTreeView::doubleClicked, this, [this](const QModelIndex&) { OKClick(); });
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
    if (!isVisible()) return;
    repaint();
    // Long work calls this every so often: the window system's own events (pings, exposures) are
    // answered so the module is not marked as hanging; keyboard and mouse input stays queued.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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

void TBKD_frm::showChooserFace(const QString& caption) {
    setWindowTitle(caption);
    Text->setVisible(false);
    Panel->show();
    FINDTEXT->show();
    Zoznam_V->setVisible(true);
    resize(width(), kChooserHeight);
    centreOnOwner(this, parentWidget());
}

std::optional<int32_t> TBKD_frm::choose(const ChooserRequest& request) {
    std::optional<int32_t> chosen;
    // The progress window may still be up: the chooser reshapes the same form.
    Hlaska(false);
    zoznam_->setEntries(request.entries);
    showChooserFace(request.caption);
    Zoznam_V->setFocus();
    // Without a requested entry none is focused until the user picks one.
    zoznam_->focusRow(request.focused >= 0 ? request.focused : -1);
    if (exec() == QDialog::Accepted) {
        const std::optional<int32_t> entry = zoznam_->focusedId();
        if (entry && *entry != 0) chosen = entry;
    }
    zoznam_->clear();
    for (int tries = 0; isVisible() && tries < 10; ++tries) setVisible(false);
    if (QWidget* owner = parentWidget()) owner->window()->repaint();
    return chosen;
}

void TBKD_frm::OKClick() {
    const std::optional<int32_t> entry = zoznam_->focusedId();
    if (!entry) return;
    if (*entry != 0) {
        accept();
        return;
    }
    Zoznam_V->expand(Zoznam_V->currentIndex());
    Zoznam_V->setFocus();
}

void TBKD_frm::StotnoClick() { reject(); }

// Forward from the focused entry to the next caption containing the text, letters a to z
// compared without case; at the end of the list the search says so.
void TBKD_frm::FINDBUTONClick() {
    if (!zoznam_->focusedId()) return;
    const QString text = FINDTEXT->text();
    if (text.isEmpty()) return;
    if (zoznam_->findNext(text)) return;
    const QString end = QStringLiteral("Koniec hľadania");
    if (ui_) {
        ui_->message(end);
    } else {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Dátový modul"), end, QMessageBox::Ok, this);
        box.exec();
    }
}
