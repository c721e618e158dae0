#pragma once
// The printout of the daily cash book's list: landscape, its heading on
// every page, the lines in the grid's order, no totals. Each row is the
// grid's current one while it prints (column 0): the cell ends on the last.

#include "shell/OpcionesImpresion.h"

#include <QString>

class DataGrid;
namespace printer {
class PageSurface;
}

void ImprimirCaja(printer::PageSurface& p, DataGrid& g, const impresion::Opciones& o, const QString& empresa);
