#pragma once
// The balance sheet of the 1990 model (years up to 2007): the assets and the
// liabilities of the open year beside the previous year, every line with
// its subaccounts, the figures before closing (nothing is written, no year
// is switched).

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

class Form81 : public QDialog, public OpcionesAnuales {
    Q_OBJECT
public:
    explicit Form81(QWidget* parent = nullptr);

    // Window state of the load.
    bool HayAnterior = false;
    QString EjercicioAnterior;

    elastic::Elastic* C1Elastic1 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Activo"
    QPushButton* Command2 = nullptr;  // "&Pasivo"
    DataGrid* VSF1 = nullptr;         // assets
    DataGrid* VSF3 = nullptr;         // liabilities
    std::vector<statements::Detalle> VSF2;  // the detail rows of the line being drawn
    QPushButton* Command6 = nullptr;  // "&Exportar"
    QPushButton* Command3 = nullptr;  // "&Imprimir"
    QPushButton* Command4 = nullptr;  // "Ay&uda"
    QPushButton* Command5 = nullptr;  // "&Cancelar"
    QMenu* mnuACopiar = nullptr;
    QAction* mnuCopiar = nullptr;     // "Copiar"

    // The load: both years' balances, the asset side, the liability side,
    // then column 5 emptied in every row when there is no previous year.
    void Cargar();
    // The asset side: the title row and section A, then B.I and B.II
    // (LlenarActivo2), B.III to C (3), D.I to D.III (4), D.IV to D.VII (5),
    // then the total.
    void LlenarActivo1();
    void LlenarActivo2();
    void LlenarActivo3();
    void LlenarActivo4();
    void LlenarActivo5();
    // The liability side: sections A and B with the year's profit, then C
    // and D (LlenarPasivo2), E (3), then the total.
    void LlenarPasivo1();
    void LlenarPasivo2();
    void LlenarPasivo3();
    // The detail rows gathered in VSF2 drawn under the last row of the asset
    // (Traer) or the liability grid (TraerP) at depth Pos; VSF2 is emptied.
    void Traer(int Pos);
    void TraerP(int Pos);

    void Command1_Click();  // "&Activo"
    void Command2_Click();  // "&Pasivo"
    void Command3_Click();  // "&Imprimir"
    void Command6_Click();  // "&Exportar"
    void mnuCopiar_Click();
    // The grid on show.
    DataGrid* Visible() const;
    void Columnas(DataGrid* g);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool LeerSaldos();
    bool Empezar(statements::Lado lado, DataGrid* g);
    // Appends the side's rows up to the first that comes from the table row
    // of that id ("" to the end).
    void Anadir(DataGrid* g, const char* hasta);

    sme2007::LecturaBalance lectura_;
    statements::Lado lado_ = statements::Lado::Activo;
    statements::Resultado resultado_;
    size_t hechas_ = 0;
};
