#pragma once
// "Norvalta [Eliminar]": the number of one entry, or a range, to delete.
// Leaves its answer in AsientoSeleccionado and AsientoHasta; both are 0
// unless "&Aceptar" passed (cancel and the close box included).

#include <QDialog>
#include <QString>

class QPushButton;
class QRadioButton;
class QLabel;
namespace elastic {
class Elastic;
}
namespace inputs {
class TextBox;
}

// What "&Aceptar" makes of the fields: a message and the field to correct
// (1 to 3), or the numbers chosen (hasta 0 for one entry).
struct EleccionForm45 {
    QString mensaje;
    int foco = 0;
    int desde = 0;
    int hasta = 0;
};
EleccionForm45 ComprobarForm45(bool varios, const QString& t1, const QString& t2, const QString& t3);

class Form45 : public QDialog {
    Q_OBJECT
public:
    explicit Form45(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // the title band
    QRadioButton* Option1 = nullptr;         // "Un Asiento"
    QRadioButton* Option2 = nullptr;         // "Varios Asientos"
    QLabel* Label1 = nullptr;                // "Número"
    QLabel* Label2 = nullptr;                // "Desde Nº"
    QLabel* Label3 = nullptr;                // "hasta Nº"
    inputs::TextBox* Text1 = nullptr;
    inputs::TextBox* Text2 = nullptr;
    inputs::TextBox* Text3 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command2 = nullptr;  // "Ay&uda"
    QPushButton* Command3 = nullptr;  // "&Cancelar"

    void Option1_Click();
    void Option2_Click();
    void Command1_Click();
    void Command3_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
};
