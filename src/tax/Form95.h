#pragma once
// "Norvalta [Modelo 115]": the withholding on rents as the agency's form.
// What it computes is in Modelo115; the period comes from Form96.

#include "tax/Modelo115.h"
#include "tax/VentanaModelo.h"

class Form95 : public VentanaModelo {
    Q_OBJECT
public:
    explicit Form95(QWidget* parent = nullptr);

    int Ejercicio = 0;
    QDate Per1, Per2;

    QPushButton* Command4 = nullptr;  // "Imprimir Mod. oficial"

    inputs::AmountBox* TDBN3[23] = {};  // 1-4 boxes 2-5, 22 the amount paid in
    inputs::TextBox *TDBT1 = nullptr, *TDBT2 = nullptr, *TDBNL1 = nullptr;  // delegation, administration, its code
    inputs::TextBox* Domicilio[12] = {};  // TDBT5(2) to TDBT5(11)
    inputs::TextBox *TDBText11 = nullptr, *Text2 = nullptr;

    modelo115::Datos115 Leer() const;

    void LlenarMod115(const QDate& Fecha1, const QDate& Fecha2);
    void Calculo();
    void ImprimirMod115(const QString& ANO);

    void Command1_Click();
    void Command4_Click();
};
