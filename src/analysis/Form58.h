#pragma once
// Income and expenses month by month over the open fiscal year, each
// account with its months and total, the group totals and the differences.

#include "shell/Vinculo.h"

#include <QDate>
#include <QTimer>
#include <QWidget>
#include <functional>

class DataGrid;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form58 : public QWidget {
    Q_OBJECT
public:
    explicit Form58(QWidget* parent = nullptr);

    QString ST;  // the sector, "" for every one

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // "Ingresos y Gastos por Meses"
    QLabel* Label1 = nullptr;                // "Sector: "
    QComboBox* Combo1 = nullptr;
    DataGrid* MSFlexGrid1 = nullptr;
    QPushButton* Command3 = nullptr;  // "&Exportar"
    QPushButton* Command1 = nullptr;  // "&Imprimir"
    QPushButton* Command4 = nullptr;  // "Ay&uda"
    QPushButton* Command2 = nullptr;  // "&Salir"
    QTimer Timer1{this};  // 200 ms after a fill: maximised and brought forward

    QMenu* PPIyG = nullptr;
    QAction* mnuCopiar = nullptr;
    QAction* mnuOrdenAlf = nullptr;
    QAction* mnuOrdenImp = nullptr;
    QAction* mnuMovCta = nullptr;

    // Whether the year had sectors when the window loaded.
    bool HaySectores() const { return sectores_; }
    // Today, whose month picks the first month column shown; tests set it.
    static inline std::function<QDate()> Hoy = [] { return QDate::currentDate(); };
    // That column's position for today's month (1 = beside the accounts):
    // January 1, February to September the month before, then 9.
    static int PrimerMes(int mes);

    void LlenarES();
    void Combo1_Click();
    void Timer1_Timer();
    void Ordenar(bool alfabetico);
    void ElegirFila(int fila, int boton);
    void DobleClic(int fila);
    void MovCta();
    void Imprimir();

private:
    // The report filled anew from what is open, keeping the sector where
    // the year has it.
    void rehacer();
    // The refill, and what it did with each field.
    vinculo::Recuento recontar();
    // Before a command that prints, exports, copies or opens a row: the
    // rows still of what is open.
    bool alDia();
    bool sectores_ = false;
    // Figures and subaccounts, no entry numbers.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Cifras | vinculo::NumerosDeSubcuenta};
};
