#pragma once
// "Norvalta [Reorganización de Datos]": checks and repairs the open year:
// unbalanced entries reported, the balances table rebuilt from the journal,
// VAT records without a line deleted and lines without their record named.
// ComprobarIVA is public: the invoice books run it on a Form20 they load
// without showing.

#include "shell/Vinculo.h"

#include <QWidget>

class QLabel;
class QPushButton;
namespace elastic {
class Elastic;
}

class Form20 : public QWidget {
    Q_OBJECT
public:
    explicit Form20(QWidget* parent = nullptr);

    elastic::Elastic* C1Elastic1 = nullptr;
    QLabel* Label1 = nullptr;    // what the process does
    QLabel* Label2 = nullptr;    // the running phase
    QWidget* Picture1 = nullptr; // the progress bar's frame ...
    QWidget* Shape1 = nullptr;   // ... and its filled part
    QPushButton* Command1 = nullptr;  // "&Aceptar"
    QPushButton* Command3 = nullptr;  // "&Ay&uda"
    QPushButton* Command2 = nullptr;  // "&Salir"

    void Command1_Click();  // the complete run
    void ComprobarIVA();    // the VAT records alone

    // The bar's filled share, 0 to 1.
    double Barra() const { return barra_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ponerBarra(double f);
    void fase(const QString& nombre);
    // The progress of a phase: the bar, and window events now and then.
    void avance(double f);
    void comprobarIVA();
    // The bar of a run made in another year or company starts again.
    vinculo::Recuento rellenar();
    double barra_ = 0;
    qint64 ultimoPaso_ = -1;
    // Opened for one year: a run after a switch checks what the user was
    // not told is open.
    vinculo::Vinculo vinculo_;
};
