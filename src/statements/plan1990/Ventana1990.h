#pragma once
// The frame of the 1990 model's statement windows (the balance sheet Form81
// and the profit and loss account Form82): two grids of six columns in one
// place, the buttons that switch them, the "Copiar" pop-up, export, help,
// column widths; and the fill of each grid from the statement engine in
// steps, the figures of both years before closing (nothing is written, no
// year is switched).

#include "statements/Motor.h"
#include "statements/sme2007/Form83.h"
#include "statements/sme2007/Saldos.h"

#include <QDialog>
#include <vector>

class DataGrid;
class QMenu;
class QAction;
class QPushButton;
namespace elastic {
class Elastic;
}

namespace plan1990 {

struct DisenoVentana {
    const char* nombre;     // object name, "Form81"
    const char* titulo;     // window caption
    const char* lado1;      // the buttons: "&Activo"/"&Pasivo"
    const char* lado2;
    int ayuda;              // help context
    int ancho;              // design size of the grids (twips)
    int x2;                 // left of the second switch button
    int botones[4];         // left of Exportar, Imprimir, Ayuda, Cancelar
    int anchoLados;         // width of the two switch buttons
    int anchos[4];          // width of Exportar, Imprimir, Ayuda, Cancelar
};

class Ventana1990 : public QDialog, public OpcionesAnuales {
    Q_OBJECT
public:
    Ventana1990(const statements::Tabla& tabla, const DisenoVentana& d, QWidget* parent);

    // Window state of the load.
    bool HayAnterior = false;
    QString EjercicioAnterior;

    elastic::Elastic* C1Elastic1 = nullptr;
    QPushButton* Command1 = nullptr;  // the first side
    QPushButton* Command2 = nullptr;  // the second side
    DataGrid* VSF1 = nullptr;
    DataGrid* VSF3 = nullptr;
    std::vector<statements::Detalle> VSF2;  // the detail rows of the line being drawn
    QPushButton* Command6 = nullptr;  // "&Exportar"
    QPushButton* Command3 = nullptr;  // "&Imprimir"
    QPushButton* Command4 = nullptr;  // "Ay&uda"
    QPushButton* Command5 = nullptr;  // "&Cancelar"
    QMenu* mnuACopiar = nullptr;
    QAction* mnuCopiar = nullptr;  // "Copiar"

    // The detail rows gathered in VSF2 drawn under the last row of VSF1
    // (Traer) or VSF3 (TraerP) at depth Pos; VSF2 is emptied.
    void Traer(int Pos);
    void TraerP(int Pos);

    void Command1_Click();
    void Command2_Click();
    void Command6_Click();  // "&Exportar"
    void mnuCopiar_Click();
    // The grid on show.
    DataGrid* Visible() const;
    void Columnas(DataGrid* g);

protected:
    // Whether year N-1 is read, then the fill; column 5 emptied in every row
    // when there is none.
    void Empezar1990(const std::function<void()>& llenar);
    // The side's rows from the engine and the grid's heading; false when there
    // is nothing to fill.
    bool Empezar(statements::Lado lado, DataGrid* g);
    // Appends the grid's rows up to the first from the table row of that id
    // on its side ("" to the end).
    void Anadir(DataGrid* g, const char* hasta);
    bool Lleno(DataGrid* g) const;

    bool cerosAnterior_ = false;  // year N-1 with its subaccounts at 0
    bool avisarVacio_ = true;     // a year without balances says so

private:
    struct Relleno {
        statements::Lado lado = statements::Lado::Activo;
        statements::Resultado resultado;
        size_t hechas = 0;
        bool activo = false;
    };
    Relleno& relleno(DataGrid* g) { return g == VSF1 ? r1_ : r3_; }
    const Relleno& relleno(DataGrid* g) const { return g == VSF1 ? r1_ : r3_; }

    const statements::Tabla& tabla_;
    sme2007::LecturaBalance lectura_;
    Relleno r1_, r3_;
};

}  // namespace plan1990
