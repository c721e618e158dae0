#pragma once
// The data-location dialog: this computer keeps the databases, or they are
// in the program folder of another computer of the network. Writes NLoc.dat
// and the data root.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}

class Form102 : public QDialog {
    Q_OBJECT
public:
    explicit Form102(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* Option1 = nullptr;  // "Como Servidor o principal"
    QLabel* Label2 = nullptr;
    QRadioButton* Option2 = nullptr;  // "Como Cliente o secundario"
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Text1 = nullptr;       // the server's program folder
    QPushButton* Command1 = nullptr;  // "..."
    QPushButton* Command2 = nullptr;  // "&Aceptar"
    QPushButton* Command3 = nullptr;  // "Ay&uda"
    QPushButton* Command4 = nullptr;  // "&Cancelar"

    void Command1_Click();
    void Command2_Click();
    void Command4_Click();

protected:
    void showEvent(QShowEvent* e) override;
};
