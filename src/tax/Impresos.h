#pragma once
// The printouts of the four tax books, without windows: each draws one copy
// on the page surface from the rows its window's grid shows and the answers
// of the print options.

#include "books/Impresos.h"

namespace tax {

struct OpcionesLibro : books::OpcionesImpreso {
    bool Asiento = false;  // the entry-number column
    bool NIF = false;      // the NIF column (invoice books)
    int PagIni = 0;        // added to each page's number
    QString Desde, Hasta;  // the period as the window shows it
    QString Sector;        // "" for every sector
    QString Total;         // the total label (line books)
};

// Rows of 7 cells (Form18): order, entry, date, invoice, concept, amount.
void ImprimirIngresos(const books::FilasRejilla& f, const OpcionesLibro& o, printer::PageSurface& p);
// Rows of 7 cells (Form34): order, entry, date, supplier, concept, amount.
void ImprimirGastos(const books::FilasRejilla& f, const OpcionesLibro& o, printer::PageSurface& p);
// Rows of 10 cells (Form26): entry, date, invoice, NIF, recipient, VAT base,
// surcharge base, rate, quota.
void ImprimirExpedidas(const books::FilasRejilla& f, const OpcionesLibro& o, printer::PageSurface& p);
// Rows of 10 cells (Form51): order, entry, date, invoice, NIF, supplier,
// base, rate, quota.
void ImprimirRecibidas(const books::FilasRejilla& f, const OpcionesLibro& o, printer::PageSurface& p);

}  // namespace tax
