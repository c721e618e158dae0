#pragma once
// The printout of the balance sheet: the asset grid, then from a new page
// the equity-and-liabilities grid, cell by cell as the grids hold them, with
// a full heading on every page and the page number at its foot.

#include "statements/sme2007/Form83.h"

#include <QDate>
#include <QString>

class DataGrid;
namespace printer {
class PageSurface;
}

namespace sme2007 {

struct DatosImpresion {
    int ejercicio = 0;
    QDate inicio, fin;  // the year's first and last day
    QString empresa;    // the company's name
    OpcionesAnuales opciones;
};

// One copy, ended on the surface. A side without rows prints nothing.
void ImprimirBalance(printer::PageSurface& p, const DataGrid& activo, const DataGrid& pasivo, const DatosImpresion& d);

}  // namespace sme2007
