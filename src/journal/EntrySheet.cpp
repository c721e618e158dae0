/*
 * Lays out the printed sheet of an entry on a page surface. The two factory functions preset the
 * column widths, the caller fills in the texts and rows, and ImprimirHojaAsiento draws from top to
 * bottom. The surface's current position is the shared state: the helpers read it and move it, so
 * the order of the calls decides where the text lands.
 */
#include "journal/EntrySheet.h"

#include "platform/printer_layout.h"
#include "shell/Module1.h"

namespace journal {

HojaAsiento HojaAsiento::DelEditor() {
    HojaAsiento h;
    // An empty text still counts as a value: the imbalance line prints for the editor even if the
    // caller leaves it empty.
    h.descuadre = QString();
    return h;
}

HojaAsiento HojaAsiento::DeContabilizar() {
    HojaAsiento h;
    h.pruebaCuenta = h.corteCuenta = 2800;
    h.pruebaConcepto = h.corteConcepto = 2900;
    return h;
}

namespace {

void terminaEn(printer::PageSurface& p, double x, const QString& s) {
    p.setCurrentX(x - p.TextWidth(s));
    p.Print(s, false);
}

// Back to the left edge, one line of the current font lower.
void siguienteLinea(printer::PageSurface& p) {
    p.setCurrentY(p.CurrentY() + p.TextHeight());
    p.setCurrentX(1000);
}

// The trimmed text is measured, but a cell that fits is returned untrimmed. With 2700/2500, a text
// 2600 wide prints whole, while one 2800 wide is cut to 2500.
QString ajustado(const printer::PageSurface& p, const QString& celda, int prueba, int corte) {
    const QString t = celda.trimmed();
    if (p.TextWidth(t) > prueba) return Module1::AjustaTexto(t, corte, p);
    return celda;
}

void cabecerasColumnas(printer::PageSurface& p, int T) {
    p.setFontSize(T + 1);
    p.setFontBold(true);
    p.setCurrentX(1000);
    p.Print(QStringLiteral("Cuenta"), false);
    p.setCurrentX(4000);
    p.Print(QStringLiteral("Concepto"), false);
    terminaEn(p, 8700, QStringLiteral("Debe"));
    terminaEn(p, 10500, QStringLiteral("Haber"));
    // The step down uses the height of the larger bold heading font, so it must come before the
    // size returns to T.
    siguienteLinea(p);
    const double l = p.CurrentY();
    p.Line(1000, l, 3800, l);
    p.Line(4000, l, 6700, l);
    p.Line(6900, l, 8700, l);
    p.Line(8900, l, 10500, l);
    p.setCurrentY(l + 200);
    p.setFontBold(false);
    p.setFontSize(T);
}

}  // namespace

void ImprimirHojaAsiento(printer::PageSurface& p, const HojaAsiento& h) {
    const printer::DocumentName nombre(QStringLiteral("Asiento ") + h.numero);  // it begins with the company
    const int T = h.tamano;
    p.setFontName(h.fuente);
    p.setFontItalic(false);
    p.setFontUnderline(false);
    p.setCurrentX(1000);
    p.setCurrentY(1000);
    p.setFontSize(T + 4);
    p.setFontBold(true);
    p.Print(h.empresa, false);
    siguienteLinea(p);

    p.setFontSize(T + 2);
    p.setFontBold(false);
    p.Line(1000, p.CurrentY(), 10500, p.CurrentY());
    p.setCurrentY(p.CurrentY() + 200);
    p.setCurrentX(1000);
    p.Print(QStringLiteral("Asiento nº: ") + h.numero, false);
    siguienteLinea(p);
    p.Print(QStringLiteral("Fecha: ") + h.fecha, false);
    siguienteLinea(p);
    if (h.descuadre) {
        p.Print(QStringLiteral("Descuadre: ") + *h.descuadre, false);
        siguienteLinea(p);
    }
    cabecerasColumnas(p, T);

    const double pie = p.ScaleHeight() - 1000;
    for (const HojaAsiento::Fila& f : h.filas) {
        // Tested before the row is drawn, so that a row which would cross the bottom margin of
        // 1000 starts the next page.
        if (p.CurrentY() + p.TextHeight() > pie) {
            p.NewPage();
            p.setCurrentY(1000);
            cabecerasColumnas(p, T);
        }
        p.setCurrentX(1000);
        p.Print(ajustado(p, f.cuenta, h.pruebaCuenta, h.corteCuenta), false);
        p.setCurrentX(4000);
        p.Print(ajustado(p, f.concepto, h.pruebaConcepto, h.corteConcepto), false);
        terminaEn(p, 8700, f.debe);
        terminaEn(p, 10500, f.haber);
        siguienteLinea(p);
    }
    p.EndDoc();
}

}  // namespace journal
