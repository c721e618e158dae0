#pragma once
// The start-line chooser and the matching viewer of the ticking window:
// lists of seven columns that show what their caller puts in them.

#include "shell/Vinculo.h"

#include <QDialog>
#include <QWidget>

class DataGrid;
class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}

// Both lists: entry, line (hidden), date, concept, debit, credit and a
// hidden seventh cell (the candidate's key; the viewer: NCuenta).
void PrepararListaCasacion(DataGrid* g);
// Their widths as shares of the list's: entry 11 %, date 13 %, each amount
// `importes` %, the concept the rest less `margen` twips (and the scroll
// bar when the rows do not fit).
void AnchosListaCasacion(DataGrid* g, int margen, int importes);

class Form87 : public QDialog {
    Q_OBJECT
public:
    explicit Form87(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;  // the account of the line being joined
    DataGrid* VSF1 = nullptr;
    QPushButton* Command1 = nullptr;  // "Ay&uda"
    QPushButton* Command2 = nullptr;  // "&Aceptar"
    QPushButton* Command3 = nullptr;  // "&Cancelar"
    int Fila = 0;  // the list row of the last mouse press; the caller may set it

    // The acceptance: the start of row Fila, when the ticking window lists
    // it, becomes its answer (Hay, CasaH); the chooser closes in any case.
    // Rows of a company or year no longer open give no answer, and the user
    // is told.
    void VSF1_DblClick();
    // Filled by the ticking window: its rows are of what that window read.
    void Llenado(const vinculo::Vinculo& deLaVentana) { vinculo_ = deLaVentana; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    vinculo::Vinculo vinculo_;
};

class Form88 : public QWidget {
    Q_OBJECT
public:
    explicit Form88(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    DataGrid* VSF1 = nullptr;
    QPushButton* Command1 = nullptr;  // "Ay&uda"
    QPushButton* Command3 = nullptr;  // "&Cancelar"

    // Filled by the ticking window: the lines are of what that window read.
    // Brought forward after a switch of company or year, the viewer closes
    // and says so: it never shows another company's matching as this one's.
    void Llenado(const vinculo::Vinculo& deLaVentana) { vinculo_ = deLaVentana; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    vinculo::Vinculo vinculo_;
};
