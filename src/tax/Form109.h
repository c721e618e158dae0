#pragma once
// "Norvalta [Modelo 303]": the VAT return as the agency's form, a page of
// boxes that scrolls inside the window. What it computes is in Modelo303.

#include "tax/Modelo303.h"

#include <QDate>
#include <QHash>
#include <QWidget>

namespace elastic {
class Elastic;
}
namespace inputs {
class AmountBox;
class NumberBox;
class TextBox;
}
class QLabel;
class QPushButton;
class QScrollBar;

class Form109 : public QWidget {
    Q_OBJECT
public:
    explicit Form109(QWidget* parent = nullptr);

    int Ejercicio = 0;
    QDate Per1, Per2;

    elastic::Elastic* C1Elastic2 = nullptr;  // the window
    QWidget* Picture1 = nullptr;             // the viewport
    elastic::Elastic* C1Elastic1 = nullptr;  // the page
    QScrollBar* VScroll1 = nullptr;
    QLabel* Label62 = nullptr;
    QPushButton* Command1 = nullptr;  // "&Imprimir Borrador"
    QPushButton* Command5 = nullptr;  // "Imprimir Mod. oficial"
    QPushButton* Command4 = nullptr;  // "Presentación internet"
    QPushButton* Command2 = nullptr;  // "Ay&uda"
    QPushButton* Command3 = nullptr;  // "&Salir"

    inputs::AmountBox* TDBN1[7] = {};
    inputs::AmountBox* TDBN2[6] = {};
    inputs::AmountBox* TDBN3[38] = {};
    inputs::NumberBox* TDBNL2 = nullptr;
    inputs::TextBox* TDBT3 = nullptr;
    inputs::TextBox* TDBT4 = nullptr;
    inputs::TextBox* TDBT5[2] = {};
    inputs::TextBox *TDBText13 = nullptr, *TDBText14 = nullptr, *Text1 = nullptr;
    inputs::TextBox *TDBText1 = nullptr, *TDBText2 = nullptr;
    inputs::TextBox *TDBText5[2] = {}, *TDBText6[2] = {}, *TDBText7[2] = {}, *TDBText8[2] = {};
    inputs::TextBox *TDBText11 = nullptr, *TDBText12 = nullptr;
    inputs::TextBox *TDBText3 = nullptr, *TDBText9 = nullptr, *TDBText4 = nullptr, *TDBText10 = nullptr;

    // The page as values, and back.
    modelo303::Datos303 Leer() const;
    void Poner(const modelo303::Datos303& d);

    void LlenarMod303(const QDate& Fecha1, const QDate& Fecha2);
    void Calculo();
    void ImprimirMod303(const QString& anio);
    // A field by its name ("TDBN3(26)", "TDBT4"); nullptr when none.
    QWidget* Campo(const QString& nombre) const;

    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command5_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void Dimensiona();
    inputs::AmountBox* Importe(const QString& nombre, int left, int top, int width, double min, double max);
    inputs::TextBox* Texto(const QString& nombre, int left, int top, int width, int largo, char regla);
    QHash<QString, QWidget*> campos_;
};
