/*
 * Draws the income, expense, issued-invoice and received-invoice books on a page surface, one grid
 * row to a printed line. Each book works out its column positions from the page width, the left
 * margin and the optional columns, then hands Filas one lambda for the headings and one for a row.
 * Filas runs the rows and breaks the pages, and its result tells the book how to close the last
 * page: the line books through Total, the invoice books with a page number alone. Drawing goes by
 * the surface's current position, size and weight, so the order of the calls matters.
 */
#include "tax/Impresos.h"

#include "books/Libros.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "shell/Module1.h"
#include "shell/Trazos.h"

#include <cmath>

namespace tax {

namespace {

using books::FilasRejilla;
using printer::PageSurface;

using trazos::Derecha;
using trazos::En;
using trazos::FinLinea;
using trazos::Fuente;
using trazos::Regla;

using trazos::Ajustado;

// The amount cells: "standard" texts; empty stays empty.
QString Estandar(const QString& celda) {
    return celda.trimmed().isEmpty() ? QString() : books::Estandar(books::Importe(celda));
}

// The page frame of the four books: the left edge, 600 when no margin was
// given, and the shift unit of a margin beyond 600.
using trazos::Izquierda;
// The extra margin is split in eighths so that columns can give way by different amounts. A margin
// of 1400 gives (1400 - 600) / 8 = 100, and a position with 7 * e then moves 700 to the right; at
// 600 or less nothing moves.
double Unidad(double m) { return m > 600 ? (m - 600) / 8 : 0; }

// Jumps to a fixed height near the foot, below the limit at which the books break, and leaves the
// position there: whoever has more to draw must call NewPage first. With PagIni 4, page 1 is
// numbered 5.
void NumeroPagina(PageSurface& p, const OpcionesLibro& o, bool lineaVacia) {
    Fuente(p, o.TFuente, false);
    p.setCurrentY(p.ScaleHeight() - 1400);
    if (lineaVacia) FinLinea(p);
    p.setCurrentX(600);
    p.Print(trazos::TextoPagina(p.Page() + o.PagIni));
}

// Title, company, period, sector and date between rules, as every page of
// a book opens.
void Cabecera(PageSurface& p, const QString& titulo, double L, double R, const OpcionesLibro& o) {
    // A fixed start, so the heading sits at the same height on every page wherever the position
    // was.
    p.setCurrentY(500);
    p.setCurrentX(L);
    Fuente(p, o.TFuente + 6, true);
    p.Print(titulo);
    Regla(p, L, R);
    p.setCurrentY(p.CurrentY() + 100);
    Fuente(p, o.TFuente + 3, false);
    p.setCurrentX(L);
    p.Print(o.Empresa);
    Fuente(p, o.TFuente + 1, false);
    p.setCurrentX(L);
    p.Print(QStringLiteral("Desde ") + o.Desde + QStringLiteral(" hasta ") + o.Hasta);
    if (!o.Sector.isEmpty()) {
        p.setCurrentX(L);
        p.Print(QStringLiteral("Sector: ") + o.Sector);
    }
    p.setCurrentX(L);
    p.Print(QStringLiteral("Fecha: ") + books::FechaCorta(o.FTrabajo));
    Regla(p, L, R);
    p.setCurrentY(p.CurrentY() + 50);
    Regla(p, L, R);
    p.setCurrentY(p.CurrentY() + 250);
    // Bold stays on for the column headings, which the calling lambda prints next; that lambda
    // turns it off before its rules.
    Fuente(p, o.TFuente, true);
}

// The rows of a book, each one line: a heading on every page that gets a
// row, the page number at each break (the position at or past limite after
// a row). Returns whether the last row left the position in the band past
// the limit, where the page has not been numbered yet.
template <class Cab, class Fila>
bool Filas(PageSurface& p, const FilasRejilla& f, const OpcionesLibro& o, double limite, Cab cabecera, Fila fila) {
    p.setFontName(o.NFuente);
    Fuente(p, o.TFuente, false);
    // The heading waits for a row that needs it. When the last row breaks the page, the new page
    // therefore carries no heading, and a book without rows prints none.
    bool due = true;
    for (qsizetype r = 0; r < f.filas; ++r) {
        // Called before the heading and before the row's cells are read, so what it does for row r
        // comes ahead of both.
        if (f.alImprimir) f.alImprimir(r);
        if (due) {
            cabecera();
            due = false;
        }
        // Set again for each row, because a heading may just have changed the size and the weight.
        Fuente(p, o.TFuente, false);
        fila(r);
        FinLinea(p);
        p.setCurrentY(p.CurrentY() + 20);
        if (p.CurrentY() >= limite) {
            NumeroPagina(p, o, false);
            p.NewPage();
            due = true;
        }
        p.setCurrentY(p.CurrentY() + 20);
    }
    // True when the second step of 20 alone crosses the limit. With a limit of 14000, a last row
    // ending at 13970 goes to 13990, which does not break the page, and then to 14010, which is
    // past it.
    return p.CurrentY() >= limite;
}

// The total block of the line books, its caption ending at C (measured
// in bold, or in the regular weight and printed bold), then the last
// page's number.
void Total(PageSurface& p, const OpcionesLibro& o, double C, double R, const QString& rotulo, bool dentroDeLaBanda,
           bool medidoEnNegrita) {
    if (dentroDeLaBanda) {
        // The last row filled the page: it gets its number, the total goes on.
        NumeroPagina(p, o, false);
        p.NewPage();
    }
    Fuente(p, o.TFuente, false);
    p.setCurrentY(p.CurrentY() + 60);
    // The rule spans the amount column alone, from C + 100 to R, and closes it above the total.
    Regla(p, C + 100, R);
    p.setCurrentY(p.CurrentY() + 150);
    // TextWidth measures in the weight in force, so the weight is chosen before measuring and set
    // to bold again for printing. A caption measured in the regular weight can run a little past
    // C.
    p.setFontBold(medidoEnNegrita);
    p.setCurrentX(C - p.TextWidth(rotulo));
    p.setFontBold(true);
    // The line is left open here so that the total lands beside its caption; FinLinea ends it.
    p.Print(rotulo, false);
    Derecha(p, R, o.Total);
    FinLinea(p);
    NumeroPagina(p, o, true);
}

}  // namespace

void ImprimirIngresos(const FilasRejilla& f, const OpcionesLibro& o, PageSurface& p) {
    const double W = p.ScaleWidth(), H = p.ScaleHeight();
    const double L = Izquierda(o.MargenIz), e = Unidad(o.MargenIz);
    const bool as = o.Asiento;
    // The date starts 100 past the column before it. With no extra margin that is 1700 after the
    // order number alone (1600), and 2600 when the entry column, ending at 2500, stands between
    // them.
    const double xOrden = (as ? 1500 : 1600) + 7 * e;
    const double xAsiento = 2500 + 6 * e;
    const double xFecha = (as ? xAsiento : xOrden) + 100;
    const double xFactura = as ? 3600 + 4 * e : 3000 + 5 * e;
    const double xConcepto = as ? 5000 + 3 * e : 4500 + 4 * e;
    // C is where the concept column ends and also where the total's caption ends. R does not move
    // with the margin, so the amounts keep their right edge while their column narrows by 3 * e.
    const double C = (as ? W - 2800 : W - 3000) + 3 * e, R = W - 1000;
    const double limite = H - 2000;
    auto cabecera = [&] {
        Cabecera(p, QStringLiteral("Libro de Ingresos"), L, R, o);
        Derecha(p, xOrden, QStringLiteral("Nº Orden"));
        if (as) Derecha(p, xAsiento, QStringLiteral("Asiento"));
        En(p, xFecha, QStringLiteral("Fecha"));
        En(p, xFactura, QStringLiteral("Factura"));
        En(p, xConcepto, QStringLiteral("Concepto"));
        Derecha(p, R, QStringLiteral("Importe"));
        FinLinea(p);
        p.setFontBold(false);
        Regla(p, L, xOrden);
        if (as) Regla(p, xOrden + 100, xAsiento);
        Regla(p, xFecha, xFactura - 100);
        Regla(p, xFactura, xConcepto - 100);
        Regla(p, xConcepto, C);
        Regla(p, C + 100, R);
        p.setCurrentY(p.CurrentY() + 200);
    };
    // The concept is fitted to the length of its own rule, from xConcepto to C, which keeps it
    // clear of the amount column beginning at C + 100.
    const double anchoConcepto = std::round(C - xConcepto);
    const bool banda = Filas(p, f, o, limite, cabecera, [&](qsizetype r) {
        Derecha(p, xOrden, f.texto(r, 0));
        // The cell numbers are those of the grid's row whatever is printed: leaving out the entry
        // column skips cell 1 and renumbers nothing.
        if (as) Derecha(p, xAsiento, f.texto(r, 1));
        En(p, xFecha, f.texto(r, 2));
        En(p, xFactura, f.texto(r, 3));
        En(p, xConcepto, Ajustado(p, f.texto(r, 4).trimmed(), anchoConcepto));
        Derecha(p, R, f.texto(r, 5));
    });
    Total(p, o, C, R, QStringLiteral("Total Ingresos del periodo .   .   .   .   .   .   .   ."), banda, true);
}

void ImprimirGastos(const FilasRejilla& f, const OpcionesLibro& o, PageSurface& p) {
    const double W = p.ScaleWidth(), H = p.ScaleHeight();
    const double L = Izquierda(o.MargenIz), s = Unidad(o.MargenIz);
    const bool as = o.Asiento;
    const double x1 = (as ? 1400 : 1500) + s, x2 = 2400 + 2 * s, x3 = (as ? 2500 : 1600) + 3 * s;
    const double x4 = (as ? 3600 : 2800) + 4 * s, x5 = (as ? 6400 : 5800) + 5 * s;
    const double x6 = (as ? W - 2600 : W - 2700) + 3 * s, R = W - 1000;
    const double limite = H - 2000;
    auto cabecera = [&] {
        Cabecera(p, QStringLiteral("Libro de Gastos"), L, R, o);
        Derecha(p, x1, QStringLiteral("Nº Orden"));
        if (as) Derecha(p, x2, QStringLiteral("Asiento"));
        En(p, x3, QStringLiteral("Fecha"));
        En(p, x4, QStringLiteral("Expedidor"));
        En(p, x5, QStringLiteral("Concepto"));
        Derecha(p, R, QStringLiteral("Importe"));
        FinLinea(p);
        p.setFontBold(false);
        Regla(p, L, x1);
        // The rule ending at x3 fills a gap that opens with the margin. At a shift of 0, x2 + 100
        // and x3 are both 2500 (x1 + 100 and x3 both 1600 without entries) and it has no length;
        // x3 moves three units, its neighbour fewer.
        if (as) {
            Regla(p, x1 + 100, x2);
            Regla(p, x2 + 100, x3);
        } else {
            Regla(p, x1 + 100, x3);
        }
        Regla(p, x3, x4 - 100);
        Regla(p, x4, x5 - 100);
        Regla(p, x5, x6);
        Regla(p, x6 + 100, R);
        p.setCurrentY(p.CurrentY() + 200);
    };
    const bool banda = Filas(p, f, o, limite, cabecera, [&](qsizetype r) {
        Derecha(p, x1, f.texto(r, 0));
        if (as) Derecha(p, x2, f.texto(r, 1));
        En(p, x3, f.texto(r, 2));
        // Kept 54 short of the column's rule: with entries and no shift, the rule is 6400 - 100 -
        // 3600 = 2700 long and the text gets 2646.
        En(p, x4, Ajustado(p, f.texto(r, 3), x5 - x4 - 154));
        En(p, x5, Ajustado(p, f.texto(r, 4).trimmed(), x6 - x5));
        Derecha(p, R, f.texto(r, 5));
    });
    // Unlike the income book's, this caption is measured in the regular weight and then printed in
    // bold.
    Total(p, o, x6, R, QStringLiteral("Total Gastos del periodo .   .   .   .   .   ."), banda, false);
}

void ImprimirExpedidas(const FilasRejilla& f, const OpcionesLibro& o, PageSurface& p) {
    const double W = p.ScaleWidth(), H = p.ScaleHeight();
    const double L = Izquierda(o.MargenIz), k = Unidad(o.MargenIz);
    // The positions of this book are single precision up to the rounding of anchoDest. Worked in
    // double, a width near a half could round the other way and fit a recipient differently.
    auto S = [k](int n) { return float(k * n); };
    const bool as = o.Asiento, nif = o.NIF;
    const float xAsiento = 1300 + S(7);
    const float xFecha = as ? xAsiento + 100 : float(L);
    const float xFactura = as ? 2300 + S(6) : 1450 + S(7);
    // Needed even when the NIF is not printed, since the rule under the invoice column ends 100
    // before it.
    const float xNif = as ? 3400 + S(5) : 2550 + S(6);
    // Without the NIF column the recipient takes over its place: with no shift both start at 3400
    // with entries, or at 2550 without.
    const float xDest = as ? (nif ? 4400 : 3400) + S(4) : (nif ? 3650 : 2550) + S(5);
    const float xIva = float(W) - (as ? 4000 : 4200) + S(2);
    const float xRec = float(W) - (as ? 2600 : 2700) + S(1);
    const float xTipo = float(W) - (as ? 2000 : 2100) + S(1);
    const float R = float(W) - 800;
    // Gives the VAT base a column as wide as the surcharge base's. On a page 11000 wide with
    // entries and no shift, xIva is 7000 and xRec 8400, so the column starts at 5600 and the
    // recipient must end there.
    const float inicioIva = xIva - (xRec - xIva);
    // A 16-bit whole number of twips, halves to even.
    const double anchoDest = std::nearbyint(double(inicioIva - xDest));
    const double limite = H - 1800;
    auto cabecera = [&] {
        Cabecera(p, QStringLiteral("Libro de Facturas expedidas"), L, R, o);
        if (as) Derecha(p, xAsiento, QStringLiteral("Asiento"));
        En(p, xFecha, QStringLiteral("Fecha"));
        En(p, xFactura, QStringLiteral("Factura"));
        if (nif) En(p, xNif, QStringLiteral("NIF"));
        En(p, xDest, QStringLiteral("Destinatario"));
        Derecha(p, xIva, QStringLiteral("B.I. IVA"));
        Derecha(p, xRec, QStringLiteral("B.I. Recargo"));
        Derecha(p, xTipo, QStringLiteral("Tipo"));
        Derecha(p, R, QStringLiteral("Cuota"));
        FinLinea(p);
        p.setFontBold(false);
        if (as) Regla(p, L, xAsiento);
        Regla(p, xFecha, xFactura - 100);
        Regla(p, xFactura, xNif - 100);
        if (nif) Regla(p, xNif, xDest - 100);
        Regla(p, xDest, inicioIva);
        Regla(p, inicioIva + 100, xIva);
        Regla(p, xIva + 100, xRec);
        Regla(p, xRec + 100, xTipo);
        Regla(p, xTipo + 100, R);
        p.setCurrentY(p.CurrentY() + 200);
    };
    const bool banda = Filas(p, f, o, limite, cabecera, [&](qsizetype r) {
        if (as) Derecha(p, xAsiento, f.texto(r, 0));
        En(p, xFecha, f.texto(r, 1));
        En(p, xFactura, f.texto(r, 2));
        if (nif) En(p, xNif, f.texto(r, 3));
        En(p, xDest, Ajustado(p, f.texto(r, 4).trimmed(), anchoDest));
        // Bases and quotas are put in the standard amount form; the rate is printed as the grid
        // shows it.
        Derecha(p, xIva, Estandar(f.texto(r, 5)));
        Derecha(p, xRec, Estandar(f.texto(r, 6)));
        Derecha(p, xTipo, f.texto(r, 7));
        Derecha(p, R, Estandar(f.texto(r, 8)));
    });
    // A last row that stops in the band under the limit ends the page
    // unnumbered: the breaks number only what they break.
    if (!banda) NumeroPagina(p, o, true);
}

void ImprimirRecibidas(const FilasRejilla& f, const OpcionesLibro& o, PageSurface& p) {
    const double W = p.ScaleWidth(), H = p.ScaleHeight();
    const double L = Izquierda(o.MargenIz), s = Unidad(o.MargenIz);
    const bool as = o.Asiento, nif = o.NIF;
    const double x1 = 1400 + 7 * s, x2 = 2300 + 6 * s;
    const double x3 = (as ? x2 : x1) + 100;
    const double x4 = as ? 3300 + 5 * s : 2300 + 6 * s;
    const double x5 = as ? 4400 + 4 * s : 3600 + 5 * s;
    const double x6 = as ? (nif ? 5400 : 4400) + 3 * s : (nif ? 4650 : 3600) + 4 * s;
    const double x7 = W - (as ? 2600 : 2700) + s, x8 = W - (as ? 2000 : 2100) + s, R = W - 800;
    // The quota column's width, used again for the base column, which runs from x7 - q to x7. On a
    // page 11000 wide with entries, NIF and no shift, q is 1200 and the supplier gets 8400 - 1200
    // - 100 - 5400 = 1700.
    const double q = R - x8;
    const double anchoExp = std::round(x7 - q - 100 - x6);
    const double limite = H - 1800;
    auto cabecera = [&] {
        Cabecera(p, QStringLiteral("Libro de Facturas recibidas"), L, R, o);
        Derecha(p, x1, QStringLiteral("Nº Orden"));
        if (as) Derecha(p, x2, QStringLiteral("Asiento"));
        En(p, x3, QStringLiteral("Fecha"));
        En(p, x4, QStringLiteral("Factura"));
        if (nif) En(p, x5, QStringLiteral("NIF"));
        En(p, x6, QStringLiteral("Expedidor"));
        Derecha(p, x7, QStringLiteral("B.I. IVA"));
        Derecha(p, x8, QStringLiteral("Tipo"));
        Derecha(p, R, QStringLiteral("Cuota"));
        FinLinea(p);
        p.setFontBold(false);
        Regla(p, L, x1);
        if (as) Regla(p, x1 + 100, x2);
        Regla(p, x3, x4 - 100);
        Regla(p, x4, x5 - 100);
        if (nif) Regla(p, x5, x6 - 100);
        Regla(p, x6, x7 - q - 100);
        Regla(p, x7 - q, x7);
        Regla(p, x7 + 100, x8);
        Regla(p, x8 + 100, R);
        p.setCurrentY(p.CurrentY() + 200);
    };
    const bool banda = Filas(p, f, o, limite, cabecera, [&](qsizetype r) {
        Derecha(p, x1, f.texto(r, 0));
        if (as) Derecha(p, x2, f.texto(r, 1));
        En(p, x3, f.texto(r, 2));
        En(p, x4, f.texto(r, 3));
        if (nif) En(p, x5, f.texto(r, 4));
        En(p, x6, Ajustado(p, f.texto(r, 5).trimmed(), anchoExp));
        Derecha(p, x7, Estandar(f.texto(r, 6)));
        Derecha(p, x8, f.texto(r, 7));
        Derecha(p, R, Estandar(f.texto(r, 8)));
    });
    // The last page is numbered in either case. In the band the number goes without the blank
    // line, at the height it has at a page break.
    NumeroPagina(p, o, !banda);
}

}  // namespace tax
