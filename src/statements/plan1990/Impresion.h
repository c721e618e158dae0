#pragma once
// The printout of the 1990 model's statements: each grid's rows from row 1,
// cell by cell as the grid holds them, under a full page heading, the page
// number at each page's foot; the second grid from a new page, the numbering
// running on. Straight on the current printer, without a printer dialog.

#include "statements/sme2007/Impresion.h"

#include <QString>

class DataGrid;
class QWidget;
namespace printer {
class PageSurface;
}

namespace plan1990 {

// What the heading says: the title and the word over the names of each side.
struct Estado1990 {
    QString titulo;
    QString lado1;
    QString lado2;
    // Page numbers in the size and weight of the last row printed (the
    // profit and loss account), else regular.
    bool numeroComoFila = false;
    // A side whose last row has just ended a page still closes with its
    // number, on the new page by itself (the profit and loss account); else
    // that page is left out and the next side begins there.
    bool numeroEnPaginaPropia = false;
};

// Both grids, the second from a new page; one copy, ended on the surface.
void ImprimirEstado(printer::PageSurface& p, const DataGrid& g1, const DataGrid& g2, const Estado1990& e,
                    const sme2007::DatosImpresion& d);

// The print command of a 1990 statement window: Form83 under that code
// writes the window's options, then one document on the current printer, the
// window showing the hourglass meanwhile. A failure abandons the document
// and is reported as "Error: " in an information box.
void Imprimir(QWidget* ventana, OpcionesAnuales& opciones, const QString& origen, const DataGrid& g1,
              const DataGrid& g2, const Estado1990& e);

}  // namespace plan1990
