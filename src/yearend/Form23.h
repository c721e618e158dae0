#pragma once
// "Cerrar ejercicio": closes the open year, with or without carrying its
// balances into an existing year or one created for it.

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}

class Form23 : public QDialog {
    Q_OBJECT
public:
    explicit Form23(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QRadioButton* Option3 = nullptr;  // "Cerrar ejercicio y traspasar los saldos al siguiente"
    QRadioButton* Option4 = nullptr;  // "Cerrar ejercicio sin traspasar los saldos"
    QRadioButton* Option1 = nullptr;  // "Ya existe el ejercicio siguiente"
    QRadioButton* Option2 = nullptr;  // "Debe crearse uno nuevo"
    QLabel* Label2 = nullptr;         // "Selecciónelo"
    QComboBox* Combo1 = nullptr;      // the company's years
    QLabel* Label3 = nullptr;         // over the opening entry's number
    inputs::TextBox* Text1 = nullptr; // number of the opening entry
    QLabel* Label4 = nullptr;         // "Indique el ejercicio que se va a crear"
    inputs::TextBox* Text2 = nullptr; // the year to create
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "&Cancelar"
    QPushButton* Command3 = nullptr;  // "Ay&uda"

    // What the closing carries over, as Aceptar leaves it.
    int EjercicioDestino = 0;
    int AsientoApertura = 0;  // 0: none given

    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QButtonGroup* exterior_ = nullptr;
    QButtonGroup* interior_ = nullptr;
};
