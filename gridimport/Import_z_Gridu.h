#pragma once
// The contents of the grid import panel: the price grid TAB_IMP_RASTRA with its fixed bound row
// and column, the controls that size, fill, complete, clear and check it, and the import of its
// prices into the rasters of a parameter of the open BKD. Its widgets are its own, reached by their
// object names.
#include "imports/GridImport.h"

#include <QWidget>

class Databases;
class Interaction;
struct Store;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

class Import_z_Gridu : public QWidget {
    Q_OBJECT

public:
    Import_z_Gridu(Databases& db, Store& store, QWidget* parent = nullptr);

    // The grid's texts as the operations read them, and back.
    StringGrid grid() const;
    void setGrid(const StringGrid& grid);

public slots:
    void NASTAV_TABClick();
    void TAB_IMP_RASTRADblClick(int row, int column);
    void IMPORT_Z_TABClick();
    void NAPLN_SKUS_TABClick();
    void PREMAZ_TABClick();
    void NAPLN_SCHR_TABClick();
    void DOP_STLPCEClick();
    void DOP_RIADKYClick();
    void PREMAZ_TAB_HODNClick();
    void SKONTROLUJ_HODNOTYClick();

private:
    // The panel's widgets; other code reaches them by their object names.
    QTableWidget* TAB_IMP_RASTRA;
    QSpinBox* Poc_Stlpcov;
    QSpinBox* Poc_Riadkov;
    QPushButton* NASTAV_TAB;
    QSpinBox* Dop_Pocet;
    QPushButton* DOP_STLPCE;
    QPushButton* DOP_RIADKY;
    QRadioButton* HODN_MIN_CENA;
    QRadioButton* HODN_JEDN_CENA;
    QCheckBox* IGNORUJ_PRAZDNE;
    QPushButton* IMPORT_Z_TAB;
    QPushButton* PREMAZ_TAB;
    QPushButton* PREMAZ_TAB_HODN;
    QPushButton* NAPLN_SKUS_TAB;
    QPushButton* SKONTROLUJ_HODNOTY;
    QPushButton* NAPLN_SCHR_TAB;

    // Runs an operation on the grid's texts; a text that is no number stops it with a message.
    void change(const std::function<void(StringGrid&)>& operation);
    void resizeTable(int columns, int rows);

    Databases& db_;  // handed to the grid import
    Store& store_;
    Interaction& ui_;
};
