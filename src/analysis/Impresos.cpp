/*
 * Draws four accounting reports onto a printer page surface, placing text and rules at absolute
 * coordinates. Each drawing function has a local cabecera lambda for the page heading, run once
 * before the rows and again after each NewPage. After each row the vertical position is compared
 * with a limit near the foot; once it is reached, the page number is printed and a new page begun.
 * Two of the reports also keep a running sum in cents, which the heading lambda captures by
 * reference so that the next page can open with the amount carried over.
 */
#include "analysis/Impresos.h"

#include "platform/cents.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "shell/Trazos.h"
#include "shell/Module1.h"

#include <cmath>

namespace analysis {

namespace {

using printer::PageSurface;

using trazos::TextoPagina;

using trazos::Derecha;
using trazos::En;
using trazos::FinLinea;
using trazos::Fuente;
using trazos::Regla;
void Baja(PageSurface& p, double dy) { p.setCurrentY(p.CurrentY() + dy); }
// The trimmed text cut to its room when it is wider, else as the grid holds it.
QString Ajustado(const PageSurface& p, const QString& t, int ancho) {
    // The width is measured without the padding and in the font set at that moment, so size and
    // weight must be chosen before the call. Text that fits goes back untrimmed, which keeps any
    // leading spaces that indent it.
    const QString recortado = t.trimmed();
    if (p.TextWidth(recortado) <= ancho) return t;
    return Module1::AjustaTexto(recortado, ancho, p);
}
// Reads an amount back from the text of a grid cell. Summing whole cents instead of doubles keeps
// a long column free of rounding drift.
qint64 Centimos(const QString& importe) { return fmt::cents(fmt::parseNumber(Module1::FormatoNumero(importe))); }

// Title, company and a line under rules, as the totals and the list open
// each page.
void Cabecera(PageSurface& p, const DatosImpreso& d, double x, double fin, const QString& titulo,
              const QStringList& lineas, int negrita = -1) {
    p.setCurrentX(x);
    // An absolute height, so the heading starts at the same place whatever was printed before it.
    p.setCurrentY(500);
    Fuente(p, d.TFuente + 4, true);
    p.Print(titulo);
    Regla(p, x, fin);
    Baja(p, 100);
    for (int i = 0; i < lineas.size(); ++i) {
        // The default negrita of -1 equals no index, so every line then prints plain.
        Fuente(p, d.TFuente + 2, i == negrita);
        p.setCurrentX(x);
        p.Print(lineas[i]);
    }
    Regla(p, x, fin);
    Baja(p, 200);
}

}  // namespace

// ------------------------------------------------------------------- totals

void ImprimirIyG(const books::FilasRejilla& f, const DatosTotales& d, PageSurface& p) {
    // The amount columns hang from the right edge and the names start from the left, so a wider
    // page only widens the name column.
    const double W = p.ScaleWidth(), H = p.ScaleHeight();
    const double xImporte = W - 3200, xCuota = W - 1700;
    // The room from 2200, where the names start, to W - 5300, where the rule under CUENTA ends.
    const int anchoNombre = int(std::lround(W - 7500));
    p.setFontName(d.NFuente);
    // Declared before cabecera, which captures it by reference: zero at the first heading, the sum
    // so far at later ones.
    qint64 suma = 0;

    auto cabecera = [&] {
        Cabecera(p, d, 1400, xCuota, QStringLiteral("INGRESOS Y GASTOS, TOTALES"),
                 {d.Empresa, QStringLiteral("Desde ") + d.Desde + QStringLiteral(" hasta ") + d.Hasta});
        Fuente(p, d.TFuente, true);
        En(p, 2200, QStringLiteral("CUENTA"));
        Derecha(p, xImporte, QStringLiteral("ACUMULADO"));
        Derecha(p, xCuota, QStringLiteral("PORCENTAJE"));
        FinLinea(p);
        const double y = p.CurrentY();
        p.Line(2200, y, W - 5300, y);
        p.Line(W - 5200, y, xImporte, y);
        p.Line(W - 3100, y, xCuota, y);
        Fuente(p, d.TFuente, false);
        // Only a positive sum gets the carried-over line, so the first page goes without it, and
        // so does a page that begins just after the sum was reset.
        if (suma > 0) {
            Baja(p, 200);
            En(p, 2830, QStringLiteral("Suma anterior . . ."));
            Derecha(p, xImporte, fmt::standardCents(suma));
        }
        Baja(p, 200);
    };

    cabecera();
    // The first row is the title of the first group shown.
    for (qsizetype r = 1; r < f.filas; ++r) {
        // The callback, when set, runs before the cells of its row are read.
        if (f.alImprimir) f.alImprimir(r);
        const QString nombre = f.texto(r, 0);
        // A row without a name separates groups: the sum starts again so that a carried amount
        // belongs to one group only.
        if (nombre.isEmpty()) suma = 0;
        En(p, 2200, Ajustado(p, nombre, anchoNombre));
        const QString importe = f.texto(r, 1);
        Derecha(p, xImporte, importe);
        // Column 2 is not printed; it decides whether the row counts. A row where it is blank
        // shows its amount but leaves the sum alone.
        if (!f.texto(r, 2).trimmed().isEmpty()) suma += Centimos(importe);
        Derecha(p, xCuota, f.texto(r, 3));
        FinLinea(p);
        Baja(p, 20);
        // The limit leaves room below the last row for the carried sum and the page number, and
        // keeps the rows above the result, whose rule is fixed at H - 1985.
        if (p.CurrentY() >= H - 2150) {
            Baja(p, 150);
            Regla(p, W - 5200, xImporte);
            Baja(p, 150);
            En(p, 3500, QStringLiteral("Suma y sigue . . ."));
            Derecha(p, xImporte, fmt::standardCents(suma));
            FinLinea(p);
            p.setCurrentX(1400);
            // Printed before NewPage, while Page still gives the number of the sheet being
            // finished.
            p.Print(TextoPagina(p.Page()));
            p.NewPage();
            cabecera();
        }
    }
    // Placed from the foot of the page and not from the last row, so the result sits at the same
    // height however few rows there are.
    if (d.Op == 1) {
        p.setCurrentY(H - 1985);
        Regla(p, W - 5200, xImporte);
        p.setCurrentY(H - 1835);
        p.setFontBold(true);
        En(p, 3500, d.Label5 + QStringLiteral(" . ."));
        Derecha(p, xImporte, d.Label6);
        FinLinea(p);
        p.setFontBold(false);
    }
    // Earlier pages got their number in the loop. The last one gets it here, and a one-page report
    // has none.
    if (p.Page() > 1) {
        p.setCurrentX(1400);
        p.Print(TextoPagina(p.Page()));
    }
}

// --------------------------------------------------------------------- list

void ImprimirMovIyG(const books::FilasRejilla& f, const DatosLista& d, PageSurface& p) {
    // Every row, from 0 on, adds to one total that is not reset, in contrast with the sum per
    // group of ImprimirIyG.
    const double W = p.ScaleWidth(), H = p.ScaleHeight();
    const double xImporte = W - 1000;
    p.setFontName(d.NFuente);
    qint64 total = 0;

    auto cabecera = [&] {
        Cabecera(p, d, 600, xImporte, QStringLiteral("LISTA DE INGRESOS Y GASTOS"),
                 {d.Empresa, d.Clase, QStringLiteral("Desde ") + d.Desde + QStringLiteral(" hasta ") + d.Hasta}, 1);
        Fuente(p, d.TFuente, true);
        const QString as = QStringLiteral("Nº As.");
        // Measured once the bold font is set, because the rule under this right-aligned heading
        // starts at the heading's left edge.
        const double anchoAs = p.TextWidth(as);
        Derecha(p, 1400, as);
        En(p, 1600, QStringLiteral("FECHA"));
        En(p, 2900, QStringLiteral("CUENTA"));
        En(p, 5700, QStringLiteral("CONCEPTO"));
        Derecha(p, xImporte, QStringLiteral("IMPORTE"));
        FinLinea(p);
        const double y = p.CurrentY();
        p.Line(1400 - anchoAs, y, 1400, y);
        p.Line(1600, y, 2700, y);
        p.Line(2900, y, 5500, y);
        p.Line(5700, y, 9100, y);
        p.Line(W - 2600, y, xImporte, y);
        Fuente(p, d.TFuente, false);
        if (total > 0) {
            Baja(p, 200);
            En(p, 4000, QStringLiteral("Suma anterior . . ."));
            Derecha(p, xImporte, fmt::standardCents(total));
        }
        Baja(p, 200);
    };
    // Shared by the page breaks and the end of the list. It reads the current page number, so at a
    // break it has to run before NewPage.
    auto pagina = [&] {
        FinLinea(p);
        p.setCurrentX(600);
        p.Print(TextoPagina(p.Page()));
    };

    cabecera();
    for (qsizetype r = 0; r < f.filas; ++r) {
        if (f.alImprimir) f.alImprimir(r);
        Derecha(p, 1400, f.texto(r, 0));
        En(p, 1600, f.texto(r, 1));
        // The cut widths stay inside the column rules: 2900 + 2500 = 5400 against 5500 here, and
        // 5700 + 3200 = 8900 against 9100 for the next column.
        En(p, 2900, Ajustado(p, f.texto(r, 2), 2500));
        En(p, 5700, Ajustado(p, f.texto(r, 3), 3200));
        const QString importe = f.texto(r, 4);
        Derecha(p, xImporte, importe);
        FinLinea(p);
        total += Centimos(importe);
        Baja(p, 20);
        if (p.CurrentY() >= H - 2150) {
            Baja(p, 150);
            Regla(p, W - 2600, xImporte);
            Baja(p, 150);
            En(p, 5700, QStringLiteral("Suma y sigue . . . ."));
            Derecha(p, xImporte, fmt::standardCents(total));
            FinLinea(p);
            pagina();
            p.NewPage();
            cabecera();
        }
    }
    // The total has a fixed place near the foot; the loop's limit of H - 2150 keeps the rows clear
    // of it.
    p.setCurrentY(H - 1985);
    Regla(p, W - 2600, xImporte);
    p.setCurrentY(H - 1835);
    p.setFontBold(true);
    En(p, 5700, QStringLiteral("TOTAL . . . . . . . . ."));
    Derecha(p, xImporte, fmt::standardCents(total));
    FinLinea(p);
    p.setFontBold(false);
    if (p.Page() > 1) pagina();
}

// ------------------------------------------------------------------ monthly

void ImprimirES(const books::FilasRejilla& f, const DatosMeses& d, PageSurface& p) {
    // The orientation is set before ScaleHeight is read, since H must be the height of the
    // landscape page.
    p.setOrientation(printer::Orientation::Landscape);
    const double H = p.ScaleHeight();
    const double xTotal = 16000;
    // The right edge of each month column: 2800 for k = 1 and 2800 + 11 * 1080 = 14680 for k = 12,
    // just short of 14730, where the TOTAL rule starts.
    auto borde = [](int k) { return 2800.0 + (k - 1) * 1080.0; };  // month position k, 1..12
    p.setFontName(d.NFuente);
    double L = 50;

    auto cabecera = [&] {
        p.setCurrentX(50);
        p.setCurrentY(500);
        L = p.CurrentX();
        Fuente(p, d.TFuente + 6, true);
        p.Print(QStringLiteral("INGRESOS Y GASTOS POR MESES"));
        Regla(p, L, xTotal);
        Baja(p, 100);
        Fuente(p, d.TFuente + 2, false);
        p.setCurrentX(L);
        p.Print(d.Empresa);
        p.setCurrentX(L);
        p.Print(QStringLiteral("Año ") + d.Anio);
        Regla(p, L, xTotal);
        Baja(p, 50);
        Regla(p, L, xTotal);
        Baja(p, 200);
        Fuente(p, d.TFuente - 1, true);
        En(p, L, QStringLiteral("CUENTA"));
        // value() gives an empty text past the end of the list, so fewer than twelve headings
        // leave blanks instead of failing.
        for (int k = 1; k <= 12; ++k) Derecha(p, borde(k), d.Meses.value(k - 1));
        Derecha(p, xTotal, QStringLiteral("TOTAL"));
        FinLinea(p);
        p.setFontBold(false);
        const double y = p.CurrentY();
        p.Line(L, y, 1620, y);
        // Each rule takes 1030 of the 1080 step, which leaves a gap of 50 between months.
        for (int k = 1; k <= 12; ++k) p.Line(borde(k) - 1030, y, borde(k), y);
        p.Line(14730, y, xTotal, y);
        Baja(p, 200);
    };

    cabecera();
    for (qsizetype r = 0; r < f.filas; ++r) {
        if (f.alImprimir) f.alImprimir(r);
        // Set on every row so that bold does not run on into the next, and before Ajustado, whose
        // measure depends on the weight. Without a negrita callback the row is plain.
        p.setFontBold(f.negrita && f.negrita(r));
        En(p, L, Ajustado(p, f.texto(r, 0), 1600));
        for (int k = 1; k <= 12; ++k) Derecha(p, borde(k), f.texto(r, k));
        Derecha(p, xTotal, f.texto(r, 13));
        FinLinea(p);
        Baja(p, 20);
        // The page number goes at H - 1200, so the page breaks once the rows come within 300 of
        // it.
        if (p.CurrentY() >= H - 1500) {
            p.setCurrentY(H - 1200);
            p.setCurrentX(L);
            p.Print(TextoPagina(p.Page()));
            p.NewPage();
            cabecera();
        }
    }
    p.setCurrentY(H - 1200);
    if (p.Page() > 1) {
        FinLinea(p);
        p.setCurrentX(L);
        p.Print(TextoPagina(p.Page()));
    }
}

// ------------------------------------------------------------ comparison

void ImprimirComparacion(const std::array<std::array<QString, 6>, 14>& t, const std::array<bool, 14>& negrita,
                         const DatosComparacion& d, printer::PageSurface& p) {
    // The five value columns end at borde(col): 3570 for the first and 3570 + 1770 * 4 = 10650 for
    // the fifth. That equals fin, so the last column closes flush with the long rules.
    const double X0 = 450, fin = 10650;
    auto borde = [](int col) { return 3570.0 + 1770.0 * (col - 1); };
    auto cabecera = [&] {
        p.setCurrentX(X0);
        p.setCurrentY(500);
        p.setFontName(d.NFuente);
        p.setFontSize(d.TFuente + 6);
        p.setFontBold(true);
        p.Print(QStringLiteral("COMPARACION ENTRE AÑOS"));
        p.Line(X0, p.CurrentY(), fin, p.CurrentY());
        p.setCurrentY(p.CurrentY() + 100);
        p.setCurrentX(X0);
        p.setFontSize(d.TFuente + 2);
        p.setFontBold(false);
        p.Print(d.Empresa);
        p.setFontSize(11);
        p.setCurrentX(X0);
        p.Print(d.Sujeto);
        const double y = p.CurrentY();
        p.Line(X0, y, fin, y);
        p.Line(X0, y + 50, fin, y + 50);
        p.setCurrentY(y + 50 + 200);
        p.setFontSize(9);
        p.setFontBold(true);
        const double yc = p.CurrentY();
        for (int c = 1; c <= 5; ++c) {
            // Each heading goes back to the same height; only the fifth ends the line, which
            // leaves CurrentY below the headings for their rules.
            p.setCurrentY(yc);
            p.setCurrentX(borde(c) - p.TextWidth(t[0][c]));
            p.Print(t[0][c], c == 5);
        }
        p.setFontBold(false);
        const double yr = p.CurrentY();
        for (int c = 1; c <= 5; ++c) p.Line(borde(c) - 1650, yr, borde(c), yr);
        p.setCurrentY(yr + 200);
    };
    p.setOrientation(printer::Orientation::Portrait);
    cabecera();
    const double lleno = p.ScaleHeight() - 1500;
    // Row 0 holds the headings that cabecera prints, so the body starts at 1.
    for (int r = 1; r <= 13; ++r) {
        p.setCurrentY(p.CurrentY() + 100);
        const double y = p.CurrentY();
        // Set before the measuring below, since TextWidth depends on the current font and bold
        // text is usually wider.
        p.setFontBold(negrita[r]);
        QString m = t[r][0].trimmed();
        if (p.TextWidth(m) > 1200) m = Module1::AjustaTexto(m, 1200, p);
        p.setCurrentX(X0);
        p.Print(m, false);
        for (int c = 1; c <= 5; ++c) {
            p.setCurrentY(y);
            p.setCurrentX(borde(c) - p.TextWidth(t[r][c]));
            p.Print(t[r][c], c == 5);
        }
        p.setFontBold(false);
        if (p.CurrentY() >= lleno) {
            p.setCurrentY(p.ScaleHeight() - 1200);
            p.setCurrentX(X0);
            p.Print(trazos::TextoPagina(p.Page()));
            p.NewPage();
            cabecera();
        }
    }
    if (p.CurrentY() < lleno) {
        p.setCurrentY(p.ScaleHeight() - 1200);
        if (p.Page() > 1) {
            p.Print();
            p.setCurrentX(X0);
            p.Print(trazos::TextoPagina(p.Page()));
        }
    }
    // The other three printouts return without calling EndDoc, so ending the document is left to
    // their callers.
    p.EndDoc();
}

}  // namespace analysis
