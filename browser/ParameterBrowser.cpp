/*
 * Builds the two halves of the basic view and wires them together. The tree announces the node to
 * show, the filler writes that node's rows into the property list, and the display options repeat
 * the fill for the focused node. Menu requests and double clicks are only passed on as signals,
 * for the surrounding window to act on. The mode is kept here, and the tree reads it through a
 * function.
 */
#include "browser/ParameterBrowser.h"

#include "browser/EditingActions.h"
#include "browser/ParameterTreeView.h"
#include "browser/PropertyList.h"
#include "dialogs/Glyphs.h"
#include "store/Store.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

ParameterBrowser::ParameterBrowser(Databases& db, Store& store, ModuleSettings& settings, AppModeT mode,
                                   QWidget* parent)
    : QWidget(parent), mode_(mode), filler_(db, store.params) {
    setObjectName(QStringLiteral("ParameterBrowser"));

    // Created without a parent, like the other widgets here; the layouts, the tab widget and the
    // splitter become their owners when they are added.
    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("Panel_L_Zoznam"));
    left->setMinimumWidth(195);
    FINDTEXT = new QLineEdit;
    FINDTEXT->setObjectName(QStringLiteral("FINDTEXT"));
    FINDTEXT->setAccessibleName(QStringLiteral("Hľadaný text"));
    FINDBUTON = new QToolButton;
    FINDBUTON->setObjectName(QStringLiteral("FINDBUTON"));
    FINDBUTON->setToolTip(QStringLiteral("Hľadaj"));
    FINDBUTON->setAccessibleName(QStringLiteral("Hľadaj"));
    FINDBUTON->setAutoRaise(true);
    FINDBUTON->setIcon(glyphs::find(FINDBUTON));
    L_ZOZNAM_V = new ParameterTreeView;
    auto* findRow = new QHBoxLayout;
    findRow->setContentsMargins(0, 0, 0, 0);
    findRow->addWidget(FINDTEXT, 1);
    findRow->addWidget(FINDBUTON);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(findRow);
    leftLayout->addWidget(L_ZOZNAM_V, 1);

    Zalozky = new QTabWidget;
    Zalozky->setObjectName(QStringLiteral("Zalozky"));
    // The user can drag the tabs into another order, so an index does not identify a page;
    // ZalozkyChange compares the widgets instead.
    Zalozky->tabBar()->setMovable(true);
    DATA = new QWidget;
    DATA->setObjectName(QStringLiteral("DATA"));
    DATA->setProperty("tag", 1);
    GRAFY = new QWidget;
    GRAFY->setObjectName(QStringLiteral("GRAFY"));
    GRAFY->setProperty("tag", 2);
    P_Zoznam = new PropertyList;
    auto* dataLayout = new QVBoxLayout(DATA);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(P_Zoznam);
    Zalozky->addTab(DATA, QStringLiteral("Popis parametra"));
    Zalozky->addTab(GRAFY, QStringLiteral("Grafy"));
    // Set before the signal is connected, so there is a page to return to from the first change
    // on.
    activeTab_ = DATA;
    connect(Zalozky, &QTabWidget::currentChanged, this, &ParameterBrowser::ZalozkyChange);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(left);
    splitter->addWidget(Zalozky);
    // Extra width goes to the tabs (index 1), while the tree side keeps its own when the window
    // grows.
    splitter->setStretchFactor(1, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // Needs L_ZOZNAM_V, so it comes after the widgets are built. The mode is handed over as a
    // function, so a later setMode reaches the tree without another call.
    tree_ = std::make_unique<ParameterTree>(db, store.params, settings, [this] { return mode_; }, L_ZOZNAM_V);
    editing_ = std::make_unique<EditingActions>(*this, db, store);
    connect(tree_.get(), &ParameterTree::Napln_P_Zoznam, this, &ParameterBrowser::Napln_P_Zoznam);
    connect(tree_.get(), &ParameterTree::languagesRead, this, [this] { filler_.languageListBkd = 0; });
    connect(tree_.get(), &ParameterTree::Otvor_ponuku_L_Zoznam, this, &ParameterBrowser::Otvor_ponuku_L_Zoznam);
    // The list asks back for a row's colour, so the answer follows the mode and focus of that
    // moment.
    P_Zoznam->isRedRow = [this](int row) { return isRedRow(row); };
    connect(FINDBUTON, &QToolButton::clicked, this, &ParameterBrowser::FINDBUTONClick);
    connect(FINDTEXT, &QLineEdit::returnPressed, this, &ParameterBrowser::FINDBUTONClick);
    connect(P_Zoznam, &PropertyList::doubleClickedRow, this, &ParameterBrowser::P_ZoznamDblClick);
    connect(P_Zoznam, &PropertyList::mouseUp, this, &ParameterBrowser::P_ZoznamMouseUp);
    // The keyboard's menu request stands for the right button.
    connect(P_Zoznam, &PropertyList::menuKey, this,
            [this](const QPoint& at, int row) { emit P_ZoznamMouseUp(Qt::RightButton, at, row); });
}

// Defined here and not in the header, where EditingActions is only declared: unique_ptr needs the
// complete type to delete it.
ParameterBrowser::~ParameterBrowser() = default;

// The filler writes between beginFill and endFill, so the two calls have to stay a pair around it.
// A null node is passed on as it is.
void ParameterBrowser::Napln_P_Zoznam(const TreeNode* node) {
    P_Zoznam->beginFill();
    filler_.Napln_P_Zoznam(*P_Zoznam, node);
    P_Zoznam->endFill();
}

void ParameterBrowser::setDisplayOptions(const DisplayOptions& options) {
    // Stored before the fill, which reads the options from the filler.
    filler_.options = options;
    Napln_P_Zoznam(tree_->focusedNode());
}

// Starts from a copy of the present options and changes one of them, so the other three keep their
// state. The three slots below work the same way.
void ParameterBrowser::Zobraz_Typ_Parametra(bool on) {
    DisplayOptions o = filler_.options;
    o.typParametra = on;
    setDisplayOptions(o);
}

void ParameterBrowser::Zobraz_Adresu_Parametra(bool on) {
    DisplayOptions o = filler_.options;
    o.adresaParametra = on;
    setDisplayOptions(o);
}

void ParameterBrowser::Zobraz_Typ_Hodnoty(bool on) {
    DisplayOptions o = filler_.options;
    o.typHodnoty = on;
    setDisplayOptions(o);
}

void ParameterBrowser::Zobraz_Popis_Hodnoty(bool on) {
    DisplayOptions o = filler_.options;
    o.popisHodnoty = on;
    setDisplayOptions(o);
}

// Tests the same conditions under which EditingActions lets a row be edited, so red marks the rows
// that can be changed; the two have to be kept in step. Rows count from 1.
bool ParameterBrowser::isRedRow(int row) const {
    if (appmode::isBrowseOnly(mode_) || filler_.Systemova_Polozka) return false;
    const TreeNode* focused = tree_->focusedNode();
    return focused && focused->level() >= 2 && filler_.isEditable(row);
}

// Serves both the button and the Return key in the search field.
void ParameterBrowser::FINDBUTONClick() { tree_->FINDBUTONClick(FINDTEXT->text()); }

void ParameterBrowser::ZalozkyChange(int index) {
    QWidget* page = Zalozky->widget(index);
    if (page == GRAFY) {
        // "Grafy" cannot be kept active: back to the tab that was.
        const QSignalBlocker block(Zalozky);
        Zalozky->setCurrentWidget(activeTab_);
        return;
    }
    // Remembers the page itself, so the return still finds it after the tabs have been moved.
    activeTab_ = page;
}
