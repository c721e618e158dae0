#pragma once
// The accounts window: the chart of the open year by area, as accounts
// ("Cuentas") or subaccounts ("Subcuentas"), with the customer and supplier
// data of areas 2 and 4; adding, renaming, searching and printing; and the
// account picker of the windows that set Origen before showing it.

#include "accounts/cuentas.h"
#include "platform/grid.h"
#include "shell/Vinculo.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}

class Form73 : public QDialog {
    Q_OBJECT
public:
    explicit Form73(QWidget* parent = nullptr);

    // From the main window: Origen is left as it is.
    static void AbrirDesdeMenu();
    // For a caller: sets Origen and shows the window, modal for the callers
    // that wait for it. area >= 0 first selects that area.
    static void AbrirSelector(const QString& origen, int area = -1);

    // The caller. It outlives the window and only a selection empties it:
    // left without a choice, the window hands the next row chosen in it to
    // that caller, if still open.
    static inline QString Origen;

    // Controls.
    elastic::Elastic* C1Elastic1 = nullptr;  // main layout
    elastic::Elastic* C1Elastic2 = nullptr;  // title band
    elastic::Elastic* C1Elastic4 = nullptr;  // the lists and the contact panel
    elastic::Elastic* C1Elastic3 = nullptr;  // contact panel
    QComboBox* Combo1 = nullptr;             // area
    QRadioButton* Option1 = nullptr;         // "Cuentas"
    QRadioButton* Option2 = nullptr;         // "Subcuentas"
    DataGrid* FG2 = nullptr;                 // accounts: code, name, NGrupo
    DataGrid* FG1 = nullptr;                 // subaccounts: account, name, NCuenta
    QLabel* Label2 = nullptr;                // caption over the first box
    QLabel* Label3 = nullptr;                // caption over the second box
    inputs::TextBox* Text13 = nullptr;       // code
    inputs::TextBox* Text2 = nullptr;        // account name
    QComboBox* Combo2 = nullptr;             // account of the subaccount (item data: NGrupo)
    inputs::TextBox* Text1 = nullptr;        // subaccount name
    QLabel* Label1 = nullptr;                // name of the subaccount in the panel
    inputs::TextBox* Text3 = nullptr;        // NIF
    inputs::TextBox* Text4 = nullptr;        // Domicilio
    inputs::TextBox* Text5 = nullptr;        // Municipio
    inputs::TextBox* Text6 = nullptr;        // C. P.
    QComboBox* Combo3 = nullptr;             // Provincia
    QComboBox* Combo4 = nullptr;             // País
    inputs::TextBox* Text8 = nullptr;        // Tfnº 1
    inputs::TextBox* Text9 = nullptr;        // Tfnº 2
    inputs::TextBox* Text10 = nullptr;       // Contacto
    inputs::TextBox* Text12 = nullptr;       // Observaciones
    QPushButton* Command1 = nullptr;         // "Añadir  >>" / "Modificar >>"
    QPushButton* Command3 = nullptr;         // "&Eliminar"
    QPushButton* Command4 = nullptr;         // "I&mprimir"
    QPushButton* Command7 = nullptr;         // "&Seleccionar"
    QPushButton* Command5 = nullptr;         // "Ay&uda"
    QPushButton* Command6 = nullptr;         // "&Salir"
    QMenu* mnuCTS = nullptr;                 // "Cuentas", over FG1
    QAction* mnuCopiarCtas = nullptr;
    QAction* mnuSeleccionar = nullptr;
    QMenu* mnuGPS = nullptr;                 // "Grupos", over FG2
    QAction* mnuCopiar = nullptr;

    // Handlers.
    void Combo1_Click();  // area fill
    void Option1_Click();
    void Option2_Click();
    void FG1_Click();
    void FG2_Click();
    void Command1_Click();
    void Command3_Click();  // deletes the account or subaccount of the current row
    void Command4_Click();
    void Command7_Click();
    void Text3_LostFocus();  // NIF check

    // Public procedures.
    void Buscar();
    void BuscarSiguiente();
    void Modificar();
    int NumGrupo(const QString& NC) const;
    void ElimFicha(const QString& NCuenta);
    bool CompCliPro();
    void InsCliPro(const QString& NCuenta);
    void Blanquear();
    void ObtCliPro(const QString& NCuenta);
    void Borrar();

    // The panel as a record.
    accounts::FichaCliPro Ficha() const;
    int Area() const { return Combo1->currentIndex(); }
    bool ModoCuentas() const { return Option1->isChecked(); }
    bool HayCambios = false;
    // How the test of the year list's use waits between attempts; empty sleeps.
    static inline std::function<void(int)> EsperaArchivo;
    int FilaBuscada = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void build();
    void AltaCuenta();
    void AltaSubcuenta();
    void EliminarCuenta();
    void EliminarSubcuenta();
    void CambiarModo(bool cuentas);
    void EstadoBoton(bool habilitado, const QString& caption = QString());
    void Combo2_Change();
    void MostrarPanel(bool visible);
    void AnchosColumnas();
    // Selects a data row and brings it to the top of the list.
    void IrAFila(DataGrid* g, int row);
    int FilaDeNumero(const QString& NCuenta) const;
    QString NombreDeCuentaNIF(db::Connection& c);
    void Fallo(const accounts::Resultado& r);
    void RellenarTablero();

    QString CuentaNIF;
    // The subaccount whose name and data the fields hold (picked in FG1):
    // what "Modificar >>" renames, wherever the current row has moved since.
    QString Editada;
    bool llenando_ = false;
    int boton_ = 1;  // mouse button of the last press on a list
    // Before a change or a deletion: the lists still of the year open.
    bool alDia();
    // The lists of what is open, with what was typed or chosen kept where
    // it fits.
    vinculo::Recuento ponerAlDia();
    // The chart, no entry: only subaccounts renumbered concern it.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::NumerosDeSubcuenta};
};
