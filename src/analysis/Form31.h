#pragma once
// The list of the income or expense lines of a period with their total;
// from a row its entry opens in the editor or is deleted. The entry editor
// refills it after each save (LlenarMovIyG, while CargadoForm31).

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

class Form31 : public QWidget {
    Q_OBJECT
public:
    explicit Form31(QWidget* parent = nullptr);

    QDate FOrden1, FOrden2;
    QString ST;  // the sector, "" for every one

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // the kind: "INGRESOS" or "GASTOS"
    QLabel* Label1 = nullptr;  // "Sector:"
    QComboBox* Combo1 = nullptr;
    QLabel* Label2 = nullptr;  // "Desde"
    QLabel* Label3 = nullptr;  // first day
    QLabel* Label4 = nullptr;  // "hasta"
    QLabel* Label5 = nullptr;  // last day
    DataGrid* MSFlexGrid1 = nullptr;
    QLabel* Label7 = nullptr;   // "TOTAL"
    QLabel* Label10 = nullptr;  // the total
    QPushButton* Command3 = nullptr;  // "&Exportar"
    QPushButton* Command4 = nullptr;  // "&Ay&uda"
    QPushButton* Command1 = nullptr;  // "&Imprimir"
    QPushButton* Command2 = nullptr;  // "&Cancelar"
    QTimer Timer1;

    QMenu* PPMayor = nullptr;
    QAction* mnuCopiar = nullptr;
    QAction* mnuVerAsiento = nullptr;
    QAction* mnuEliminarAs = nullptr;

    // avisar: "No hay registros." when none; not in the refill after a
    // switch, which says nothing of its own filling.
    void LlenarMovIyG(bool avisar = true);
    void Combo1_Click();
    void Timer1_Timer();
    // A press (button 1 left, 2 right) or a double click on a grid row.
    void ElegirFila(int fila, int boton);
    void DobleClic(int fila);
    void VerAsiento();
    void EliminarAs();
    void Imprimir();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Columnas();
    bool Elige(int fila);
    // The list filled anew from what is open, keeping the period where it
    // lies within the year and the sector where the year has it.
    void rehacer();
    // The refill, and what it did with each field.
    vinculo::Recuento recontar();
    // Before a command that prints, exports, copies, deletes or opens by
    // number: the rows still of what is open.
    bool alDia();
    vinculo::Vinculo vinculo_;
};
