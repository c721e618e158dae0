#pragma once
// "Norvalta [Libro de Facturas recibidas]": the received invoices of a period
// and sector marked for the VAT books, numbered, with a total row per VAT
// rate.

#include "tax/Libro.h"

class Form51 : public tax::Libro {
    Q_OBJECT
public:
    explicit Form51(QWidget* parent = nullptr);

    void Llenar() override { LlenarFRec(); }
    void LlenarFRec();

protected:
    void Columnas() override;
    void Dibuja(const books::FilasRejilla& f, const tax::OpcionesLibro& o, printer::PageSurface& p) override;
};
