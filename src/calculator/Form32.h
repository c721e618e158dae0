#pragma once
// The financial calculator: a keypad with financial keys, without caption,
// moved by its display; Ctrl+Enter hands the display text back to the field
// that opened it.

#include "calculator/Calculo.h"

#include <QDialog>
#include <QTimer>
#include <array>

class QLabel;
class QPushButton;
class QFrame;
namespace elastic {
class Elastic;
}

class Form32 : public QDialog {
    Q_OBJECT
public:
    explicit Form32(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;  // the display
    QLabel* Label2 = nullptr;  // "E", "P" or the number of decimals
    QLabel* Label3 = nullptr;  // "Fin" or "Pri"
    std::array<QLabel*, 1> Label4{};
    QFrame* Picture1 = nullptr;  // takes every key
    QTimer Timer1;               // 3 s: "Dec" and the pop-up buttons
    std::array<QPushButton*, 10> Command1{};
    QPushButton* Command2 = nullptr;  // pesetas to euros
    QPushButton* Command3 = nullptr;  // "Pta"
    QPushButton* Command4 = nullptr;  // "Fin": closes
    QPushButton* Command5 = nullptr;  // "CE"
    QPushButton* Command6 = nullptr;  // "C"
    std::array<QPushButton*, 15> Command7{};  // function keys; 8 and 9 do not exist
    QPushButton* Command8 = nullptr;   // "%"
    QPushButton* Command9 = nullptr;   // "+/-"
    std::array<QPushButton*, 4> Command10{};  // + - x :
    QPushButton* Command11 = nullptr;  // "."
    QPushButton* Command12 = nullptr;  // "INTRO"
    QPushButton* Command13 = nullptr;  // "Dec"
    QPushButton* Command14 = nullptr;  // "¿Para qué sirve?"
    QPushButton* Command15 = nullptr;  // "Copiar"
    QPushButton* Command16 = nullptr;  // "Pegar"
    QPushButton* Command17 = nullptr;  // "n"
    QPushButton* Command18 = nullptr;  // "i"

    calculadora::Teclado T;
    QString Origen;  // the code of the field that opened it; "" when none
    bool Muevo = false;
    QPoint PosX;     // where the display was pressed, for dragging

    QString FormCal(double v) const { return T.Formato(v); }
    // The opener's text for the display and the field's value.
    void PonerDisplay(const QString& texto, double valor);
    // Ctrl+Enter: the display text to the field of Origen.
    void Devolver();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void tecla(QKeyEvent* e);
    void tras();  // shows the state and gives the keys back to Picture1
    void ayuda(QPushButton* boton, int contexto, bool siempreIzquierda);
    void copiarPegar(const QPoint& en);
    void mover(QWidget* w, const QPoint& a);
    void guardarFormato(const QString& v);
    int ayudaContexto_ = 0;
};
