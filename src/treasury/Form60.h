#pragma once
// "Norvalta [Caja del día]": the day's receipts and payments against a work
// account, kept in DelDia until they are transferred to the journal.

#include "shell/OpcionesImpresion.h"
#include "shell/Vinculo.h"
#include "treasury/Caja.h"

#include <QWidget>
#include <functional>
#include <memory>

class DataGrid;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}
namespace treasury {
class SelectorArea;
}
namespace inputs {
class DatePicker;
class TextBox;
}

class Form60 : public QWidget, public impresion::Opciones {
    Q_OBJECT
public:
    // Grid columns.
    enum { cNum = 0, cTick, cFecha, cCP, cTrabajo, cOrigen, cImporte, cConcepto, cDocumento, cSector, cNCuenta1,
           cNCuenta2, kColumnas };

    explicit Form60(QWidget* parent = nullptr);
    ~Form60() override;

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;
    inputs::DatePicker* DTP1 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;  // "Cobro", "Pago"
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo7 = nullptr;  // work area, name, number
    QComboBox *Combo3 = nullptr, *Combo4 = nullptr, *Combo8 = nullptr;  // counterpart
    QComboBox* Combo5 = nullptr;  // concept (editable)
    QComboBox* Combo6 = nullptr;  // sector
    inputs::TextBox* Text2 = nullptr;  // amount
    inputs::TextBox* Text1 = nullptr;  // document
    DataGrid* VSF1 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr;
    QPushButton *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr;
    int Fila = 0;  // grid row of the last mouse press: 0 heading, -1 below the rows
    // One beep of a refused key (a refusal beeps ten times); tests count them.
    static inline std::function<void()> Pitido;

    void Command5_Click();  // "&Añadir"
    void Command6_Click();  // "&Modificar"
    void Command7_Click();  // "&Eliminar"
    void Command1_Click();  // "Al &Diario"
    void Command2_Click();  // "I&mprimir"
    void VSF1_DblClick();   // the line of row Fila into the fields
    void Pulsar(int fila);  // a mouse press on the grid at that row

    // The grid refilled from DelDia (every line unticked), for the open year.
    void LlenarGrid();
    // The year whose lines the window shows.
    int Ejercicio() const { return vinculo_.Ejercicio(); }
    // After a switch of year or company (or a conversion or a restore): the
    // lists and lines loaded again, the line being typed kept but for the
    // fields that name what is no longer open, and the user told which;
    // true when it was needed.
    bool AlDia();
    // The lines shown are still those of what is open.
    bool Vigente() const { return vinculo_.Vigente(); }
    // The account picker's choice: area first, then the account by number.
    bool ElegirCuenta(bool trabajo, const QString& NCuenta);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Cargar();
    // The refill of AlDia: the names of the fields it emptied.
    vinculo::Recuento ponerAlDia();
    void preparar();
    bool comprobar();
    treasury::caja::LineaCaja campos() const;
    void ponerFila(int fila, qint64 numero, const treasury::caja::LineaCaja& l);
    // The lines and lists of one year; a cash line holds no entry number,
    // so a renumbering or a closing leaves it standing.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::NumerosDeSubcuenta};
    std::unique_ptr<treasury::SelectorArea> trabajo_, contra_;
};
