#pragma once
// The options of the income and expense totals: period, groups and sector,
// handed to the report window Form13.

#include "analysis/Comun.h"

class QRadioButton;

class Form12 : public analysis::OpcionesPeriodo {
    Q_OBJECT
public:
    explicit Form12(QWidget* parent = nullptr);

    QRadioButton* Option1 = nullptr;  // "Ingresos y Gastos"
    QRadioButton* Option2 = nullptr;  // "Sólo Ingresos"
    QRadioButton* Option3 = nullptr;  // "Sólo Gastos"

    void Command1_Click();
};
