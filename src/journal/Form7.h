#pragma once
// "Norvalta [Gestión de Asientos]": the entry editor. A new entry is typed
// line by line; a stored one is loaded by number (VMAsiento), changed and
// saved again under its number, deleted, printed, browsed, or saved as a
// periodic entry. The work itself is journal/Editor.h.

#include "journal/Editor.h"
#include "shell/CamposPropios.h"
#include "shell/Vinculo.h"

#include <QDate>
#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <functional>

class DataGrid;
class QComboBox;
class QLabel;
class QPushButton;
class QToolBar;
class QAction;
namespace elastic {
class Elastic;
}
namespace inputs {
class AmountBox;
class DateBox;
class MonthCalendar;
class TextBox;
}  // namespace inputs

class Form7;

// Windows of other parts of the program that the editor hands work to.
// Each stays inert (nothing happens) until its window exists and sets it.
struct EnlacesForm7 {
    std::function<void()> Cuentas;     // "+" in Combo1: the account picker, Origen "F7"
    std::function<void()> Conceptos;   // "+" in Combo3: the predefined concepts
    std::function<void(Form7&, int fila)> Vencimiento;  // "..." of column 14: the due-dates window
    // "..." of column 15 on a line with a matching key: shows the matching
    // window on it; false when the key is not found there.
    std::function<bool(Form7&, int fila)> Casacion;
    // The VAT dialog of one line, prepared from the preset: true when
    // accepted, with the line's pending data in DatosIVAPend and Dimens
    // raised. The editor points it at Form3 when it loads; unset, a loaded
    // VAT line keeps its recorded data and a new one gets no VAT record.
    std::function<bool(Form7&, const journal::editor::PresetIVA&)> DialogoIVA;
    std::function<void()> CerrarCalculadora;  // Timer1, after the calculator returned a value
    // After a save: the journal, the subaccount movements, the income and
    // expense list, each called only while its window is loaded.
    std::function<void()> LlenarDiario, LlenarMayor, LlenarMovIyG;
};
inline EnlacesForm7 Enlaces7;

class Form7 : public QWidget {
    Q_OBJECT
public:
    explicit Form7(QWidget* parent = nullptr);
    ~Form7() override;

    // Controls.
    elastic::Elastic* C1Elastic1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QList<QAction*> Botones;  // toolbar buttons 1..12 at index 0..11
    inputs::TextBox* Text1 = nullptr;  // entry number
    inputs::TextBox* Text2 = nullptr;  // template code ("Pred.")
    inputs::DateBox* Date1 = nullptr;
    inputs::MonthCalendar* MV1 = nullptr;
    QComboBox* Combo4 = nullptr;  // sector
    QComboBox* Combo5 = nullptr;  // area or group
    QComboBox* Combo1 = nullptr;  // subaccount names
    QComboBox* Combo2 = nullptr;  // their numbers (hidden)
    QComboBox* Combo3 = nullptr;  // concept
    QLabel* Label7[1] = {};       // balance of the chosen account
    QLabel* Label10 = nullptr;    // "Area" / "Grupo"
    inputs::AmountBox* TDBN2 = nullptr;  // "Debe"
    inputs::AmountBox* TDBN3 = nullptr;  // "Haber"
    inputs::AmountBox* TDBN1 = nullptr;  // imbalance
    inputs::TextBox* Text3 = nullptr;    // document
    DataGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Aceptar" / "&Añadir" / "&Modificar"
    QPushButton* Command2 = nullptr;  // "&Cancelar"
    QPushButton* Command8 = nullptr;  // "Ay&uda"
    QLabel* Label1 = nullptr;  // hidden: account of the line picked for change
    QLabel* Label2 = nullptr;  // hidden: number of the entry held
    QLabel* Label8 = nullptr;  // hidden: date of the entry as loaded
    QTimer Timer1;
    QList<QPixmap> ImageList2;  // matching states 0..3

    // Public values.
    bool Nuevo = false;
    bool Varió = false;
    bool VarióFecha = false;
    bool Calcula = false;
    int Dimens = 0;
    bool IVACorrecto = false;
    int Per = 0;
    QDate FProx;
    int FilaPicada = 0;      // grid row loaded for change by the last double-click
    QString SectorCargado;   // Combo4 as the entry was loaded: a date-only update keeps the lines' sectors

    // Public procedures.
    double Aproxima(double NN) const;
    void AdImagen();
    void HacerPeriodico();
    void Descuadre();
    void Resaltar();
    void Combo5_Click();
    // The area's subaccounts read again after one was added elsewhere, the
    // one chosen kept; without a word of its own.
    void CuentasAlDia();

    // Handlers.
    void Command1_Click();
    void Toolbar1_ButtonClick(int index);
    void Text1_Enter();
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_CellButtonClick(int row, int col);
    void Combo1_Click();
    void Imprimir();

    // The grid's lines and filling it.
    journal::editor::Filas Lineas() const;
    void PonLineas(const journal::editor::Filas& filas);
    int NumLineas() const;
    // Selects the sector when Combo4 lists it.
    void ponSector(const QString& sector);

    // The letter size of the window, kept within bounds (journal::kLetraMin, kLetraMax).
    void Zoom(double paso);

    // When the open company, year or numbering is no longer what the editor
    // was filled from: its lists of the open year again. An entry loaded by
    // its number is let go; a new one keeps what was typed but for what
    // names what is no longer open, and after a renumbering or a closing
    // only its proposed number moves. With avisar the user is told: every
    // command asks with it first, before anything of its own, and a print
    // says sinHacer ("impreso"). True when the editor was brought up to
    // date: the press does nothing else.
    bool PonerAlDia(bool avisar, const QString& sinHacer = {});

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void construir();
    void enlazarCuentas();  // the account picker and the concepts window
    void cargar();
    bool listasDelEjercicio();  // date range, sectors and concepts of what is open
    void ajustarColumnas();
    void nuevoAsiento();
    // The next free number in the number field, for a new entry.
    void numeroNuevo();
    void vaciar();
    void limpiarCamposLinea(bool documento);
    void focoTrasLinea();
    bool teclaVentana(int key, Qt::KeyboardModifiers mods);
    bool lineaValida();
    void anadirLinea(bool vaciarDocumento);
    void cambiarLinea();
    void cambiarFecha();
    void guardar();
    bool pasoIVA(journal::editor::Guardado& g);
    void refrescarOtras();
    void eliminarAsiento();
    void eliminarApunte();
    void irA(int numero);
    // A new entry's lines and fields of one year, against what its number
    // proposed. A stored entry depends on every change (vinculo_).
    bool conservarNuevo(bool avisar, const QString& sinHacer);
    // Its refill, and what became of each field.
    vinculo::Recuento recontarNuevo();
    // The names of the fields no caption names, for the count of a refill.
    vinculo::Rotulos rotulos() const;
    void proponerNumero();
    // The subaccounts of the area chosen; avisar: "No hay Cuentas creadas."
    // when it has none (a refill says nothing of its own filling).
    void llenarCuentas(bool avisar);
    vinculo::Vinculo vinculo_;
    vinculo::Vinculo lineas_{vinculo::Alcance::Ejercicio, vinculo::NumerosDeSubcuenta};
    bool delCalendario_ = false;  // the calendar has just written the date
};

namespace journal {
// Loads entry AsientoSeleccionado into the entry editor (loading the window
// when needed; the caller shows it), or says that it does not exist.
void VMAsiento();
}  // namespace journal
