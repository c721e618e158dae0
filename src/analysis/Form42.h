#pragma once
// The comparison between years: an area or one subaccount month by month
// over two to five fiscal years, optionally of one sector, each year read
// from its own file; printed, exported and copied.

#include "shell/Vinculo.h"

#include <QWidget>

class DataGrid;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}
namespace analysis {
class Selector;
}

class Form42 : public QWidget {
    Q_OBJECT
public:
    explicit Form42(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // "Comparación entre años"
    QRadioButton* Option1 = nullptr;         // "Por Areas"
    QRadioButton* Option2 = nullptr;         // "Por Cuentas"
    QComboBox* Combo3 = nullptr;             // the areas by name
    QComboBox* Combo6 = nullptr;             // the chooser: area digits
    QComboBox* Combo1 = nullptr;             // its subaccounts
    QComboBox* Combo2 = nullptr;             // hidden: the number chosen
    QLabel* Label1 = nullptr;                // "Ver"
    QComboBox* Combo4 = nullptr;             // how many years
    QLabel* Label2 = nullptr;                // "años desde"
    QComboBox* Combo5 = nullptr;             // the first year
    QLabel* Label3 = nullptr;                // "Sector  "
    QComboBox* Combo7 = nullptr;             // the sector, "" for all
    DataGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command3 = nullptr;  // "&Ver"
    QPushButton* Command4 = nullptr;  // "&Exportar"
    QPushButton* Command1 = nullptr;  // "&Imprimir"
    QPushButton* Command5 = nullptr;  // "Ay&uda"
    QPushButton* Command2 = nullptr;  // "&Salir"
    QMenu* PPIyG = nullptr;
    QAction* mnuMovCta = nullptr;     // "Copiar"
    analysis::Selector* Selector = nullptr;

    void Option1_Click();
    void Option2_Click();
    void Command3_Click();  // the fill
    void Imprimir();
    void Exportar();
    void Copiar();
    void DobleClic(int fila);
    void Pulsado(int fila, int boton);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Cabeceras();
    void Anchos();
    // The company's years, areas and sectors read from what is open.
    void cargar();
    // After a switch: the lists taken anew, keeping the choices that what
    // is open has; the comparison shown is filled again from them, or
    // emptied when one went.
    void rehacer();
    // The refill, and what it did with each field.
    vinculo::Recuento recontar();
    bool alDia();
    int ultimo_ = 0;  // the latest year of the company
    // Each year is read from its own file: a year switch leaves it standing.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Empresa, vinculo::Cifras | vinculo::NumerosDeSubcuenta};
};
