#pragma once
// The subaccount of the chart by months: chosen by area, then by name.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}
namespace analysis {
class Selector;
}

class Form41 : public QDialog {
    Q_OBJECT
public:
    explicit Form41(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;  // "Seleccione la Subcuenta"
    QLabel* Label2 = nullptr;  // "Area" or "Grupo"
    QComboBox* Combo3 = nullptr;
    QLabel* Label3 = nullptr;  // "Subcuenta"
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;  // hidden: the number chosen
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "&Cancelar"
    analysis::Selector* Selector = nullptr;

    void Command1_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
