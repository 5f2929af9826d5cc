/*
 * Builds a panel around an editable price table and turns its button clicks into operations on the
 * table's texts. The table widget holds the data: grid() copies it into a StringGrid, setGrid()
 * writes such a copy back, and change() runs an editing operation between the two. Import and
 * checking only read a copy. Row 0 and column 0 hold the bounds, are locked against typing and are
 * edited through a dialog on double click. Every table cell must own an item, which resizeTable()
 * sees to and the other methods rely on.
 */
#include "gridimport/Import_z_Gridu.h"

#include "db/Databases.h"
#include "dialogs/FocusOrder.h"
#include "base/Interaction.h"
#include "db/Konverzie.h"
#include "store/ValueEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// True when exactly one coordinate is 0: (0, 3) and (2, 0) are bounds, while the corner (0, 0) and
// a body cell such as (2, 3) are not.
bool isHeader(int row, int column) { return (row == 0) != (column == 0); }
}  // namespace

Import_z_Gridu::Import_z_Gridu(Databases& db, Store& store, QWidget* parent)
    : QWidget(parent), db_(db), store_(store), ui_(db.ui()) {
    setObjectName(QStringLiteral("Import_z_Gridu"));
    auto named = [](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    // The upper limit is the one StringGrid::resize clamps to, so a size chosen here is not cut
    // down later. The lower limit differs: a table size starts at kMin, a number of bounds to add
    // at 1.
    auto spin = [&](const char* name, int min) {
        auto* s = named(new QSpinBox, name);
        s->setRange(min, StringGrid::kMax);
        return s;
    };
    Poc_Stlpcov = spin("Poc_Stlpcov", StringGrid::kMin);
    Poc_Stlpcov->setValue(5);
    Poc_Riadkov = spin("Poc_Riadkov", StringGrid::kMin);
    Poc_Riadkov->setValue(5);
    Dop_Pocet = spin("Dop_Pocet", 1);
    Dop_Pocet->setValue(1);
    NASTAV_TAB = named(new QPushButton(QStringLiteral("Nastav")), "NASTAV_TAB");
    DOP_STLPCE = named(new QPushButton(QStringLiteral("stĺpcov")), "DOP_STLPCE");
    DOP_RIADKY = named(new QPushButton(QStringLiteral("riadkov")), "DOP_RIADKY");
    HODN_MIN_CENA = named(new QRadioButton(QStringLiteral("Hodnoty sú minimálne ceny")), "HODN_MIN_CENA");
    // The two radio buttons end up in the same group box, so Qt keeps exactly one of them checked.
    // The import therefore reads only this one and takes unchecked to mean unit prices.
    HODN_MIN_CENA->setChecked(true);
    HODN_JEDN_CENA = named(new QRadioButton(QStringLiteral("Hodnoty sú jednotkové ceny")), "HODN_JEDN_CENA");
    IGNORUJ_PRAZDNE = named(new QCheckBox(QStringLiteral("Neimoprtuj prázdne bunky")), "IGNORUJ_PRAZDNE");
    IGNORUJ_PRAZDNE->setChecked(true);
    IMPORT_Z_TAB = named(new QPushButton(QStringLiteral("Importuj tabulku do databázy")), "IMPORT_Z_TAB");
    PREMAZ_TAB = named(new QPushButton(QStringLiteral("Premaž tabuľku")), "PREMAZ_TAB");
    PREMAZ_TAB_HODN = named(new QPushButton(QStringLiteral("Premaž hodnoty")), "PREMAZ_TAB_HODN");
    NAPLN_SKUS_TAB = named(new QPushButton(QStringLiteral("Naplň skúš. údajmi")), "NAPLN_SKUS_TAB");
    SKONTROLUJ_HODNOTY = named(new QPushButton(QStringLiteral("Skontroluj hodnoty")), "SKONTROLUJ_HODNOTY");
    NAPLN_SCHR_TAB = named(new QPushButton(QStringLiteral("Vlož údaje zo schránky")), "NAPLN_SCHR_TAB");

    TAB_IMP_RASTRA = named(new QTableWidget, "TAB_IMP_RASTRA");
    // Row 0 and column 0 are the grid's own fixed cells: the bounds live there, not in Qt's headers.
    TAB_IMP_RASTRA->horizontalHeader()->hide();
    TAB_IMP_RASTRA->verticalHeader()->hide();
    TAB_IMP_RASTRA->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    TAB_IMP_RASTRA->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // These triggers reach the body cells only. The fixed cells lack the editable flag, so a
    // double click there opens no editor and is left to TAB_IMP_RASTRADblClick.
    TAB_IMP_RASTRA->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::SelectedClicked);
    // Same size as the starting values of Poc_Stlpcov and Poc_Riadkov, so the table and the boxes
    // agree when the panel opens.
    resizeTable(5, 5);

    // What the short captions and the unlabelled fields stand for, as a screen reader says them.
    Poc_Stlpcov->setAccessibleName(QStringLiteral("Počet stĺpcov"));
    Poc_Riadkov->setAccessibleName(QStringLiteral("Počet riadkov"));
    Dop_Pocet->setAccessibleName(QStringLiteral("Počet doplnených položiek v hlavičke"));
    DOP_STLPCE->setAccessibleName(QStringLiteral("Doplniť stĺpce"));
    DOP_RIADKY->setAccessibleName(QStringLiteral("Doplniť riadky"));
    TAB_IMP_RASTRA->setAccessibleName(QStringLiteral("Cenová tabuľka"));

    auto* size = new QGroupBox(QStringLiteral("Tabuľka"));
    auto* sizeLayout = new QHBoxLayout(size);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Stĺpce:")));
    sizeLayout->addWidget(Poc_Stlpcov);
    sizeLayout->addWidget(new QLabel(QStringLiteral("Riadky:")));
    sizeLayout->addWidget(Poc_Riadkov);
    sizeLayout->addWidget(NASTAV_TAB);
    auto* complete = new QGroupBox(QStringLiteral("Hlavička"));
    auto* completeLayout = new QHBoxLayout(complete);
    completeLayout->addWidget(new QLabel(QStringLiteral("Doplň:")));
    completeLayout->addWidget(Dop_Pocet);
    completeLayout->addWidget(new QLabel(QStringLiteral("položiek v hlavičke:")));
    completeLayout->addWidget(DOP_STLPCE);
    completeLayout->addWidget(DOP_RIADKY);
    auto* kind = new QGroupBox(QStringLiteral("Import"));
    auto* kindLayout = new QVBoxLayout(kind);
    kindLayout->addWidget(HODN_MIN_CENA);
    kindLayout->addWidget(HODN_JEDN_CENA);
    kindLayout->addWidget(IGNORUJ_PRAZDNE);
    kindLayout->addWidget(IMPORT_Z_TAB);
    auto* tools = new QGroupBox(QStringLiteral("Údaje"));
    auto* toolsLayout = new QVBoxLayout(tools);
    for (QPushButton* b : {PREMAZ_TAB, PREMAZ_TAB_HODN, NAPLN_SKUS_TAB, SKONTROLUJ_HODNOTY, NAPLN_SCHR_TAB})
        toolsLayout->addWidget(b);

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(size);
    left->addWidget(complete);
    left->addStretch(1);
    top->addLayout(left);
    top->addWidget(kind, 0, Qt::AlignTop);
    top->addWidget(tools, 0, Qt::AlignTop);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(TAB_IMP_RASTRA, 1);
    setFocusOrderFromLayout(this);

    connect(NASTAV_TAB, &QPushButton::clicked, this, &Import_z_Gridu::NASTAV_TABClick);
    connect(TAB_IMP_RASTRA, &QTableWidget::cellDoubleClicked, this, &Import_z_Gridu::TAB_IMP_RASTRADblClick);
    connect(IMPORT_Z_TAB, &QPushButton::clicked, this, &Import_z_Gridu::IMPORT_Z_TABClick);
    connect(NAPLN_SKUS_TAB, &QPushButton::clicked, this, &Import_z_Gridu::NAPLN_SKUS_TABClick);
    connect(PREMAZ_TAB, &QPushButton::clicked, this, &Import_z_Gridu::PREMAZ_TABClick);
    connect(NAPLN_SCHR_TAB, &QPushButton::clicked, this, &Import_z_Gridu::NAPLN_SCHR_TABClick);
    connect(DOP_STLPCE, &QPushButton::clicked, this, &Import_z_Gridu::DOP_STLPCEClick);
    connect(DOP_RIADKY, &QPushButton::clicked, this, &Import_z_Gridu::DOP_RIADKYClick);
    connect(PREMAZ_TAB_HODN, &QPushButton::clicked, this, &Import_z_Gridu::PREMAZ_TAB_HODNClick);
    connect(SKONTROLUJ_HODNOTY, &QPushButton::clicked, this, &Import_z_Gridu::SKONTROLUJ_HODNOTYClick);
}

// Sets the table's size and fills the gaps with items, since a new QTableWidget cell has none and
// setGrid() and the double click use item() without a null check. Cells inside both the old and
// the new size keep their item and text; those cut off are deleted by Qt with their text. Going
// from 5 to 6 columns creates items in column 5 alone, the one in row 0 as a fixed cell.
void Import_z_Gridu::resizeTable(int columns, int rows) {
    // Read before the counts change, as they tell the existing cells from the added ones.
    const int oldRows = TAB_IMP_RASTRA->rowCount();
    const int oldColumns = TAB_IMP_RASTRA->columnCount();
    TAB_IMP_RASTRA->setColumnCount(columns);
    TAB_IMP_RASTRA->setRowCount(rows);
    const QBrush fixed = palette().button();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (r < oldRows && c < oldColumns && TAB_IMP_RASTRA->item(r, c)) continue;
            auto* item = new QTableWidgetItem;
            if (r == 0 || c == 0) {
                // Fixed cells: the bounds are entered through the value dialog, the corner not at all.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(fixed);
            }
            TAB_IMP_RASTRA->setItem(r, c, item);
        }
}

// Mind the argument order: QTableWidget takes row then column, StringGrid column then row. A cell
// without an item stays an empty text in the copy.
StringGrid Import_z_Gridu::grid() const {
    StringGrid g(TAB_IMP_RASTRA->columnCount(), TAB_IMP_RASTRA->rowCount());
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.columnCount(); ++c)
            if (const QTableWidgetItem* item = TAB_IMP_RASTRA->item(r, c)) g.setCell(c, r, item->text());
    return g;
}

void Import_z_Gridu::setGrid(const StringGrid& g) {
    // Comes first so that each cell of g has an item to receive its text. Setting only the text
    // leaves the flags and background of the fixed cells alone.
    resizeTable(g.columnCount(), g.rowCount());
    for (int r = 0; r < g.rowCount(); ++r)
        for (int c = 0; c < g.columnCount(); ++c) TAB_IMP_RASTRA->item(r, c)->setText(g.cell(c, r));
}

void Import_z_Gridu::change(const std::function<void(StringGrid&)>& operation) {
    // The operation works on a copy. If it throws ConversionError halfway, setGrid() is not
    // reached and the table keeps its former texts; other exceptions pass on to the caller.
    StringGrid g = grid();
    try {
        operation(g);
    } catch (const ConversionError&) {
        ui_.message(gridimport::kBadInput);
        return;
    }
    setGrid(g);
}

void Import_z_Gridu::NASTAV_TABClick() {
    // The size boxes take effect only here, on the button. Texts within the new size stay, those
    // beyond it are dropped.
    change([this](StringGrid& g) { g.resize(Poc_Stlpcov->value(), Poc_Riadkov->value()); });
}

// Only bounds open the dialog; a double click on a body cell starts Qt's own editor and one on the
// corner does nothing. The dialog starts from the present text, and the cell is changed only when
// the dialog is confirmed.
void Import_z_Gridu::TAB_IMP_RASTRADblClick(int row, int column) {
    if (!isHeader(row, column)) return;
    QTableWidgetItem* item = TAB_IMP_RASTRA->item(row, column);
    QString value = item->text();
    if (valueedit::Zadanie_Hodnoty(ui_, QStringLiteral("Zadaj hodnotu"), value, 2)) item->setText(value.trimmed());
}

void Import_z_Gridu::IMPORT_Z_TABClick() {
    // Hands over a snapshot of the table, so the import changes nothing on screen. The check for
    // rising values is a separate button and is not run from here.
    gridimport::Importuj_Tabulku(db_, store_, grid(), HODN_MIN_CENA->isChecked(), IGNORUJ_PRAZDNE->isChecked());
}

void Import_z_Gridu::NAPLN_SKUS_TABClick() { change(gridimport::Napln_Skusobne_Udaje); }
// Clears the bounds too, while Premaz_Hodnoty below leaves row 0 and column 0 as they are. Neither
// changes the table's size.
void Import_z_Gridu::PREMAZ_TABClick() { change(gridimport::Premaz_Tabulku); }
void Import_z_Gridu::PREMAZ_TAB_HODNClick() { change(gridimport::Premaz_Hodnoty); }

// Pasting from the clipboard is not offered: the button says so.
void Import_z_Gridu::NAPLN_SCHR_TABClick() { ui_.message(gridimport::kBadInput); }

void Import_z_Gridu::DOP_STLPCEClick() {
    // The amount is read from Dop_Pocet at the moment of the click. When the bounds cannot be
    // continued, the operation leaves the copy as it was and the same texts are written back.
    change([this](StringGrid& g) { gridimport::Dopln_Hlavicku(g, gridimport::Header::Columns, Dop_Pocet->value()); });
}

void Import_z_Gridu::DOP_RIADKYClick() {
    change([this](StringGrid& g) { gridimport::Dopln_Hlavicku(g, gridimport::Header::Rows, Dop_Pocet->value()); });
}

void Import_z_Gridu::SKONTROLUJ_HODNOTYClick() {
    bool finished = true;
    try {
        finished = gridimport::Skontroluj_Hodnoty(grid(), ui_,
                                                  [this](int c, int r) { TAB_IMP_RASTRA->setCurrentCell(r, c); });
    } catch (const ConversionError&) {
        ui_.message(gridimport::kBadInput);
        return;
    }
    // False means the user chose to stop at a fault. The faulty cell is already current, so giving
    // the table the focus lets it be corrected at once.
    if (!finished) TAB_IMP_RASTRA->setFocus();
}
