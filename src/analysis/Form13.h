#pragma once
// The income and expense totals of a period: each account of the groups
// shown with its amount and share, the group totals and the result.
//
// The options dialog sets FOrden1, FOrden2, Op, the period labels and the
// sector box, then calls Combo1_Click; Timer1 shows the window after a fill.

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

class Form13 : public QWidget {
    Q_OBJECT
public:
    explicit Form13(QWidget* parent = nullptr);

    QDate FOrden1, FOrden2;
    int Op = 1;  // 1 income and expenses, 2 income, 3 expenses
    QString ST;  // the sector, "" for every one

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;  // "Sector: "
    QComboBox* Combo1 = nullptr;
    QLabel* Label3 = nullptr;  // "Desde"
    QLabel* Label2 = nullptr;  // first day
    QLabel* Label7 = nullptr;  // "hasta"
    QLabel* Label4 = nullptr;  // last day
    DataGrid* MSFlexGrid1 = nullptr;
    QLabel* Label5 = nullptr;  // the result's caption
    QLabel* Label6 = nullptr;  // the result
    QPushButton* Command3 = nullptr;  // "&Exportar"
    QPushButton* Command1 = nullptr;  // "&Imprimir"
    QPushButton* Command4 = nullptr;  // "Ay&uda"
    QPushButton* Command2 = nullptr;  // "&Cancelar"
    QTimer Timer1{this};  // 200 ms after a fill: maximised and brought forward

    QMenu* PPIyG = nullptr;
    QAction* mnuCopiar = nullptr;
    QAction* mnuOrdenar = nullptr;
    QAction* mnuOrdenImportes = nullptr;
    QAction* mnuMovCta = nullptr;

    void LlenarIyG();
    void Combo1_Click();
    void Timer1_Timer();
    void Ordenar(bool alfabetico);
    // A press (button 1 left, 2 right) or a double click on a grid row.
    void ElegirFila(int fila, int boton);
    void DobleClic(int fila);
    void MovCta();
    void Imprimir();

private:
    void Columnas();
    // The report filled anew from what is open, keeping the period where it
    // lies within the year and the sector where the year has it.
    void rehacer();
    // The refill, and what it did with each field.
    vinculo::Recuento recontar();
    // Before a command that prints, exports, copies or opens a row: the
    // rows still of what is open. If not, refilled, the user told, nothing done.
    bool alDia();
    // Figures and subaccounts, no entry numbers.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Cifras | vinculo::NumerosDeSubcuenta};
};
