#pragma once
// The options of the income and expense list: period, income or expenses,
// sector, handed to the list window Form31.

#include "analysis/Comun.h"

class QRadioButton;

class Form30 : public analysis::OpcionesPeriodo {
    Q_OBJECT
public:
    explicit Form30(QWidget* parent = nullptr);

    QRadioButton* Option1 = nullptr;  // "Ingresos"
    QRadioButton* Option2 = nullptr;  // "Gastos"

    void Command1_Click();
};
