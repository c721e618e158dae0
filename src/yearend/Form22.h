#pragma once
// "Norvalta [Ejercicio]": the open company's fiscal years: a new year, the
// year to work in, closing the open year, reopening it, deleting a year.

#include "shell/Vinculo.h"

#include <QWidget>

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

class Form22 : public QWidget {
    Q_OBJECT
public:
    explicit Form22(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QRadioButton* Option1 = nullptr;  // "Nuevo ejercicio"
    QLabel* Label1 = nullptr;
    inputs::TextBox* Text1 = nullptr; // the year to create
    QRadioButton* Option2 = nullptr;  // "Seleccionar ejercicio"
    QLabel* Label2 = nullptr;
    QComboBox* Combo1 = nullptr;      // the year to go to
    QRadioButton* Option3 = nullptr;  // "Cerrar ejercicio"
    QLabel* Label4 = nullptr;
    QRadioButton* Option5 = nullptr;  // "Abrir ejercicio"
    QLabel* Label5 = nullptr;
    QRadioButton* Option4 = nullptr;  // "Eliminar ejercicio"
    QLabel* Label3 = nullptr;
    QComboBox* Combo2 = nullptr;      // the year to delete
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command3 = nullptr;  // "Ay&uda"
    QPushButton* Command2 = nullptr;  // "&Cancelar"

    // Creates the year typed; false after a refusal it has shown.
    bool CrearEjercicio(const QString& NAnio);

    void Option1_Click();
    void Option2_Click();
    void Option3_Click();
    void Option4_Click();
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // False when the window is to stay open.
    bool Seleccionar();
    bool Eliminar();
    bool Reabrir();
    // The years and the options as the company and year open have them;
    // the year typed stays, a year chosen where that company has it.
    void Llenar();
    void Rehacer();
    vinculo::Recuento recontar();
    bool alDia();
    int anioLleno_ = 0;  // the open year when the lists were filled
    // A closing or its undoing changes which options stand.
    vinculo::Vinculo vinculo_{vinculo::Alcance::Ejercicio, vinculo::Cifras};
};
