#pragma once
// The options of the chart of the last years: how many years, and an area
// or one subaccount.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}
namespace analysis {
class Selector;
}

class Form2 : public QDialog {
    Q_OBJECT
public:
    explicit Form2(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;         // "Seleccione número de años a comparar"
    QComboBox* Combo4 = nullptr;      // "2".."5"
    QRadioButton* Option1 = nullptr;  // "Comparar Areas"
    QComboBox* Combo3 = nullptr;      // the seven areas
    QRadioButton* Option2 = nullptr;  // "Comparar Subcuentas"
    QComboBox* Combo5 = nullptr;      // the chooser's areas
    QComboBox* Combo1 = nullptr;      // its subaccounts
    QComboBox* Combo2 = nullptr;      // hidden: the number chosen
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "&Cancelar"
    analysis::Selector* Selector = nullptr;

    void Option1_Click();
    void Option2_Click();
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
};
