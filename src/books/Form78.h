#pragma once
// The period dialog of the trial balance.

#include "shell/Vinculo.h"

#include <QDialog>

class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
}

class Form78 : public QDialog {
    Q_OBJECT
public:
    explicit Form78(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label3 = nullptr;  // "Seleccionar Fecha"
    QLabel* Label1 = nullptr;
    inputs::DatePicker* DTP1 = nullptr;
    QLabel* Label2 = nullptr;
    inputs::DatePicker* DTP2 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "&Cancelar"

    void Command1_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The pickers bounded to the open year, from its first to its last day.
    void Cargar();
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Nada};  // dates and typed ranges only
};
