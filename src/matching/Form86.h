#pragma once
// "Punteo y Casación": every line of the open year grouped by subaccount,
// with its tick and a picture of its matching state; the context menu marks,
// joins, cancels and verifies matchings.

#include "matching/Casacion.h"
#include "shell/Vinculo.h"

#include <QWidget>
#include <vector>

class DataGrid;
class QAction;
class QMenu;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form86 : public QWidget {
    Q_OBJECT
public:
    // Grid columns.
    enum { cP = 0, cC, cCasaH, cAsiento, cApunte, cFecha, cSubcuenta, cConcepto, cDebe, cHaber, cNCuenta, cIni,
           cCuenta, cNAS, cDocumento, cCasaN, kColumnas };

    explicit Form86(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;
    DataGrid* VSF1 = nullptr;
    QPushButton* Command1 = nullptr;  // "Ay&uda"
    QPushButton* Command2 = nullptr;  // "&Salir"
    QMenu* mnuContexto = nullptr;
    QMenu *mnuMarcar = nullptr, *mnuCasarDoc = nullptr, *mnuSeleccionar = nullptr;
    QAction *mnuInicio = nullptr, *mnuFinal = nullptr, *mnuDocSel = nullptr, *mnuDocTodos = nullptr,
            *mnuAnular = nullptr, *mnuComprobar = nullptr, *mnuVerAs = nullptr, *mnuVerCas = nullptr,
            *mnuVerTodos = nullptr, *mnuVerPunteados = nullptr, *mnuVerNoPunte = nullptr,
            *mnuVerCasadosT = nullptr, *mnuVerCasadosP = nullptr, *mnuVerNoCasados = nullptr;

    int Fila = 0;  // grid row of the last mouse press: 0 heading, -1 below the rows
    bool Hay = false;  // the chooser's answer
    double CasaH = 0;

    void AdImagen();
    void CompCasa();
    void VerCasado(int Cas1, int Cas2);
    void VerPunteados(int PP);
    void LlenarFlex();

    // A mouse press on a grid row with that button (2 opens the menu).
    void Pulsar(int fila, int col, int boton);
    // Enables the menu's entries for the row Fila.
    void PrepararMenu();
    // The tick of a row was changed in the grid: store it, or put it back.
    void Puntear(int fila);

    void mnuInicio_Click();
    void mnuFinal_Click();
    void mnuAnular_Click();
    void mnuDocSel_Click();
    void mnuDocTodos_Click();
    void mnuComprobar_Click();
    void mnuVerAs_Click();
    void mnuVerCas_Click();
    void mnuVerNoCasados_Click();
    void mnuVerTodos_Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void vista(matching::Vista v);
    void llenar(matching::Vista v);
    void aplicar(const std::vector<matching::Cambio>& cambios);
    void imagen(int fila);
    void anchos();
    bool filaDeDatos() const;
    // Fills the chooser with the candidates and shows it (or, with one and
    // sin, takes it without showing): true with Hay and CasaH set.
    bool elegir(const std::vector<matching::Candidato>& v, bool mostrarConUno);
    void unir(db::Connection& c);
    // Before a write: the lines still of what is open.
    bool alDia();
    // The lines read anew from what is open, and what that did.
    vinculo::Recuento releer();
    bool cargado_ = false;
    matching::Vista vista_ = matching::Vista::Todos;  // the rows shown
    vinculo::Vinculo vinculo_;
};
