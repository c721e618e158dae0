#pragma once
// The journal options: a range of entry numbers or of dates of the open
// year, handed to the journal window.

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
class TextBox;
}  // namespace inputs

class Form6 : public QDialog {
    Q_OBJECT
public:
    explicit Form6(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;  // "Seleccionar"
    QRadioButton* Option1 = nullptr;  // "Asientos"
    QLabel* Label3[2] = {};           // "desde"
    inputs::TextBox* Text1[1] = {};   // first entry
    QLabel* Label4[2] = {};           // "hasta"
    inputs::TextBox* Text2[1] = {};   // last entry
    QRadioButton* Option2 = nullptr;  // "Fechas"
    inputs::DatePicker* DTP1 = nullptr;
    inputs::DatePicker* DTP2 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "&Cancelar"

    void Option1_Click();
    void Option2_Click();
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int ultimo_ = 0;
};
