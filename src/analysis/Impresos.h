#pragma once
// The printouts of the analyses, without windows: each draws one copy of
// what its window's grid shows on the page surface it is given, at fixed
// positions in the list-printing font.

#include "books/Impresos.h"

#include <QString>
#include <QStringList>
#include <array>

namespace analysis {

// What every analysis printout takes besides the rows.
struct DatosImpreso {
    QString Empresa;  // the open company's name
    QString NFuente = QStringLiteral("Arial");
    int TFuente = 9;
};

// The totals: rows from the grid's second data row (the first group's
// title is not printed); the running sum of each group carried from page to
// page and, with both groups, the result at the foot.
struct DatosTotales : DatosImpreso {
    int Op = 1;
    QString Desde, Hasta;    // the period labels
    QString Label5, Label6;  // the result's caption and amount
};
void ImprimirIyG(const books::FilasRejilla& f, const DatosTotales& d, printer::PageSurface& p);

// The list of one group's lines with its running total and the total.
struct DatosLista : DatosImpreso {
    QString Clase;  // "INGRESOS" or "GASTOS"
    QString Desde, Hasta;
};
void ImprimirMovIyG(const books::FilasRejilla& f, const DatosLista& d, printer::PageSurface& p);

// The monthly report on landscape pages; the month headings in the order
// shown (12 texts).
struct DatosMeses : DatosImpreso {
    QString Anio;
    QStringList Meses;
};
void ImprimirES(const books::FilasRejilla& f, const DatosMeses& d, printer::PageSurface& p);

// The comparison between years: one portrait page of the grid as shown
// (14 rows by 6 columns; negrita[r] when row r prints bold), under the
// title, the company and the subject ("Area: ..." or "Subcuenta: ...").
struct DatosComparacion : DatosImpreso {
    QString Sujeto;
};
void ImprimirComparacion(const std::array<std::array<QString, 6>, 14>& t, const std::array<bool, 14>& negrita,
                         const DatosComparacion& d, printer::PageSurface& p);

}  // namespace analysis
