#pragma once
// "Norvalta [Renumerar Diario]": the whole journal numbered again in date
// order, or one entry moved to a number not in use.

#include "shell/Vinculo.h"

#include <QWidget>

class QPushButton;
class QRadioButton;
class QLabel;
namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}

class Form16 : public QWidget {
    Q_OBJECT
public:
    explicit Form16(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QRadioButton* Option1 = nullptr;  // "Renumerar Diario completo"
    QRadioButton* Option2 = nullptr;  // "Renumerar un asiento"
    QLabel* Label1 = nullptr;         // "Asiento nº"
    QLabel* Label2 = nullptr;         // "pasa a nº"
    inputs::TextBox* Text1 = nullptr;
    inputs::TextBox* Text2 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command3 = nullptr;  // "Ay&uda"
    QPushButton* Command2 = nullptr;  // "&Cancelar"

    void Option1_Click();
    void Option2_Click();
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // False when the window is to stay open (a number to correct).
    bool renumerar();
    // The numbers typed name entries of the year they were typed in: after
    // a switch they go, the choice stays.
    vinculo::Recuento rellenar();
    vinculo::Vinculo vinculo_;
};
