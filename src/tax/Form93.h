#pragma once
// "Norvalta [Modelo 130]": the income-tax instalment as the agency's form.
// What it computes is in Modelo130; the options come from Form94.

#include "tax/Modelo130.h"
#include "tax/VentanaModelo.h"

class Form93 : public VentanaModelo {
    Q_OBJECT
public:
    explicit Form93(QWidget* parent = nullptr);

    int Ejercicio = 0;
    QDate Per1, Per2, PerF;
    QString Sector1 = modelo130::kSinSector, Sector2 = modelo130::kSinSector;
    QString Sector3 = modelo130::kSinSector, Sector4 = modelo130::kSinSector;

    QPushButton* Command4 = nullptr;  // "Imprimir Mod. oficial"

    inputs::AmountBox* TDBN3[23] = {};  // 0-18 boxes 01-19, 22 the amount paid in
    inputs::TextBox *Text1 = nullptr, *Text2 = nullptr, *Text3 = nullptr;

    modelo130::Datos130 Leer() const;
    void Poner(const modelo130::Datos130& d);

    void LlenarMod130(int CC, const QDate& Fecha1, const QDate& Fecha2, const QDate& FechaF);
    void Calculo();
    void ImprimirMod130(const QString& ANO);

    void Command1_Click();
    void Command4_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Avisa(const std::vector<modelo130::Aviso>& avisos);
    bool avisando_ = false;
};
