#pragma once
// "Norvalta [Libro de Facturas expedidas]": the issued invoices of a period
// and sector marked for the VAT books, with a total row per VAT rate and per
// surcharge rate.

#include "tax/Libro.h"

class Form26 : public tax::Libro {
    Q_OBJECT
public:
    explicit Form26(QWidget* parent = nullptr);

    void Llenar() override { LlenarFExp(); }
    void LlenarFExp();

protected:
    void Columnas() override;
    void Dibuja(const books::FilasRejilla& f, const tax::OpcionesLibro& o, printer::PageSurface& p) override;
};
