#pragma once
// The period of a budget against actual: the budget's whole fiscal year or a
// run of whole months inside it.

#include <QDate>
#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;
class QRadioButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
}

class Form50 : public QDialog {
    Q_OBJECT
public:
    explicit Form50(QWidget* parent = nullptr);

    QString Nom;  // the budget file's full path
    QString AñoP; // the budget's year, record 1 as stored

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label4 = nullptr;  // the budget's name
    QLabel* Label1 = nullptr;  // the instruction
    QRadioButton* Option1 = nullptr;  // "Año completo"
    QRadioButton* Option2 = nullptr;  // "Entre"
    inputs::DatePicker* DTP1 = nullptr;
    inputs::DatePicker* DTP2 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "&Cancelar"
    QTimer Timer1{this};

    void Timer1_Timer();
    void Llenar();
    void Option1_Click();
    void Option2_Click();
    // The picker checks of a click or a loss of focus.
    void DTP1_Comprobar();
    void DTP2_Comprobar();
    void Command1_Click();

    QDate Inicio() const { return inicio_; }
    QDate Fin() const { return fin_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QDate inicio_, fin_;  // the budget year's first and last day once read
};
