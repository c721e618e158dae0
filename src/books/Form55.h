#pragma once
// The general ledger of a range of 3-digit accounts over a period: each
// subaccount with lines in it under its headings, with its opening balance
// and running balance.
//
// Callers set FOrden1, FOrden2, NoCue1 and NoCue2, call LlenarMayor and
// start Timer1, which shows the window.

#include "shell/OpcionesImpresion.h"
#include "shell/Vinculo.h"

#include <QDate>
#include <QTimer>
#include <QWidget>

class DataGrid;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form55 : public QWidget, public impresion::Opciones {
    Q_OBJECT
public:
    explicit Form55(QWidget* parent = nullptr);

    QDate FOrden1, FOrden2;
    QString NoCue1, NoCue2;
    // The ledger's own print options.
    bool SaltoC = false, SaltoSC = false;

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label2 = nullptr;  // "Desde"
    QLabel* Label3 = nullptr;  // first day
    QLabel* Label4 = nullptr;  // "hasta"
    QLabel* Label5 = nullptr;  // last day
    DataGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command3 = nullptr;  // "E&xportar"
    QPushButton* Command1 = nullptr;  // "&Imprimir"
    QPushButton* Command4 = nullptr;  // "Ay&uda"
    QPushButton* Command2 = nullptr;  // "&Cancelar"
    QTimer Timer1;                    // shows the window after a fill
    QMenu* PPMayor = nullptr;
    QAction* mnuCopiar = nullptr;
    QAction* mnuVerAsiento = nullptr;
    QAction* mnuEliminarAs = nullptr;

    void LlenarMayor();
    // "&Imprimir": the print options, then the ledger as shown.
    void Imprimir();
    void Timer1_Timer();
    void ElegirFila(int fila, int boton);
    void DobleClic(int fila);
    int AsientoElegido() const { return asiento_; }
    void VerAsiento();
    void EliminarAs();

    // Whether the grid counts its vertical scroll bar as shown.
    bool ConBarra() const;

private:
    void Columnas();
    int asiento_ = 0;
    // Before a deletion or an opening by number: the rows still of what is open.
    bool alDia();
    // LlenarMayor, saying what became of the rows and the period.
    vinculo::Recuento rellenar();
    vinculo::Vinculo vinculo_;
};
