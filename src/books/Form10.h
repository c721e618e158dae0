#pragma once
// The movements of one subaccount over a period, with the opening balance
// and the running balance; the drill-down target of the books.
//
// Callers set FOrden1, FOrden2 and NoCue, then call LlenarMayor (which puts
// the area and subaccount lists and the period labels in step) and show the
// window; the options dialog sets the sector list too and starts Timer1.

#include "shell/OpcionesImpresion.h"
#include "shell/Vinculo.h"

#include <QDate>
#include <QTimer>
#include <QWidget>

class DataGrid;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form10 : public QWidget, public impresion::Opciones {
    Q_OBJECT
public:
    explicit Form10(QWidget* parent = nullptr);

    QDate FOrden1, FOrden2;
    QString NoCue;

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;     // "Area" / "Grupo"
    QComboBox* Combo1 = nullptr;  // areas
    QLabel* Label6 = nullptr;
    QComboBox* Combo2 = nullptr;  // subaccount names; each item carries its number
    QLabel* Label15 = nullptr;
    QComboBox* Combo3 = nullptr;  // "" and the sectors
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;  // first day
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;  // last day
    DataGrid* MSFlexGrid1 = nullptr;
    QLabel* Label11 = nullptr;  // "PERIODO"
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label7 = nullptr;  // "ACUMULADO"
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QPushButton* Command3 = nullptr;  // "E&xportar"
    QPushButton* Command1 = nullptr;  // "&Imprimir"
    QPushButton* Command4 = nullptr;  // "Ay&uda"
    QPushButton* Command2 = nullptr;  // "&Cancelar"
    QTimer Timer1;  // shows the window after the options dialog
    QTimer Timer2;  // shows the total labels after a fill

    QMenu* PPMayor = nullptr;
    QAction* mnuCopiar = nullptr;
    QAction* mnuVerAsiento = nullptr;
    QAction* mnuEliminarAs = nullptr;

    void LlenarMayor();
    // "&Imprimir": the print options, then the movements as shown.
    void Imprimir();
    void Timer1_Timer();
    void Timer2_Timer();

    // The lists, as the user's choice runs them.
    void Combo1_Click();
    void Combo2_Click();
    void Combo3_Click();

    // A press (button 1 left, 2 right) or a double-click on a grid row.
    void ElegirFila(int fila, int boton);
    void DobleClic(int fila);
    int AsientoElegido() const { return asiento_; }
    void VerAsiento();
    void EliminarAs();
    // Whether the grid counts its vertical scroll bar as shown.
    bool ConBarra() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Columnas();
    void LlenaSubcuentas(bool avisar);
    void SincronizaListas();

    int fila_ = 0;
    int asiento_ = 0;
    // Before a deletion or an opening by number: the rows still of what is open.
    bool alDia();
    vinculo::Recuento recontar();
    void rehacer();
    // The sectors of the open year, keeping the one chosen where it has it.
    void llenaSectores();
    vinculo::Vinculo vinculo_;
};

namespace books {
// The drill-down of a report row: the movements of that subaccount over the
// period, the lists put on it by its number (a parked subaccount, which
// its list leaves out, still shows its movements), shown modeless; the
// window keeps its own sector.
void VerMovimientos(const QString& NCuenta, const QDate& desde, const QDate& hasta);
}  // namespace books
