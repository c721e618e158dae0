#pragma once
// "Modelo 347": the period and the amount limit of the return; gathers the
// declared parties into Form97 and shows it.

#include "shell/Vinculo.h"

#include <QWidget>

namespace elastic {
class Elastic;
}
namespace inputs {
class AmountBox;
class DatePicker;
}
class QLabel;
class QPushButton;

class Form98 : public QWidget {
    Q_OBJECT
public:
    explicit Form98(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;  // "Seleccione Periodo:"
    QLabel* Label2 = nullptr;  // "a"
    QLabel* Label3 = nullptr;  // "Limite de operaciones:"
    inputs::DatePicker* DTP1 = nullptr;
    inputs::DatePicker* DTP2 = nullptr;
    inputs::AmountBox* TDBN1 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "Ay&uda"

    void Command1_Click();
    void Command2_Click();

private:
    // The year whose period it shows: no rewrite of the journal touches a
    // period.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Nada};
};
