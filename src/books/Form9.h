#pragma once
// The options of the subaccount movements: area, subaccount, period and
// sector, handed to the movements window.

#include "shell/Vinculo.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
}

class Form9 : public QDialog {
    Q_OBJECT
public:
    explicit Form9(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;     // "Area" / "Grupo"
    QComboBox* Combo2 = nullptr;  // areas
    QLabel* Label5 = nullptr;
    QComboBox* Combo1 = nullptr;  // subaccount names; each item carries its number
    QLabel* Label3 = nullptr;
    inputs::DatePicker* DTP1 = nullptr;
    QLabel* Label4 = nullptr;
    inputs::DatePicker* DTP2 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* Combo3 = nullptr;  // "" and the sectors
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "&Cancelar"
    QLabel* Label6 = nullptr;         // hidden: number of the chosen subaccount

    void Combo2_Click();
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The pickers bounded to the open year, keeping a period chosen within
    // it (else the whole year), and the sectors and the chosen area's
    // subaccounts of the open year; a sector or subaccount chosen stays
    // chosen where the open year has it.
    void Cargar();
    // Cargar, saying what became of each field.
    vinculo::Recuento rellenar();
    void LlenaSubcuentas();
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::NumerosDeSubcuenta};  // its lists name subaccounts
};
