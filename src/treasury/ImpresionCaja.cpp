/*
 * Lays out a grid's rows as a landscape table and sends it to the printer page by page. One table
 * of columns places both headings and cells, in units scaled once from the left margin. Heading
 * and foot are closures that move the page's cursor and change its font, so the row loop reads the
 * position again after them. A flag raised at a page break puts off the next heading until there
 * is a row to go under it.
 */
#include "treasury/ImpresionCaja.h"
#include "shell/Trazos.h"

#include "platform/format.h"
#include "platform/grid.h"
#include "platform/printer.h"
#include "platform/printer_layout.h"
#include "shell/Module1.h"

#include <cmath>

void ImprimirCaja(printer::PageSurface& p, DataGrid& g, const impresion::Opciones& o, const QString& empresa) {
    // Its heading names it, also when it has no rows to print it over.
    const printer::DocumentName nombre(QStringLiteral("Caja del Día"));
    p.setOrientation(printer::Orientation::Landscape);
    p.setFontName(o.NFuente);
    const double L = o.MargenIz == 0 ? 600 : double(o.MargenIz);
    // Width of one unit, whole so that columns start at whole steps. With the default margin of
    // 600: 15600 / 285 = 54.7, so 55.
    const double u = std::round((16800 - L - 600) / 285);
    // Starts and widths are in units; `cortar` marks the texts fitted to their width, the others
    // print as they come.
    struct Col {
        const char* titulo;
        int col, inicio, ancho;
        bool cortar;
    };
    // Each start is the sum of the widths before it and the widths add up to 285, so changing one
    // width moves the later starts and the 285 used for the scale and the last rule.
    const Col cols[] = {{"Fecha", 2, 0, 15, false},
                        {"C/P", 3, 15, 10, false},
                        {"Cuenta de trabajo", 4, 25, 60, true},
                        {"Cta origen/destino", 5, 85, 60, true},
                        {"Importe", 6, 145, 30, false},
                        {"Concepto", 7, 175, 60, true},
                        {"Documento", 8, 235, 25, false},
                        {"Sector", 9, 260, 25, false}};
    const auto x = [&](int unidades) { return L + unidades * u; };
    const double alto = p.ScaleHeight();
    const auto pie = [&] {
        p.setCurrentY(alto - 800);
        p.setCurrentX(L);
        p.setFontBold(false);
        p.setFontSize(o.TFuente);
        p.Print(trazos::TextoPagina(p.Page()));
    };
    const auto cabecera = [&] {
        p.setCurrentY(500);
        p.setCurrentX(L);
        p.setFontBold(true);
        p.setFontSize(o.TFuente + 6);
        p.Print(QStringLiteral("Caja del Día"));
        p.Line(L, p.CurrentY(), x(85), p.CurrentY());
        p.setCurrentY(p.CurrentY() + 100);
        p.setFontBold(false);
        p.setFontSize(o.TFuente + 3);
        p.setCurrentX(L);
        p.Print(empresa);
        p.setCurrentX(L);
        p.Print(QStringLiteral("Fecha: ") + fmt::formatDate(o.FTrabajo, QStringLiteral("Short Date")));
        double y = p.CurrentY();
        p.Line(L, y, x(85), y);
        p.Line(L, y + 50, x(85), y + 50);
        p.setCurrentY(y + 250);
        p.setFontBold(true);
        p.setFontSize(o.TFuente);
        y = p.CurrentY();
        for (const Col& c : cols) {
            const QString t = QString::fromUtf8(c.titulo);
            p.setCurrentY(y);
            // Amounts end 100 before the next column: with margin 600 and unit 55, at 600 + 175 *
            // 55 - 100 = 10125.
            p.setCurrentX(c.col == 6 ? x(c.inicio + c.ancho) - 100 - p.TextWidth(t) : x(c.inicio));
            p.Print(t, false);
        }
        // The cells are printed without ending the line; the empty Print ends it once for the
        // whole row.
        p.setCurrentY(y);
        p.Print();
        p.setFontBold(false);
        y = p.CurrentY() + 20;
        for (size_t i = 0; i < std::size(cols); ++i) {
            const double fin = i + 1 < std::size(cols) ? x(cols[i + 1].inicio) : x(285);
            p.Line(x(cols[i].inicio), y, fin - 100, y);
        }
        p.setCurrentY(y + 50);
    };
    bool debida = true;
    g.setCol(0);
    for (int r = 1; r < g.Rows(); ++r) {
        g.setRow(r);
        if (debida) {
            cabecera();
            debida = false;
        }
        p.setFontSize(o.TFuente);
        const double y = p.CurrentY();
        for (const Col& c : cols) {
            QString t = g.TextMatrix(r, c.col);
            const double ancho = c.ancho * u - 100;
            if (c.cortar) t = Module1::AjustaTexto(t, int(ancho), p);
            if (c.col == 6) t = Module1::FormatoImporte(t);
            p.setCurrentY(y);
            p.setCurrentX(c.col == 6 ? x(c.inicio + c.ancho) - 100 - p.TextWidth(t) : x(c.inicio));
            p.Print(t, false);
        }
        p.setCurrentY(y);
        p.Print();
        // Tested after the row is printed: the 1000 kept free at the bottom leaves room for the
        // foot, which starts at 800.
        if (p.CurrentY() >= alto - 1000) {
            pie();
            p.NewPage();
            debida = true;
        }
        p.setCurrentY(p.CurrentY() + 20);
    }
    if (p.CurrentY() < alto - 1000) pie();
    p.EndDoc();
}
