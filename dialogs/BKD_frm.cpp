#include "dialogs/BKD_frm.h"

#include "browser/ParameterTree.h"
#include "browser/ParameterTreeModel.h"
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
    zoznam_ = new ParameterTreeModel(this);
    zoznam_->initNode = [this](TreeNode* n) { Zoznam_VInitNode(n); };
    Zoznam_V->setModel(zoznam_);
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
    FINDBUTON->setIcon(glyphs::find());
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
    std::vector<TreeNode> entries;
    entries.reserve(size_t(request.entries.size()));
    for (const ChooserEntry& e : request.entries) entries.push_back(ParameterTreeModel::makeNode(e.id, e.caption, false));
    zoznam_->setChildren(zoznam_->root(), std::move(entries));
    showChooserFace(request.caption);
    Zoznam_V->setFocus();
    if (request.focused >= 0)
        focusEntry(zoznam_->child(zoznam_->root(), request.focused));
    else
        Zoznam_V->setCurrentIndex(QModelIndex());  // no entry is focused until the user picks one
    if (exec() == QDialog::Accepted) {
        const TreeNode* entry = focusedEntry();
        if (entry && entry->id != 0) chosen = entry->id;
    }
    zoznam_->removeChildren(zoznam_->root());
    for (int tries = 0; isVisible() && tries < 10; ++tries) setVisible(false);
    if (QWidget* owner = parentWidget()) owner->window()->repaint();
    return chosen;
}

TreeNode* TBKD_frm::focusedEntry() const { return zoznam_->node(Zoznam_V->currentIndex()); }

void TBKD_frm::focusEntry(TreeNode* node) {
    if (!node) return;
    const QModelIndex index = zoznam_->indexOf(node);
    Zoznam_V->setCurrentIndex(index);
    Zoznam_V->scrollTo(index);
}

void TBKD_frm::OKClick() {
    TreeNode* entry = focusedEntry();
    if (!entry) return;
    if (entry->id != 0) {
        accept();
        return;
    }
    Zoznam_V->expand(zoznam_->indexOf(entry));
    Zoznam_V->setFocus();
}

void TBKD_frm::StotnoClick() { reject(); }

// Forward from the focused entry to the next caption containing the text, letters a to z
// compared without case; at the end of the list the search says so.
void TBKD_frm::FINDBUTONClick() {
    TreeNode* focused = focusedEntry();
    if (!focused) return;
    const QString text = ParameterTree::upperAsciiOnly(FINDTEXT->text());
    if (text.isEmpty()) return;
    for (TreeNode* n = zoznam_->next(focused); n; n = zoznam_->next(n)) {
        zoznam_->initialise(n);
        if (ParameterTree::upperAsciiOnly(n->caption).contains(text)) {
            focusEntry(n);
            return;
        }
    }
    const QString end = QStringLiteral("Koniec hľadania");
    if (sprava) {
        sprava(end);
    } else {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Dátový modul"), end, QMessageBox::Ok, this);
        box.exec();
    }
}

void TBKD_frm::Zoznam_VInitNode(TreeNode* node) {
    if (node->caption.isEmpty()) node->caption = QStringLiteral("---");
}

QString TBKD_frm::Zoznam_VGetText(TreeNode* node) {
    zoznam_->initialise(node);
    return node->caption;
}
