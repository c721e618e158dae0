/*
 * Fills, sizes and prints the income book on top of the shared Libro window. LlenarIng runs the
 * query through Rellena with the period and sector held by the window, then moves the rows into
 * the grid and their sum into Label7. Dibuja sends grid rows to the printer instead of querying
 * again.
 */
#include "tax/Form18.h"

#include "platform/cents.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/window.h"
#include "tax/Impresos.h"
#include "tax/Libros.h"

#include <QLabel>

Form18::Form18(QWidget* parent)
    : Libro(parent, QStringLiteral("Libro de Ingresos"), false, 1650, QColor(0x80, 0xFF, 0x80), 6, 1) {
    setObjectName(QStringLiteral("Form18"));
    Disena({QStringLiteral("Nº ORDEN"), QStringLiteral("ASIENTO"), QStringLiteral("FECHA"), QStringLiteral("FACTURA"),
            QStringLiteral("CONCEPTO"), QStringLiteral("IMPORTE"), QString()},
           {4, 4, 4, 1, 1, 7, 9},
           {{0, QStringLiteral("#,###")}, {1, QStringLiteral("#,###")}, {2, QStringLiteral("Short Date")},
            {5, QStringLiteral("#,##0.00")}});
    VSF1->setAllowUserResizing(false);  // the columns keep the widths the window gives them
}

void Form18::LlenarIng() {
    tax::LibroLineas l;
    // The lambda stores the result in l; when Rellena returns false, the grid rows and the total
    // are left untouched here.
    if (!Rellena([&](db::Connection& c) { l = tax::LlenarIng(c, {Fecha1, Fecha2, ST}); })) return;
    VSF1->appendRows(l.filas);
    Label7->setText(fmt::standardCents(l.total));
    Columnas();
    window::DoEvents();
}

void Form18::Columnas() {
    // Index 4 is CONCEPTO, listed with share 0; the 5 below is the IMPORTE column.
    Reparte({9, 9, 10, 12, 0, 18, 0}, 4, 70, true);
    ColocaTotales(5);
}

void Form18::Dibuja(const books::FilasRejilla& f, const tax::OpcionesLibro& o, printer::PageSurface& p) {
    tax::ImprimirIngresos(f, o, p);
}
