#pragma once
// The printed register: landscape pages headed "Inventario de Bienes de
// inversión", one line per grid row in the grid's order, the page number at
// the foot. No totals.

#include "platform/printer.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>

namespace assets {

// A grid row's cells 0..13 as the register holds them (5, the supplier, is
// not printed).
using FilaInvImpresa = std::array<QString, 14>;

struct OpcionesInv {
    QString fuente = QStringLiteral("Arial Narrow");
    int tamano = 9;
    double margen = 0;  // twips; 0 prints at 600
    QDate fecha;        // working date
};

// The left edge and the column unit for a margin in twips.
struct Geometria {
    int x0 = 600;
    int unidad = 47;
};
Geometria GeometriaInventario(double margen);

// One copy: filas rows, fila(i) the row i from 1; ends the document.
void ImprimirInventario(printer::PageSurface& p, const QString& empresa, const OpcionesInv& o, int filas,
                        const std::function<FilaInvImpresa(int)>& fila);

}  // namespace assets
