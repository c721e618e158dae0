#pragma once
// "Modelo 303": the period of the VAT return; fills and shows Form109.

#include "shell/Vinculo.h"

#include <QWidget>

namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
}
class QLabel;
class QPushButton;

class Form92 : public QWidget {
    Q_OBJECT
public:
    explicit Form92(QWidget* parent = nullptr);

    static inline QString Modelo = QStringLiteral("303");  // "300" for a year up to 2008
    static QString ModeloDe(int ejercicio);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;  // "Seleccionar Periodo:"
    QLabel* Label2 = nullptr;  // "a"
    inputs::DatePicker* DTP1 = nullptr;
    inputs::DatePicker* DTP2 = nullptr;
    QPushButton* Command1 = nullptr;

    void Command1_Click();

private:
    // The year whose period it shows: no rewrite of the journal touches a
    // period.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Nada};
};
