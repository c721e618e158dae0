#pragma once
// "Norvalta [Vencimientos]": the due-dates register. The grid lists the due
// dates of the company under a filter, coloured by state and nearness; the
// panel below edits one; the "CONTA" button of a row posts it to the
// journal; "&Imprimir" prints the list.

#include "shell/OpcionesImpresion.h"
#include "shell/Vinculo.h"
#include "treasury/Vencimientos.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>

class DataGrid;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class AmountBox;
class DatePicker;
class TextBox;
}  // namespace inputs

namespace treasury {
class SelectorArea;
}

class Form89 : public QWidget, public impresion::Opciones {
    Q_OBJECT
public:
    explicit Form89(QWidget* parent = nullptr);
    ~Form89() override;

    // Today, for the filter and the colours; tests fix it.
    static inline std::function<QDate()> Hoy = [] { return QDate::currentDate(); };

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic3 = nullptr;  // filter and search
    elastic::Elastic* C1Elastic4 = nullptr;  // the editor
    // Filter.
    QRadioButton* Option3 = nullptr;  // "Todos"
    QRadioButton* Option1 = nullptr;  // "Cobros"
    QRadioButton* Option2 = nullptr;  // "Pagos"
    QCheckBox* Check1 = nullptr;      // "Vencidos"
    QPushButton* Command1 = nullptr;  // "&Ver"
    QCheckBox* Check2 = nullptr;      // "Situación:"
    QComboBox* Combo10 = nullptr;
    QCheckBox* Check5 = nullptr;      // "Remesa:"
    inputs::TextBox* Text5 = nullptr;
    QCheckBox* Check3 = nullptr;      // "Fecha Venc."
    inputs::DatePicker* DTP3 = nullptr;
    inputs::DatePicker* DTP4 = nullptr;
    QCheckBox* Check4 = nullptr;      // "Forma:"
    QComboBox* Combo11 = nullptr;
    QCheckBox* Check6 = nullptr;      // "Subcta C/P:"
    QComboBox* Combo12 = nullptr;     // area
    QComboBox* Combo13 = nullptr;     // names
    QComboBox* Combo14 = nullptr;     // their numbers, hidden
    // Search.
    inputs::TextBox* Text6 = nullptr;
    QComboBox* Combo15 = nullptr;
    QPushButton* Command8 = nullptr;  // "&Buscar"
    QPushButton* Command9 = nullptr;  // "Bus&car Siguiente"
    DataGrid* VSF1 = nullptr;
    QLabel* Label20 = nullptr;  // "Total Importe"
    QLabel* Label21 = nullptr;  // the total
    // Editor.
    QLabel* Label3 = nullptr;         // "Area" or "Grupo"
    inputs::DatePicker* DTP1 = nullptr;  // due date
    QComboBox* Combo1 = nullptr;      // type
    QComboBox* Combo9 = nullptr;      // form
    QComboBox* Combo2 = nullptr;      // area
    QComboBox* Combo3 = nullptr;      // subaccount names
    QComboBox* Combo7 = nullptr;      // their numbers, hidden
    inputs::TextBox* Text1 = nullptr;    // concept
    inputs::DatePicker* DTP2 = nullptr;  // issue date
    QComboBox* Combo4 = nullptr;      // cash or bank names
    QComboBox* Combo8 = nullptr;      // their numbers, hidden
    QComboBox* Combo5 = nullptr;      // state
    inputs::AmountBox* TDBN2 = nullptr;  // amount
    inputs::TextBox* Text3 = nullptr;    // document
    inputs::TextBox* Text4 = nullptr;    // remittance
    QComboBox* Combo6 = nullptr;      // sector
    QLabel* Label13 = nullptr;  // hidden: key of the due date in hand
    QLabel* Label15 = nullptr;  // hidden: its grid row
    QPushButton* Command2 = nullptr;  // "&Añadir"
    QPushButton* Command3 = nullptr;  // "&Modificar"
    QPushButton* Command4 = nullptr;  // "&Eliminar"
    QPushButton* Command5 = nullptr;  // "&Imprimir"
    QPushButton* Command6 = nullptr;  // "Ay&uda"
    QPushButton* Command7 = nullptr;  // "&Salir"
    QMenu* mnuVence = nullptr;
    QAction *mnuExportar = nullptr, *mnuModificar = nullptr, *mnuEliminar = nullptr, *mnuElimCP = nullptr;
    QAction *mnuElimVTodos = nullptr, *mnuElimV1mes = nullptr, *mnuElimV6meses = nullptr, *mnuElimV1ano = nullptr,
            *mnuElimV2anos = nullptr;

    int FilaVenc = 0;  // grid row of the last press on the grid; 0 or less: none

    // Public operations.
    void EliminarVenc(int DD);
    void Borrar();
    void LlenarVenc();
    void Color();
    void Command1_Click();
    // Editor and posting.
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Cargar();  // double-click on the grid
    void Contabilizar(int row);
    void Command8_Click();
    void Command9_Click();
    void ElimCobradosPagados();
    // A press of a mouse button on grid row `fila` (heading 0, -1 below).
    void PulsarFila(int fila, bool derecho);

    // What the posting window and the entry editor hand over.
    struct Prefill {
        QString tipo, NCuenta, concepto, documento, sector;
        QDate emision;
        double importe = 0;
    };
    void Prellenar(const Prefill& p);
    // The account picker's return ("F89"): the subaccount of that number.
    void ElegidaCuenta(const QString& NCuenta);
    // Selects a listed value as the user's choice would (its reaction runs).
    bool ElegirTipo(const QString& tipo);
    bool ElegirSituacion(const QString& s);
    bool ElegirCaja(const QString& nombre);

    treasury::SelectorArea& PickerEditor() { return *editor_; }
    treasury::SelectorArea& PickerFiltro() { return *filtro_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct DatosAnio;  // what the load and the fill read from the open year
    // avisar false: a refill, which says nothing of its own filling ("No hay
    // Cuentas creadas.").
    void cargarListas(const DatosAnio& d, bool avisar);
    void llenar(bool listas, bool avisar = true);
    void anchos();
    void tipoVenc(const QString& t);
    void situacionElegida();
    void subcuentaElegida();
    treasury::FiltroVenc filtro() const;
    bool comprobarCampos();
    treasury::Vencimiento delEditor() const;
    void ordenarYDesplazar();
    void buscar(int desde);
    void eliminarEnBloque(const QString& pregunta, const std::function<int(db::Connection&)>& borrar);

    std::unique_ptr<treasury::SelectorArea> editor_, filtro_;
    QString tipo_ = QStringLiteral("Todos");
    int hallada_ = 0;
    std::vector<QWidget*> orden_;  // the editor's fields in Enter order
    // Before a write: the rows and lists still of what is open. If not,
    // they are read again and the due date being typed is kept but for the
    // fields that name what is no longer open; the user is told which.
    bool alDia();
    // Its refill: the names of the fields it emptied.
    vinculo::Recuento ponerAlDia();
    // Whether the company file open holds the due date of that key.
    bool guardado(const QString& clave);
    QString carpeta_;  // the company the rows are of
    // Taken when the year's lists are read. A due date holds no entry
    // number: a renumbering or a closing leaves the window standing.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::NumerosDeSubcuenta};
};
