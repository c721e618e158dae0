#pragma once
// The options of the general ledger: a range of 3-digit accounts and a
// period of the open year, handed to the ledger window.

#include "shell/Vinculo.h"

#include <QDialog>

class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
class TextBox;
}  // namespace inputs

class Form53 : public QDialog {
    Q_OBJECT
public:
    explicit Form53(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;  // "Cuentas"
    QLabel* Label5 = nullptr;
    inputs::TextBox* Text1 = nullptr;  // first account
    QLabel* Label7 = nullptr;
    inputs::TextBox* Text2 = nullptr;  // last account
    QLabel* Label2 = nullptr;          // "Fechas"
    QLabel* Label3 = nullptr;
    inputs::DatePicker* DTP1 = nullptr;
    QLabel* Label4 = nullptr;
    inputs::DatePicker* DTP2 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command3 = nullptr;  // "Ay&uda"
    QPushButton* Command2 = nullptr;  // "&Cancelar"

    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The pickers bounded to the open year: a period chosen within it stays,
    // any other becomes the whole year.
    void Cargar();
    // Cargar, saying what became of each field.
    vinculo::Recuento rellenar();
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Nada};  // dates and typed ranges only
};
