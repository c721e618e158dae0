#pragma once
// "Norvalta [Libro de Gastos]": the expense lines of a period and sector,
// numbered in entry order, with the supplier of each entry and the total.

#include "tax/Libro.h"

class Form34 : public tax::Libro {
    Q_OBJECT
public:
    explicit Form34(QWidget* parent = nullptr);

    void Llenar() override { LlenarGastos(); }
    void LlenarGastos();

protected:
    void Columnas() override;
    void Dibuja(const books::FilasRejilla& f, const tax::OpcionesLibro& o, printer::PageSurface& p) override;
};
