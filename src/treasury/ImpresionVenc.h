#pragma once
// The printed list of due dates: landscape, a coloured square per row for
// its state, the heading on every page and the page number at the foot.

#include "platform/printer.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <array>
#include <functional>

namespace treasury {

struct FilaVencImpresa {
    QColor color;                   // of the row's "CONTA" cell
    std::array<QString, 13> celda;  // grid columns 0..12 as shown (0 unused)
};

struct OpcionesVenc {
    QString fuente = QStringLiteral("Arial Narrow");
    int tamano = 9;
    double margen = 0;  // twips; 0 prints at 600
    QDate fecha;        // working date
};

// X0 .. X12 for a left margin in twips on a page of that printable width,
// leaving after X12 the room of an issue date that wide (at least 600).
std::array<int, 13> PosicionesVenc(double margen, double ancho, double emision);

// One copy: filas rows, fila(i) the row i from 1; ends the document.
void ImprimirVencimientos(printer::PageSurface& p, const QString& empresa, const OpcionesVenc& o, int filas,
                          const std::function<FilaVencImpresa(int)>& fila);

}  // namespace treasury
