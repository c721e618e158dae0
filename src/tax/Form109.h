#pragma once
// "Norvalta [Modelo 303]": the VAT return as the agency's form, a page of
// boxes that scrolls inside the window. What it computes is in Modelo303.

#include "tax/Modelo303.h"
#include "tax/VentanaModelo.h"

#include <QDate>

class Form109 : public VentanaModelo {
    Q_OBJECT
public:
    explicit Form109(QWidget* parent = nullptr);

    int Ejercicio = 0;
    QDate Per1, Per2;

    QPushButton* Command5 = nullptr;  // "Imprimir Mod. oficial"
    QPushButton* Command4 = nullptr;  // "Presentación internet"

    inputs::AmountBox* TDBN1[7] = {};
    inputs::AmountBox* TDBN2[6] = {};
    inputs::AmountBox* TDBN3[38] = {};
    inputs::TextBox *TDBText13 = nullptr, *TDBText14 = nullptr, *Text1 = nullptr;
    inputs::TextBox *TDBText11 = nullptr, *TDBText12 = nullptr;

    // The page as values, and back.
    modelo303::Datos303 Leer() const;
    void Poner(const modelo303::Datos303& d);

    void LlenarMod303(const QDate& Fecha1, const QDate& Fecha2);
    void Calculo();
    void ImprimirMod303(const QString& anio);
    void Command1_Click();
    void Command4_Click();
    void Command5_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};
