/*
 * Fills, sizes and prints the book of issued invoices on top of the shared Libro window.
 * LlenarFExp queries the period and sector, appends the rows and colours the total rows;
 * VerAsiento and VerNIF affect both that query and the column shares. Those two flags must
 * therefore be set before a fill.
 */
#include "tax/Form26.h"

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/window.h"
#include "tax/Impresos.h"
#include "tax/Libros.h"

namespace {

// The total rows' dark blue.
const QColor kAzul(0, 0, 192);

}  // namespace

Form26::Form26(QWidget* parent)
    : Libro(parent, QStringLiteral("Libro de Facturas expedidas"), true, 1620, QColor(0, 0xFF, 0), 9, 1) {
    setObjectName(QStringLiteral("Form26"));
    Disena({QStringLiteral("ASIENTO"), QStringLiteral("FECHA"), QStringLiteral("FACTURA"), QStringLiteral("N.I.F."),
            QStringLiteral("DESTINATARIO"), QStringLiteral("B.I. IVA"), QStringLiteral("B.I. RECARGO"),
            QStringLiteral("TIPO"), QStringLiteral("CUOTA"), QString()},
           {4, 4, 1, 1, 1, 7, 7, 4, 7, 9},
           {{0, QStringLiteral("#,###")}, {1, QStringLiteral("Short Date")}, {5, QStringLiteral("#,##0.00")},
            {6, QStringLiteral("#,##0.00")}, {8, QStringLiteral("#,##0.00")}});
}

void Form26::LlenarFExp() {
    ComprobarIVA();
    tax::LibroFacturas l;
    if (!Rellena([&](db::Connection& c) { l = tax::LlenarFExp(c, {Fecha1, Fecha2, ST}, VerAsiento, VerNIF); })) return;
    const int base = VSF1->Rows();
    VSF1->appendRows(l.filas);
    // The totales are positions within the new rows, so the row count from before the append
    // shifts them: with base 1, position 12 is grid row 13.
    for (int i : l.totales) VSF1->setCell(DataGrid::flexcpForeColor, base + i, 0, kAzul, base + i, 8);
    Columnas();
    window::DoEvents();
}

void Form26::Columnas() {
    const double a = VerAsiento ? 1 : 0, n = VerNIF ? 1 : 0;
    // A hidden column gets share 0 and others grow. With both shown the shares are 7, 9, 10, 9, 0,
    // 12, 12, 6, 10, 0; with neither, 0, 11, 12, 0, 0, 14, 14, 8, 12, 0.
    Reparte({a * (8 - n), 11 - a - n, 12 - a - n, n * (10 - a), 0, 14 - a - n, 14 - a - n, 8 - a - n, 12 - a - n, 0}, 4,
            60, false);
}

void Form26::Dibuja(const books::FilasRejilla& f, const tax::OpcionesLibro& o, printer::PageSurface& p) {
    tax::ImprimirExpedidas(f, o, p);
}
