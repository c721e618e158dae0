#pragma once
// The journal window: the lines of a range of entries or dates, with their
// totals; from a line the entry editor, the deletion of the entry, the
// movements of its subaccount and the search.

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
class QToolBar;
namespace elastic {
class Elastic;
}

class Form5 : public QWidget, public impresion::Opciones {
    Q_OBJECT
public:
    explicit Form5(QWidget* parent = nullptr);

    // The selection, set by the caller before LlenarDiario.
    bool Asto = true;
    int NAsto1 = 0, NAsto2 = 0;
    QDate FOrden1, FOrden2;

    // The journal's print options, set by its dialog (with the five every
    // book has).
    bool Borrador = true;
    bool VerDoc = false;
    qint64 PagIni = 0;
    double AcumD = 0, AcumH = 0;

    elastic::Elastic* C1Elc1 = nullptr;
    elastic::Elastic* C1E2 = nullptr;  // title "Diario"
    QToolBar* Toolbar1 = nullptr;
    DataGrid* MSFlexGrid1 = nullptr;
    QLabel* Label1 = nullptr;  // "Totales"
    QLabel* Label2 = nullptr;  // debit total
    QLabel* Label3 = nullptr;  // credit total
    QPushButton* Command3 = nullptr;  // hidden "&Exportar"
    QTimer Timer1;                    // shows the window after the options dialog

    QMenu* PPDiario = nullptr;
    QAction* mnuCopiar = nullptr;
    QAction* mnuModAs = nullptr;
    QAction* mnuElimAs = nullptr;
    QAction* mnuMovCta = nullptr;
    QAction* mnuBuscar = nullptr;
    QAction* mnuImprimir = nullptr;
    QAction* mnuExportar = nullptr;
    // Toolbar button 1..12 (separators included).
    QAction* Boton(int i) const;

    void LlenarDiario();
    void Timer1_Timer();

    // The commands.
    void Copiar();
    void Exportar();
    void VerModificar();
    void Eliminar();
    void MovimientosCuenta();
    void Buscar();
    // The print options, then the official journal or the draft.
    void Imprimir();
    void ImprimirBorrador();

    // A press on the grid row (button 1 left, 2 right), as the mouse does.
    void ElegirFila(int fila, int boton);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Columnas();
    void Toolbar1_ButtonClick(int i);
    void Elige(int fila);
    void imprime(bool borrador);

    std::vector<QAction*> botones_;
    int fila_ = 0;  // the data row chosen in this grid
    // Before a deletion or an opening by number: the rows still of what is open.
    bool alDia();
    vinculo::Recuento rellenar();
    vinculo::Vinculo vinculo_;
};
