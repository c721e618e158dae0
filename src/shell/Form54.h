#pragma once
// The configuration dialog: window and printing fonts, the program's
// printer, how subaccounts are grouped when picked, and where the databases
// lie. Every choice is saved at once.

#include <QDialog>
#include <QTimer>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
namespace elastic {
class Elastic;
}

class Form54 : public QDialog {
    Q_OBJECT
public:
    explicit Form54(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QTabWidget* C1Tab1 = nullptr;  // "&Contabilizar", "&Ventanas", "Imprimir"
    // "&Contabilizar"
    QGroupBox* Frame1 = nullptr;      // "Base de Datos"
    QRadioButton* Option1 = nullptr;  // "En este ordenador" (shows the state only)
    QRadioButton* Option2 = nullptr;  // "En otro ordenador de la red"
    QLabel* Label13 = nullptr;        // the data folder when it is another computer's
    QPushButton* Command1 = nullptr;  // "Modificar"
    QGroupBox* Frame2 = nullptr;      // "Area al utilizar las Subcuentas"
    QRadioButton* Option3 = nullptr;  // areas of the pictures
    QRadioButton* Option4 = nullptr;  // groups of the chart
    // "&Ventanas"
    QComboBox* Combo1 = nullptr;      // window font
    QPushButton* Command4 = nullptr;  // "Utilizar la Predeterminada"
    QComboBox* Combo2 = nullptr;      // window font size
    QPushButton* Command5 = nullptr;  // "Utilizar el Predeterminado"
    QLabel* Label10 = nullptr;        // sample
    // "Imprimir"
    QComboBox* Combo4 = nullptr;      // printing font
    QComboBox* Combo5 = nullptr;      // printing size
    QPushButton* Command6 = nullptr;  // "Predeterminada normal"
    QPushButton* Command7 = nullptr;  // "Predeterminada comprimida"
    QComboBox* Combo3 = nullptr;      // printer
    QPushButton* Command3 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "Ay&uda"
    QTimer Timer1;                    // 500 ms after handing over to the chooser: unloads this dialog

    // -1 once the data-location dialog has been opened from here.
    int CambioDatos = 0;

    void Combo1_Click();
    void Combo2_Click();
    void Combo3_Click();
    void Combo4_Click();
    void Combo5_Click();
    void Option3_Click();
    void Option4_Click();
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Form_Load();
    void MuestraUbicacion();
};
