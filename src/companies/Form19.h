#pragma once
// Deleting a whole company other than the open one.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form19 : public QDialog {
    Q_OBJECT
public:
    explicit Form19(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // title band
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;  // company names
    QComboBox* Combo2 = nullptr;  // hidden: their numbers, at the same positions
    QLabel* Label2 = nullptr;     // folder of the chosen company
    QPushButton* Command1 = nullptr;  // "&Eliminar"
    QPushButton* Command2 = nullptr;  // "Ay&uda"
    QPushButton* Command3 = nullptr;  // "&Cancelar"

    void Combo1_Click();
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
};
