#pragma once
// "Norvalta [Caja del Día]": the transfer of the cash book's lines (all,
// the ticked ones or a date range) to the journal.

#include "shell/Vinculo.h"

#include <QWidget>

class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
}

class Form68 : public QWidget {
    Q_OBJECT
public:
    explicit Form68(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr;
    inputs::DatePicker *DTP1 = nullptr, *DTP2 = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr;

    void Command1_Click();  // "&Aceptar"

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The cash book's year: its lines hold no entry number, and the entries
    // the transfer writes take theirs as they are written.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::NumerosDeSubcuenta};
};
