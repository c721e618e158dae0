#pragma once
// "Norvalta [Libro de Ingresos]": the income lines of a period and sector,
// numbered in date order, with the invoice of each entry and the total.

#include "tax/Libro.h"

class Form18 : public tax::Libro {
    Q_OBJECT
public:
    explicit Form18(QWidget* parent = nullptr);

    void Llenar() override { LlenarIng(); }
    void LlenarIng();

protected:
    void Columnas() override;
    void Dibuja(const books::FilasRejilla& f, const tax::OpcionesLibro& o, printer::PageSurface& p) override;
};
