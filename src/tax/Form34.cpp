/*
 * Fills, sizes and prints the expense book on top of the shared Libro window. LlenarGastos queries
 * the period and sector through Rellena, appends the rows and puts their total in Label7. Dibuja
 * prints from the rows it is handed, without a new query.
 */
#include "tax/Form34.h"

#include "platform/cents.h"
#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/window.h"
#include "tax/Impresos.h"
#include "tax/Libros.h"

#include <QLabel>

Form34::Form34(QWidget* parent)
    : Libro(parent, QStringLiteral("Libro de Gastos"), false, 1640, QColor(0x80, 0xFF, 0x80), 6, 1) {
    setObjectName(QStringLiteral("Form34"));
    Disena({QStringLiteral("Nº ORDEN"), QStringLiteral("ASIENTO"), QStringLiteral("FECHA"), QStringLiteral("EXPEDIDOR"),
            QStringLiteral("CONCEPTO"), QStringLiteral("IMPORTE"), QString()},
           {4, 4, 4, 1, 1, 7, 9},
           {{0, QStringLiteral("#,###")}, {1, QStringLiteral("#,###")}, {2, QStringLiteral("Short Date")},
            {5, QStringLiteral("#,##0.00")}});
}

void Form34::LlenarGastos() {
    tax::LibroLineas l;
    // A false result leaves before the append, so neither rows nor total change here.
    if (!Rellena([&](db::Connection& c) { l = tax::LlenarGastos(c, {Fecha1, Fecha2, ST}); })) return;
    VSF1->appendRows(l.filas);
    Label7->setText(fmt::standardCents(l.total) + u' ');
    Columnas();
    window::DoEvents();
}

void Form34::Columnas() {
    // EXPEDIDOR takes the largest share, 25; CONCEPTO, index 4, is listed with 0.
    Reparte({8, 8, 9, 25, 0, 15, 0}, 4, 70, true);
    ColocaTotales(5);
}

void Form34::Dibuja(const books::FilasRejilla& f, const tax::OpcionesLibro& o, printer::PageSurface& p) {
    tax::ImprimirGastos(f, o, p);
}
