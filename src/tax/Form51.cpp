/*
 * Fills, sizes and prints the book of received invoices on top of the shared Libro window.
 * LlenarFRec queries the period and sector, appends the rows and colours the totals. VerAsiento
 * and VerNIF reach both the query and Columnas, so a change to either needs a refill to keep rows
 * and widths in step.
 */
#include "tax/Form51.h"

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/window.h"
#include "tax/Impresos.h"
#include "tax/Libros.h"

namespace {

// The total rows' dark blue.
const QColor kAzul(0, 0, 192);

}  // namespace

Form51::Form51(QWidget* parent)
    : Libro(parent, QStringLiteral("Libro de Facturas recibidas"), true, 1630, QColor(0xFF, 0x80, 0), 9, 0) {
    setObjectName(QStringLiteral("Form51"));
    Disena({QStringLiteral("Nº ORDEN"), QStringLiteral("ASIENTO"), QStringLiteral("FECHA"),
            QStringLiteral("Nº FACTURA"), QStringLiteral("N.I.F."), QStringLiteral("EXPEDIDOR"),
            QStringLiteral("B.I. IVA"), QStringLiteral("TIPO"), QStringLiteral("CUOTA"), QString()},
           {4, 4, 4, 1, 1, 1, 7, 4, 7, 9},
           {{0, QStringLiteral("#,###")}, {1, QStringLiteral("#,###")}, {2, QStringLiteral("Short Date")},
            {6, QStringLiteral("#,##0.00")}, {8, QStringLiteral("#,##0.00")}});
}

void Form51::LlenarFRec() {
    ComprobarIVA();
    tax::LibroFacturas l;
    if (!Rellena([&](db::Connection& c) { l = tax::LlenarFRec(c, {Fecha1, Fecha2, ST}, VerAsiento, VerNIF); })) return;
    // Taken before the append, because totales counts from the first new row: with base 1,
    // position 5 is grid row 6.
    const int base = VSF1->Rows();
    VSF1->appendRows(l.filas);
    for (int i : l.totales) VSF1->setCell(DataGrid::flexcpForeColor, base + i, 0, kAzul, base + i, 8);
    Columnas();
    window::DoEvents();
}

void Form51::Columnas() {
    const double a = VerAsiento ? 1 : 0, n = VerNIF ? 1 : 0;
    // Each optional column that is shown takes one point from the other non-zero shares. With both
    // shown they are 7, 7, 9, 10, 9, 0, 12, 6, 10, 0; with neither, 9, 0, 11, 12, 0, 0, 14, 8, 12,
    // 0.
    Reparte({9 - a - n, a * (8 - n), 11 - a - n, 12 - a - n, n * (10 - a), 0, 14 - a - n, 8 - a - n, 12 - a - n, 0}, 5,
            70, false);
}

void Form51::Dibuja(const books::FilasRejilla& f, const tax::OpcionesLibro& o, printer::PageSurface& p) {
    tax::ImprimirRecibidas(f, o, p);
}
