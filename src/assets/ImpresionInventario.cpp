/*
 * Prints the asset register on a landscape surface, one line per grid row. GeometriaInventario
 * turns the margin into a left edge and a column unit, and column positions, cuts and underlines
 * are counted in that unit. ImprimirInventario asks the callback for rows one at a time, prints
 * the heading before a page's first row and the foot when a page fills, and ends the document
 * itself. Its lambdas share the surface's current position and font, so the order of their calls
 * matters.
 */
#include "assets/ImpresionInventario.h"
#include "shell/Trazos.h"

#include "platform/format.h"
#include "platform/printer_layout.h"
#include "shell/Module1.h"

#include <cmath>

namespace assets {

namespace {

// Printed columns: grid cell, title, position in units, width of the cut
// (0: printed whole), right-aligned at the position.
struct Columna {
    int celda;
    const char* titulo;
    int pos;
    int corte;
    bool derecha;
};
// For a right-aligned column the position is its right edge: Importe ends at 135, and Localización
// starts at 138. Cell 5 is skipped, so celda picks the text, not the index in this table.
constexpr Columna kColumnas[13] = {
    {0, "Elemento", 0, 0, false},      {1, "Nombre", 20, 50, false},       {2, "Naturaleza", 70, 20, false},
    {3, "Fecha Adq.", 90, 0, false},   {4, "Importe", 135, 0, true},       {6, "Localización", 138, 40, false},
    {7, "Fecha Baja", 178, 0, false},  {8, "Causa Baja", 198, 23, false},  {9, "Amortizable", 221, 0, false},
    {10, "Porcentaje", 241, 0, false}, {11, "Fin Amortiz.", 261, 0, false}, {12, "Ultima Am.", 281, 0, false},
    {13, "Amortizado", 326, 0, true},
};

// The underline of each title: from, to (units), and the 100-twip gap.
struct Subrayado {
    int desde, hasta;
    bool hueco;
};
constexpr Subrayado kSubrayados[13] = {{0, 20, true},    {20, 70, true},   {70, 90, true},   {90, 110, true},
                                       {110, 135, false}, {138, 178, true}, {178, 198, true}, {198, 221, true},
                                       {221, 241, true},  {241, 261, true}, {261, 281, true}, {281, 301, true},
                                       {301, 326, false}};

}  // namespace

Geometria GeometriaInventario(double margen) {
    Geometria g;
    g.x0 = margen == 0 ? 600 : int(margen);
    // The 326 units span from the left edge to about 16000 twips, so a wider margin narrows the
    // columns: 600 gives 15400 / 326 = 47.2, unit 47; 1000 gives 46.01, unit 46.
    g.unidad = int(std::nearbyint((16000.0 - g.x0) / 326));  // halves to even
    return g;
}

void ImprimirInventario(printer::PageSurface& p, const QString& empresa, const OpcionesInv& o, int filas,
                        const std::function<FilaInvImpresa(int)>& fila) {
    // Its heading names it, also when it has no rows to print it over.
    const printer::DocumentName nombre(QStringLiteral("Inventario de Bienes de inversión"));
    p.setOrientation(printer::Orientation::Landscape);
    p.setFontName(o.fuente);
    p.setFontSize(o.tamano);
    p.setFontBold(false);
    const Geometria g = GeometriaInventario(o.margen);
    const double u = g.unidad;
    auto X = [&](double unidades) { return g.x0 + unidades * u; };
    const double H = std::floor(p.ScaleHeight());
    auto pie = [&] {
        p.setCurrentY(H - 800);
        p.setCurrentX(g.x0);
        p.Print(trazos::TextoPagina(p.Page()));
    };
    // The width is measured in the current font, so size and bold must be set before the call. fin
    // is true for the last column alone, which keeps the other cells on the same line.
    auto en = [&](const QString& t, double x, bool derecha, bool fin) {
        p.setCurrentX(derecha ? x - p.TextWidth(t) : x);
        p.Print(t, fin);
    };
    auto regla = [&] {
        const double y = p.CurrentY();
        p.Line(g.x0, y, X(110), y);
        p.setCurrentY(y);
    };
    auto cabecera = [&] {
        p.setCurrentY(500);
        p.setCurrentX(g.x0);
        p.setFontSize(o.tamano + 6);
        p.setFontBold(true);
        p.Print(QStringLiteral("Inventario de Bienes de inversión"));
        regla();
        p.setCurrentY(p.CurrentY() + 100);
        p.setFontSize(o.tamano + 3);
        p.setFontBold(false);
        p.setCurrentX(g.x0);
        p.Print(empresa);
        p.setCurrentX(g.x0);
        p.Print(QStringLiteral("Fecha: ") + fmt::formatDate(o.fecha, QStringLiteral("Short Date")));
        regla();
        p.setCurrentY(p.CurrentY() + 50);
        regla();
        p.setCurrentY(p.CurrentY() + 200);
        p.setFontSize(o.tamano);
        p.setFontBold(true);
        const double y = p.CurrentY();
        for (int i = 0; i < 13; ++i) {
            p.setCurrentY(y);
            en(QString::fromUtf8(kColumnas[i].titulo), X(kColumnas[i].pos), kColumnas[i].derecha, i == 12);
        }
        p.setFontBold(false);
        const double bajo = p.CurrentY() + 20;
        for (const Subrayado& s : kSubrayados) p.Line(X(s.desde), bajo, X(s.hasta) - (s.hueco ? 100 : 0), bajo);
        p.setCurrentY(bajo + 50);
    };

    // The heading waits for a row to print under it; a page break only marks it as due.
    bool cabeceraDebida = true;
    for (int r = 1; r <= filas; ++r) {
        const FilaInvImpresa f = fila(r);
        if (cabeceraDebida) {
            cabecera();
            cabeceraDebida = false;
        }
        p.setFontSize(o.tamano);
        p.setFontBold(false);
        const double y = p.CurrentY();
        for (int i = 0; i < 13; ++i) {
            const Columna& k = kColumnas[i];
            QString t = f[size_t(k.celda)];
            double x = X(k.pos);
            bool derecha = k.derecha;
            // Leaves the 100-twip gap of the underlines free: with unit 47, the name's 50 units
            // give 50 * 47 - 100 = 2250 twips.
            if (k.corte) t = Module1::AjustaTexto(t, int(k.corte * u - 100), p);
            if (k.celda == 9) x = X(221 + 20.0 / 3);
            if (k.celda == 10) {
                if (!t.isEmpty()) t = fmt::formatNumber(fmt::parseNumber(t), QStringLiteral("#0.#0"));
                // The rate ends two thirds into its 20-unit column, at 254.33, while its title
                // starts at 241.
                x = X(241 + 40.0 / 3);
                derecha = true;
            }
            p.setCurrentY(y);
            en(t, x, derecha, i == 12);
        }
        // Rows stop within the last 1000 twips, so that the foot, 800 above the bottom, stays
        // clear of them.
        if (p.CurrentY() >= H - 1000) {
            pie();
            p.NewPage();
            cabeceraDebida = true;
        }
        p.setCurrentY(p.CurrentY() + 20);
    }
    if (p.CurrentY() < H - 1000) pie();
    p.EndDoc();
}

}  // namespace assets
