#pragma once
// The balance sheet of the 2007 model for small companies: the asset side
// and the equity-and-liabilities side of the open year beside the previous
// year, each line with its subaccounts when asked, the figures before
// closing (nothing is written, no year is switched). Notes typed beside the
// lines are printed and exported with the grid.

#include "statements/Motor.h"
#include "statements/sme2007/Form83.h"
#include "statements/sme2007/Saldos.h"

#include <QDialog>
#include <vector>

class DataGrid;
class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form105 : public QDialog, public OpcionesAnuales {
    Q_OBJECT
public:
    explicit Form105(QWidget* parent = nullptr);

    bool Desglose = false;  // detail rows of the subaccounts; set by the caller

    // Window state of the load.
    bool HayEjercicioAnterior = false;
    QString EjercicioAnterior;

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;
    DataGrid* VSF1 = nullptr;  // assets
    DataGrid* VSF3 = nullptr;  // equity and liabilities
    std::vector<statements::Detalle> VSF2;  // the detail rows of the line being drawn
    QPushButton* Command1 = nullptr;  // "&Activo"
    QPushButton* Command2 = nullptr;  // "&Pasivo"
    QPushButton* Command6 = nullptr;  // "&Exportar"
    QPushButton* Command3 = nullptr;  // "&Imprimir"
    QPushButton* Command4 = nullptr;  // "Ay&uda"
    QPushButton* Command5 = nullptr;  // "&Cancelar"

    // The load: both years' balances, both sides, then the notice of any
    // balance on no line. The caller sets Desglose first.
    void Cargar();
    void LlenarActivo1();
    // The equity side in two steps: sections A and B, then section C and the
    // grand total.
    void LlenarPasivo1();
    void LlenarPasivo2();
    // The detail rows gathered in VSF2 drawn under the last row of the asset
    // (Traer) or the other grid (TraerP) at depth Pos; VSF2 is emptied.
    void Traer(int Pos);
    void TraerP(int Pos);

    void Command1_Click();  // "&Activo"
    void Command2_Click();  // "&Pasivo"
    void Command3_Click();  // "&Imprimir"
    void Command6_Click();  // "&Exportar"
    // The grid on show.
    DataGrid* Visible() const;

private:
    bool LeerSaldos();
    // The side's rows from the engine and the grid's heading; false when there
    // is nothing to fill.
    bool Empezar(statements::Lado lado, DataGrid* g);
    // Appends the side's rows up to the first that comes from table row hasta
    // (-1: to the end), and finishes the grid once every row is in.
    void Anadir(DataGrid* g, int hasta);
    void Columnas(DataGrid* g);

    sme2007::LecturaBalance lectura_;
    // The side being filled and how many of its rows are in the grid.
    statements::Lado lado_ = statements::Lado::Activo;
    statements::Resultado resultado_;
    size_t hechas_ = 0;
};
