#pragma once
// The printouts of the statements, cell by cell as their grids hold them,
// with a full heading on every page and the page number at its foot; and
// the print and export commands of their windows.

#include "statements/sme2007/Form83.h"

#include <QDate>
#include <QString>
#include <functional>

class DataGrid;
class QWidget;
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

// The open year's and company's data with the options chosen.
DatosImpresion DatosDelEjercicio(const OpcionesAnuales& opciones);

// The balance sheet: the asset grid, then from a new page the
// equity-and-liabilities grid. One copy, ended on the surface. A side
// without rows prints a page with only its number, and so does the page
// after one that a side's last row filled to the bottom.
void ImprimirBalance(printer::PageSurface& p, const DataGrid& activo, const DataGrid& pasivo, const DatosImpresion& d);

// The profit and loss account: the rows below the grid's two heading rows.
// One copy, ended on the surface; a grid without rows prints one page with
// only its number, and a last row that fills its page is followed by one.
void ImprimirPyG(printer::PageSurface& p, const DataGrid& g, const DatosImpresion& d);

// The print command of a statement window: Form83 under that code writes
// the window's options, then the printer dialog, then each copy as a
// document of its own, the window showing the hourglass meanwhile. A
// failure is reported in an information box.
void Imprimir(QWidget* ventana, OpcionesAnuales& opciones, const QString& origen,
              const std::function<void(printer::PageSurface&, const DatosImpresion&)>& dibujar);

}  // namespace sme2007
