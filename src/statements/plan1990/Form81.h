#pragma once
// The balance sheet of the 1990 model (years up to 2007): the assets and the
// liabilities of the open year beside the previous year, every line with
// its subaccounts, the figures before closing.

#include "statements/plan1990/Ventana1990.h"

class Form81 : public plan1990::Ventana1990 {
    Q_OBJECT
public:
    explicit Form81(QWidget* parent = nullptr);

    // The load: the asset side, the liability side, then column 5 emptied in
    // every row when there is no previous year.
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

    void Command3_Click();  // "&Imprimir"

protected:
    void closeEvent(QCloseEvent* e) override;
};
