#pragma once
// The profit and loss account of the 1990 model (years up to 2007): the
// expenses ("D E B E") and the income ("H A B E R") of the open year beside
// the previous year, lines, sub-lines, subaccounts, the six results on the
// side their sign gives and the side totals; the figures before closing.

#include "statements/plan1990/Ventana1990.h"

class Form82 : public plan1990::Ventana1990 {
    Q_OBJECT
public:
    explicit Form82(QWidget* parent = nullptr);

    // The load; column 5 emptied in every row when there is no previous year.
    void Cargar();
    // The heading rows and lines A1 to A6; then B1 to B4, AI/BI, A7 to A9, B5
    // to B8, AII/BII and AIII/BIII (LlenarPyG2); then the rest (LlenarPyG3).
    void LlenarPyG1();
    void LlenarPyG2();
    void LlenarPyG3();

    void Command3_Click();  // "&Imprimir"
};
