#pragma once
// The profit and loss account of the 2007 model for small companies: the
// open year beside the previous year, each line with its subaccounts when
// asked, the figures before closing (nothing is written, no year is
// switched), with results A to D.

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

class Form106 : public QDialog, public OpcionesAnuales {
    Q_OBJECT
public:
    explicit Form106(QWidget* parent = nullptr);

    bool DesglosePG = false;  // detail rows of the subaccounts; set by the caller

    // Window state of the load and the fill.
    bool HayAnterior = false;
    QString EjercicioAnterior;
    // The results as their rows show them, and their rows (0 until filled).
    double ResultadoExplotacion = 0, ResultadoExplotacionAnterior = 0;
    double ResFinanciero = 0, ResFinancieroAnt = 0;
    double ResAntesImp = 0, ResAntesImpAnt = 0;
    double ResEjercicio = 0, ResEjercicioAnt = 0;
    int FilaResultadoExplotacion = 0, FilaB = 0, FilaC = 0, FilaD = 0;

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;
    DataGrid* VSF1 = nullptr;
    std::vector<statements::Detalle> VSF2;  // the detail rows of the line being drawn
    QPushButton* Command6 = nullptr;  // "&Exportar"
    QPushButton* Command3 = nullptr;  // "&Imprimir"
    QPushButton* Command4 = nullptr;  // "Ay&uda"
    QPushButton* Command5 = nullptr;  // "&Cancelar"

    // The load: the headings, whether the previous year is shown, the fill,
    // column 6 emptied without a previous year. The caller sets DesglosePG
    // first.
    void Cargar();
    // Lines 1 to 11 and 18 and result A, then LlenarPyG2, then the borders;
    // nothing when the year has no balance.
    void LlenarPyG1();
    // Lines 12 to 17 and results B, C and D below result A.
    void LlenarPyG2();
    // The detail rows gathered in VSF2 drawn under the last row at depth Pos,
    // by the last 8 characters of their names; VSF2 is emptied.
    void Traer(int Pos);

    void Command3_Click();  // "&Imprimir"
    void Command6_Click();  // "&Exportar"

private:
    // Appends the rows of the fill up to the first that comes from table row
    // hasta (-1: to the end), noting the rows of the results.
    void Anadir(int hasta);
    void Bordes();
    void Columnas();

    statements::Resultado resultado_;
    size_t hechas_ = 0;
};
