#pragma once
// "Norvalta [Inventario]": the fixed-asset register. The grid lists the
// elements under a filter; the panel below adds, modifies and deletes one;
// the button of a row's number cell posts that element's depreciation; from
// here the depreciation run, the locations and the printout are reached.

#include "shell/OpcionesImpresion.h"
#include "shell/Vinculo.h"

#include <QWidget>
#include <vector>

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
namespace inputs {
class DateBox;
class TextBox;
}  // namespace inputs

class Form99 : public QWidget, public impresion::Opciones {
    Q_OBJECT
public:
    explicit Form99(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // title band
    elastic::Elastic* C1Elastic3 = nullptr;  // filters
    elastic::Elastic* C1Elastic4 = nullptr;  // edit panel
    QPushButton* Command1 = nullptr;         // "Realizar amortizaciones"
    // Filters.
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr,
                 *Option5 = nullptr, *Option6 = nullptr, *Option7 = nullptr, *Option8 = nullptr,
                 *Option9 = nullptr, *Option10 = nullptr, *Option11 = nullptr;
    QComboBox* Combo9 = nullptr;  // locations of the filter (item data: NCentro)
    inputs::DateBox *Date5 = nullptr, *Date6 = nullptr;
    QPushButton* Command8 = nullptr;  // "Ver"
    DataGrid* VSF1 = nullptr;
    // Edit panel.
    QLabel* Label16 = nullptr;  // the loaded element's number
    inputs::TextBox* Text1 = nullptr;  // name
    QComboBox* Combo1 = nullptr;       // nature
    inputs::DateBox* Date1 = nullptr;  // acquisition
    inputs::TextBox* Text2 = nullptr;  // amount
    inputs::TextBox* Text3 = nullptr;  // invoice / supplier
    QComboBox* Combo6 = nullptr;       // location (item data: NCentro), then an empty item
    inputs::DateBox* Date2 = nullptr;  // disposal
    QComboBox* Combo2 = nullptr;       // cause
    QComboBox* Combo5 = nullptr;       // "SI", "NO"
    inputs::TextBox* Text5 = nullptr;  // rate
    inputs::DateBox* Date3 = nullptr;  // end of depreciation
    inputs::DateBox* Date4 = nullptr;  // last depreciation
    inputs::TextBox* Text6 = nullptr;  // accumulated depreciation
    QComboBox* Combo3 = nullptr;       // 028 names
    QComboBox* Combo7 = nullptr;       // their numbers, hidden
    QComboBox* Combo4 = nullptr;       // 668 names
    QComboBox* Combo8 = nullptr;       // their numbers, hidden
    QLabel* Label13 = nullptr;         // hidden: last depreciation as loaded
    QLabel* Label21 = nullptr;         // hidden: accumulated depreciation as loaded
    QPushButton *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr,
                *Command6 = nullptr, *Command7 = nullptr;
    QMenu* mnuVence = nullptr;
    QAction *mnuExportar = nullptr, *mnuCentros = nullptr, *mnuModificar = nullptr, *mnuEliminar = nullptr,
            *mnuElimBaja = nullptr;

    int Fila = 0;  // grid row of the last press: 0 heading, -1 below the rows

    // Public procedures.
    void LlenarLocalizacion();
    void Borrar();
    // avisar: the notices of what is missing ("Error en la cuenta.", "No hay
    // Cuentas creadas."); a refill brought about elsewhere (a switch, a
    // depreciation run) says nothing of its own filling.
    void LlenarInventario(bool avisar = true);
    // The account lists from the open year (load, and the picker's "F99").
    void LlenarCuentas(bool avisar = true);

    void Command2_Click();  // add
    void Command3_Click();  // modify
    void Command4_Click();  // delete
    void Command5_Click();  // print
    void Command8_Click();  // "Ver"
    void Cargar();          // double-click, "Modificar"
    void ElimBaja();
    void Exportar();
    void Contabilizar(int row, int col);  // the number cell's button
    // A press of a mouse button on grid row `fila`.
    void PulsarFila(int fila, bool derecho);
    // A choice in a list as the user's click makes it (its reaction runs).
    void ElegirAmortizable(const QString& t);
    void ElegirCuenta(QComboBox* nombres, int i);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void filtroDesdeOpciones();
    bool numerico(int& k);
    std::vector<QWidget*> orden_;  // the panel's fields in Enter order
    // Before a write: the register and its lists still of what is open.
    bool alDia();
    // The register and its lists read anew from what is open, what was typed
    // kept where what is open still has it.
    void Rehacer();
    vinculo::Campos campos();
    QString carpetaLeida_;  // the company folder the lists were read from
    // Taken when the year's subaccounts are read. The register is the
    // company's and holds no entry number: only subaccounts renumbered
    // under it concern it.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::NumerosDeSubcuenta};
};
