#pragma once
// "Norvalta [Modelo 115]": the period of the withholding on rents; fills and
// shows Form95.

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

class Form96 : public QWidget {
    Q_OBJECT
public:
    explicit Form96(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    inputs::DatePicker *DTP1 = nullptr, *DTP2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;

    void Command1_Click();

private:
    // The year whose period it shows: no rewrite of the journal touches a
    // period.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Nada};
};
