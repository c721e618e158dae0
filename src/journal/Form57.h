#pragma once
// The search in the journal window's grid: a text in one chosen column,
// from the first line or from the line after the last one found. Always on
// top, modeless; it reads the grid and changes no data.

#include "shell/Vinculo.h"

#include <QPointer>
#include <QWidget>

class DataGrid;
class QComboBox;
class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}

class Form57 : public QWidget {
    Q_OBJECT
public:
    explicit Form57(QWidget* parent = nullptr);

    // The journal grid searched; the journal window sets it when it opens
    // this window.
    QPointer<DataGrid> Grid;
    int Busq = 0;  // grid row of the last line found
    // Filled by the journal window: the rows searched are of what it read.
    // After a switch of company or year its search closes and says so, and
    // the journal's refill closes it: it never searches another company's
    // rows as this one's.
    void Llenado(const vinculo::Vinculo& delDiario) { vinculo_ = delDiario; }

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;  // "Buscar asiento que contenga:"
    inputs::TextBox* Text1 = nullptr;
    QLabel* Label2 = nullptr;  // "En el campo:"
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;  // "Buscar &Primero"
    QPushButton* Command2 = nullptr;  // "Buscar &Siguiente"
    QPushButton* Command4 = nullptr;  // "Ay&uda"
    QPushButton* Command3 = nullptr;  // "&Salir"

    void Command1_Click();
    void Command2_Click();

    // The journal grid column searched by each entry of the list.
    static int ColumnaDiario(int entrada);
    // The first row from desde whose cell in col contains texto, without
    // regard to case; -1 when none.
    static int BuscarFila(const DataGrid& g, int col, const QString& texto, int desde);
    // The first visible column after a hit in col: 0 below the threshold
    // (6 searching from the first line, 7 from the next), else col less it.
    static int PrimeraColumna(int col, int umbral);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Buscar(int desde, int umbral);
    vinculo::Vinculo vinculo_;
};
