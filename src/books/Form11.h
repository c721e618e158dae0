#pragma once
// The trial balance ("Balance de Sumas y Saldos") of a period, with
// drill-downs to the movements of a subaccount and to the general ledger of
// a 3-digit account.

#include "shell/OpcionesImpresion.h"
#include "shell/Vinculo.h"

#include <QDate>
#include <QWidget>

class DataGrid;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form11 : public QWidget, public impresion::Opciones {
    Q_OBJECT
public:
    explicit Form11(QWidget* parent = nullptr);

    QDate Fecha1, Fecha2;  // the period, set by the caller before LlenarSyS

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;  // "Desde"
    QLabel* Label2 = nullptr;  // first day
    QLabel* Label3 = nullptr;  // "hasta"
    QLabel* Label4 = nullptr;  // last day
    DataGrid* MSFlexGrid1 = nullptr;
    QLabel* Label7 = nullptr;  // "ACUMULADOS"
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QPushButton* Command3 = nullptr;  // "&Exportar"
    QPushButton* Command1 = nullptr;  // "&Imprimir"
    QPushButton* Command4 = nullptr;  // "Ay&uda"
    QPushButton* Command2 = nullptr;  // "&Cancelar"
    QMenu* PPSys = nullptr;
    QAction* mnuCopiar = nullptr;
    QAction* mnuMovCta = nullptr;

    void LlenarSyS();
    // "&Imprimir": the print options, then the trial balance as shown.
    void Imprimir();
    // A press (button 1 left, 2 right) or a double-click on a grid row.
    void ElegirFila(int fila, int boton);
    void DobleClic(int fila);
    // The movements of the subaccount of row FilaSeleccionada, or the
    // general ledger of its 3-digit account.
    void MovimientosCuenta();

    // Whether the grid counts its vertical scroll bar as shown.
    bool ConBarra() const;

private:
    void Columnas();
    // Before the rows are used: filled anew from what is open, with a word
    // to the user, when they belong to another year or company.
    bool alDia();
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Cifras | vinculo::NumerosDeSubcuenta};  // balances, no entry numbers
};
