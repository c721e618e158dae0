#pragma once
// Print options of the four annual statements: working date, font, size,
// left margin and whether to print year N-1. The statement names itself in
// Origen, shows the dialog modal and then reads the options the dialog wrote
// into it.

#include <QDate>
#include <QDialog>
#include <QString>
#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}
namespace inputs {
class DatePicker;
class TextBox;
}

// The public print variables of a statement window.
struct OpcionesAnuales {
    bool ImpAnt = true;     // print the year N-1 column
    QString NFuente;        // font name
    int TFuente = 9;        // font size
    double MargenIz = 0;    // left margin in twips; 0 = the statement's own
    QDate FTrabajo;         // working date
    bool Cancelo = false;   // the dialog closed without "&Aceptar"
};

class Form83 : public QDialog {
    Q_OBJECT
public:
    explicit Form83(QWidget* parent = nullptr);

    // The calling statement: "Balance2008", "PyG2008", "Balance", or any
    // other code (the 1990 profit and loss account passes "PyG"). Set before
    // the dialog loads.
    static inline QString Origen;
    // Where each code's window keeps its options; "" stands for every code
    // not listed. A window registers itself once it exists; the options of a
    // code without a window are not written.
    static inline std::map<QString, std::function<OpcionesAnuales*()>> Destinos;

    elastic::Elastic* C1Elastic1 = nullptr;
    elastic::Elastic* C1Elastic2 = nullptr;  // "Opciones de impresión"
    QCheckBox* Check1 = nullptr;             // "Imprimir Año N-1"
    QLabel* Label7 = nullptr;
    inputs::DatePicker* DTP1 = nullptr;      // working date
    QLabel* Label3 = nullptr;
    QComboBox* Combo2 = nullptr;             // fonts
    QLabel* Label1 = nullptr;
    QComboBox* Combo1 = nullptr;             // sizes
    QLabel* Label4 = nullptr;
    inputs::TextBox* Text1 = nullptr;        // margin in millimetres
    QPushButton* Command1 = nullptr;         // "&Aceptar"
    QPushButton* Command2 = nullptr;         // "&Cancelar"

    void Command1_Click();
    // The margin box's key rule: Enter moves to "&Aceptar"; only the
    // characters whose code is written within "48,...,57" pass.
    void Text1_KeyPress(int& KeyAscii);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    OpcionesAnuales* destino() const;
    bool sinAceptar_ = true;
    int ayuda_ = 0;
};
