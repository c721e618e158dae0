/*
 * Prints the list of periodic entries and the detail of a single one, both in portrait-like fixed
 * columns given in twips. Each function keeps its heading in a local lambda, which is called once
 * at the start and again after each NewPage. The heading leaves behind the font and the height
 * with which the rows go on, so it has to run before the first row. Before a row is printed, cabe
 * compares the space left with the height of a line in that font.
 */
#include "templates/ImpresionPeriodicos.h"

#include "platform/printer_layout.h"
#include "shell/Module1.h"

namespace templates {

namespace {

// Whether one more line of the current font still fits on the page.
bool cabe(const printer::PageSurface& p) { return p.CurrentY() + p.TextHeight() <= p.ScaleHeight(); }

// Right-aligns by starting the text its own width before borde: a text 700 wide with borde 8700
// starts at 8000. The width is taken in the current font, so size and bold must be set before the
// call.
void derecha(printer::PageSurface& p, const QString& texto, double borde, bool finLinea) {
    p.setCurrentX(borde - p.TextWidth(texto));
    p.Print(texto, finLinea);
}

}  // namespace

void ImprimirListaPeriodicos(printer::PageSurface& p, const QString& empresa,
                             const std::vector<FilaListaPeriodicos>& filas, const QString& fuente, int tamano) {
    const printer::DocumentName nombre(QStringLiteral("Listado de Asientos Periódicos"));  // it begins with the company
    p.setFontName(fuente);
    // Bold and underline are switched off first because the column headings further down turn them
    // on. It ends with size tamano + 1 in plain type, which the rows inherit.
    auto cabecera = [&] {
        p.setCurrentX(1500);
        p.setCurrentY(1000);
        p.setFontSize(tamano + 6);
        p.setFontBold(false);
        p.setFontUnderline(false);
        p.Print(empresa);
        p.setCurrentY(p.CurrentY() + 10);
        p.setCurrentX(1500);
        p.setFontSize(tamano + 4);
        p.Print(QStringLiteral("Listado de Asientos Periódicos"));
        p.setCurrentY(p.CurrentY() + 50);
        const double y = p.CurrentY();
        p.Line(1500, y, p.ScaleWidth() - 2000, y);
        p.setCurrentY(y + 300);
        p.setFontSize(tamano + 1);
        p.setFontBold(true);
        p.setFontUnderline(true);
        p.setCurrentX(2000);
        p.Print(QStringLiteral("Fecha Ini."), false);
        p.setCurrentX(3750);
        p.Print(QStringLiteral("Fecha Próx."), false);
        p.setCurrentX(5500);
        p.Print(QStringLiteral("Nombre Asiento Periódico"));
        p.setCurrentY(p.CurrentY() + 200);
        p.setFontBold(false);
        p.setFontUnderline(false);
    };
    cabecera();
    for (const FilaListaPeriodicos& f : filas) {
        // The test comes before printing, so a row is never started where its line would pass the
        // printable height.
        if (!cabe(p)) {
            p.NewPage();
            cabecera();
        }
        p.setCurrentX(2000);
        p.Print(f.FechaIni, false);
        p.setCurrentX(3750);
        p.Print(f.FechaProx, false);
        p.setCurrentX(5500);
        p.Print(f.Nombre);
        p.setCurrentY(p.CurrentY() + 20);
    }
    p.EndDoc();
}

void ImprimirPeriodico(printer::PageSurface& p, const CabeceraPeriodico& c, const LineasPeriodicoGrid& lineas,
                       const QString& fuente, int tamano) {
    const printer::DocumentName nombre(QStringLiteral("Asiento Periódico"));  // it begins with the company
    p.setFontName(fuente);
    // Leaves size tamano + 1 without bold for the lines, and CurrentY 200 twips below the rules of
    // the columns.
    auto cabecera = [&] {
        p.setCurrentX(1500);
        p.setCurrentY(1000);
        p.setFontSize(tamano + 6);
        p.setFontBold(true);
        p.Print(c.empresa);
        p.setFontSize(tamano + 2);
        p.setFontBold(false);
        const double y = p.CurrentY();
        p.Line(1500, y, 10500, y);
        p.setCurrentY(y + 200);
        for (const QString& t : {QStringLiteral("Asiento periódico: ") + c.nombre.trimmed(),
                                 QStringLiteral("Fecha próximo vencimiento: ") + c.fechaProx,
                                 QStringLiteral("Periodicidad: ") + c.periodicidad.trimmed(),
                                 QStringLiteral("Descuadre: ") + c.descuadre}) {
            p.setCurrentX(1500);
            p.Print(t);
        }
        p.setFontSize(tamano + 1);
        p.setFontBold(true);
        p.setCurrentX(1500);
        p.Print(QStringLiteral("Cuenta"), false);
        p.setCurrentX(4200);
        p.Print(QStringLiteral("Concepto"), false);
        // The amount headings end at 8700 and 10500, the same edges used for the amounts below, so
        // both line up on the right. The last one ends the line.
        derecha(p, QStringLiteral("Debe"), 8700, false);
        derecha(p, QStringLiteral("Haber"), 10500, true);
        const double bajo = p.CurrentY();
        // One rule per column, with a gap of 200 twips between them; the last two end at the edges
        // where the amounts end.
        for (const auto& [x1, x2] : {std::pair{1500, 4000}, {4200, 6700}, {6900, 8700}, {8900, 10500}})
            p.Line(x1, bajo, x2, bajo);
        p.setCurrentY(bajo + 200);
        p.setFontBold(false);
    };
    // A name or concept that does not fit its column is cut to its longest beginning that does.
    auto ajustado = [&](const QString& celda) {
        const QString t = celda.trimmed();
        // 2700 is the distance from one text column to the next (1500 to 4200, 4200 to 6900),
        // while 2500 is the length of its rule. A text 2600 wide therefore stays whole, and one
        // 2800 wide is cut to fit 2500.
        return p.TextWidth(t) > 2700 ? Module1::AjustaTexto(t, 2500, p) : celda;
    };
    cabecera();
    for (const LineaPeriodicoGrid& l : lineas) {
        // A line that no longer fits goes on a new page under the heading, never lost below the printable area.
        if (!cabe(p)) {
            p.NewPage();
            cabecera();
        }
        // Only the last of the four prints ends the line, which keeps account, concept and both
        // amounts at one height.
        p.setCurrentX(1500);
        p.Print(ajustado(l[kpCuenta]), false);
        p.setCurrentX(4200);
        p.Print(ajustado(l[kpConcepto]), false);
        derecha(p, l[kpDebe], 8700, false);
        derecha(p, l[kpHaber], 10500, true);
    }
    p.EndDoc();
}

}  // namespace templates
