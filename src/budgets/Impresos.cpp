/*
 * Draws two documents on a page surface: a budget by itself, and a budget compared with actual
 * amounts. Both receive text that is already formatted and place it by moving the surface's
 * current position, with amounts aligned on their right edge. Font changes must come before
 * measuring, since widths and heights depend on the font in force. Page breaks are made by hand:
 * the plain budget checks for room before each title, line and total, while the comparison checks
 * after each row and repeats its heading on the new page.
 */
#include "budgets/Impresos.h"
#include "shell/Trazos.h"

#include "platform/cents.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "platform/printer_layout.h"
#include "shell/Module1.h"

namespace presupuestos {

namespace {

constexpr double kIzquierda = 1400;
constexpr double kPrimera = 500;
// Limits names so that they stay clear of the amounts. In the comparison a name starts at 1400 and
// ends by 5179, with the first amount's right edge at 6500.
constexpr int kAnchoNombre = 3779;

using trazos::TextoPagina;

// Prints the text so that it ends at x, on the current line.
void ADerecha(printer::PageSurface& p, const QString& t, double x, bool finLinea) {
    // A text 900 wide that must end at 6500 starts at 5600. With finLinea false the line stays
    // open for the next column; the last column of a row passes true.
    p.setCurrentX(x - p.TextWidth(t));
    p.Print(t, finLinea);
}

// The longest left part of a name that fits its column, or the name as it is.
QString Nombre(printer::PageSurface& p, const QString& nombre) {
    const QString t = nombre.trimmed();
    // The width is measured without outer blanks and in the current font, so the row's bold or
    // italic must already be set.
    if (p.TextWidth(t) > kAnchoNombre) return Module1::AjustaTexto(t, kAnchoNombre, p);
    return nombre;
}

}  // namespace

void ImprimirPresupuesto(const DatosPresupuesto& d, printer::PageSurface& p) {
    // These two objects are never used again but must remain named locals: they then live until
    // the function returns, after EndDoc, whereas temporaries would be gone before the first line
    // was printed.
    const printer::DocumentName nombre(QStringLiteral("Presupuesto ") + d.nombre);  // it begins with the company
    const printer::DocumentYear ejercicio(d.año.trimmed().toInt());  // the budget's, not the open one
    const double W = p.ScaleWidth(), H = p.ScaleHeight();
    p.setCurrentX(kIzquierda);
    p.setCurrentY(kPrimera);
    p.setFontName(d.fuente);
    p.setFontSize(d.tamaño + 6);
    p.setFontBold(true);
    p.Print(d.empresa);
    // Draws a rule at the current height and sets that height again, so what follows is placed
    // from the rule and does not depend on where Line leaves the position.
    auto regla = [&](double x1, double x2) {
        const double y = p.CurrentY();
        p.Line(x1, y, x2, y);
        p.setCurrentY(y);
    };
    regla(kIzquierda, W - 2000);
    p.setCurrentY(p.CurrentY() + 100);
    p.setFontSize(d.tamaño + 2);
    p.setFontBold(false);
    p.setCurrentX(kIzquierda);
    p.Print(QStringLiteral("Presupuesto: ") + d.nombre);
    p.setCurrentX(kIzquierda);
    p.Print(QStringLiteral("Ejercicio: ") + d.año);
    regla(kIzquierda, W - 2000);
    p.setCurrentY(p.CurrentY() + 250);
    p.setFontSize(d.tamaño);
    p.setFontBold(true);
    p.setCurrentX(2330);
    p.Print(QStringLiteral("CUENTA"), false);
    ADerecha(p, QStringLiteral("PRESUPUESTADO"), W - 3800, true);
    p.setFontBold(false);
    regla(2330, W - 5800);
    regla(W - 5600, W - 3800);

    // The surface does not break pages by itself: a line that would run past
    // the bottom starts the next page.
    auto cabe = [&] {
        // With a height of 15000 and lines of 220, a line at 14850 would reach 15070 and so goes
        // to the next page at 500. The test uses the current font's height, so it follows the font
        // changes, and it precedes setCurrentX because a new page may move the position.
        if (p.CurrentY() + p.TextHeight() > H) {
            p.NewPage();
            p.setCurrentY(kPrimera);
        }
    };
    // Prints a half of the budget: underlined title after a gap, its lines, and a bold total. It
    // leaves bold and underline off, so the next section starts from a known state.
    auto seccion = [&](const QString& titulo, double antes, const std::vector<std::pair<QString, QString>>& lineas,
                       const QString& total, const QString& caption) {
        p.setCurrentY(p.CurrentY() + antes);
        p.setFontBold(true);
        p.setFontUnderline(true);
        cabe();
        p.setCurrentX(kIzquierda);
        p.Print(titulo);
        p.setFontBold(false);
        p.setFontUnderline(false);
        p.setCurrentY(p.CurrentY() + 200);
        for (const auto& [nombre, importe] : lineas) {
            cabe();
            p.setCurrentX(2330);
            p.Print(Nombre(p, nombre), false);
            ADerecha(p, importe, W - 3800, true);
        }
        p.setFontBold(true);
        cabe();
        p.setCurrentX(2330);
        p.Print(caption, false);
        // A half that never had a line has an empty total label.
        const QString t = total.isEmpty() ? fmt::standardCents(0) : total.left(total.size() - 1);
        ADerecha(p, t, W - 3800, true);
        p.setFontBold(false);
    };
    seccion(QStringLiteral("INGRESOS"), 200, d.ingresos, d.totalIngresos, QStringLiteral("TOTAL INGRESOS"));
    seccion(QStringLiteral("GASTOS"), 100, d.gastos, d.totalGastos, QStringLiteral("TOTAL GASTOS"));

    // A budget that fits on one page gets no number. On a longer one the last page is numbered,
    // provided the text ended above the strip kept for it.
    if (p.CurrentY() < H - 2150 && p.Page() > 1) {
        p.setCurrentY(H - 1835);
        p.Print();
        p.setCurrentX(kIzquierda);
        p.Print(TextoPagina(p.Page()));
    }
    p.EndDoc();
}

// Prints the rows in the order given and calculates nothing: the four texts and the style of each
// row were settled by the caller.
void ImprimirComparacion(const DatosComparacion& d, printer::PageSurface& p) {
    const printer::DocumentYear ejercicio(d.año.trimmed().toInt());  // the budget's, not the open one
    // It begins with the company; the budget's own printout is named "Presupuesto" and its name.
    const printer::DocumentName nombre(QStringLiteral("Presupuesto ") + d.nombre.trimmed() + QStringLiteral(", ") +
                                       d.periodo.trimmed());
    // Right edges of the three amount columns. They are fixed positions and do not follow the page
    // width, so the rules in the heading have to be changed along with them.
    constexpr double kPresupuesto = 6500, kRealizado = 8500, kDiferencia = 10500;
    const double H = p.ScaleHeight();
    // Height from which a row counts as the last of its page. On a page 15840 high it is 13690,
    // which leaves room below for the row that crosses it and for the page number.
    const double umbral = H - 2150;
    p.setFontName(d.fuente);
    auto estilo = [&](bool negrita, bool subrayado, bool cursiva) {
        p.setFontBold(negrita);
        p.setFontUnderline(subrayado);
        p.setFontItalic(cursiva);
    };
    auto regla = [&](double x1, double x2) {
        const double y = p.CurrentY();
        p.Line(x1, y, x2, y);
        p.setCurrentY(y);
    };
    // Sets its own size and style at each step because it is also called after a page break, and
    // ends in the normal size without bold, placed for the first row.
    auto cabecera = [&] {
        p.setFontSize(d.tamaño + 6);
        estilo(true, false, false);
        p.setCurrentX(kIzquierda);
        p.setCurrentY(kPrimera);
        p.Print(d.empresa);
        regla(kIzquierda, kDiferencia);
        p.setCurrentY(p.CurrentY() + 100);
        p.setFontSize(d.tamaño + 2);
        p.setFontBold(false);
        p.setCurrentX(kIzquierda);
        p.Print(QStringLiteral("Presupuesto: ") + d.nombre);
        p.setCurrentX(kIzquierda);
        p.Print(QStringLiteral("Ejercicio: ") + d.año, false);
        p.Print(QStringLiteral("  Periodo: ") + d.periodo);
        regla(kIzquierda, kDiferencia);
        p.setCurrentY(p.CurrentY() + 200);
        p.setFontSize(d.tamaño);
        p.setFontBold(true);
        p.setCurrentX(kIzquierda);
        p.Print(QStringLiteral("CUENTA"), false);
        ADerecha(p, QStringLiteral("Presupuestado"), kPresupuesto, false);
        ADerecha(p, QStringLiteral("Realizado"), kRealizado, false);
        ADerecha(p, QStringLiteral("Diferencias"), kDiferencia, true);
        p.setFontBold(false);
        // Each rule spans one column, with gaps of 200 between them: 4500 to 4700, 6500 to 6700
        // and 8500 to 8700.
        regla(kIzquierda, 4500);
        regla(4700, kPresupuesto);
        regla(6700, kRealizado);
        regla(8700, kDiferencia);
        p.setCurrentY(p.CurrentY() + 200);
    };
    cabecera();
    for (const FilaInforme& f : d.filas) {
        // Every case sets bold, underline and italic together, so nothing carries over from the
        // previous row. Subaccounts without a budget, orange on screen, are told apart by italics
        // on paper.
        switch (f.estilo) {
        case FilaInforme::Negrita: estilo(true, false, false); break;
        case FilaInforme::Titulo: estilo(true, true, false); break;
        case FilaInforme::SinPresupuesto: estilo(false, false, true); break;
        default: estilo(false, false, false); break;
        }
        p.setCurrentX(kIzquierda);
        p.Print(Nombre(p, f.celdas[0]), false);
        ADerecha(p, f.celdas[1], kPresupuesto, false);
        ADerecha(p, f.celdas[2], kRealizado, false);
        ADerecha(p, f.celdas[3], kDiferencia, true);
        // Tested once the row is printed, so the row that reaches the limit still belongs to this
        // page. The style is cleared for the page number, which has to be printed before NewPage
        // while Page() still gives the page being left.
        if (p.CurrentY() >= umbral) {
            estilo(false, false, false);
            p.setCurrentY(p.CurrentY() + 150);
            p.setCurrentX(kIzquierda);
            p.Print(TextoPagina(p.Page()));
            p.NewPage();
            cabecera();
        }
    }
    // Closes the last page with its number at a fixed height, and leaves a one-page document
    // without any.
    if (p.CurrentY() < umbral) {
        p.setCurrentY(H - 1835);
        estilo(false, false, false);
        if (p.Page() > 1) {
            p.setCurrentX(kIzquierda);
            p.Print(TextoPagina(p.Page()));
        }
    }
    p.EndDoc();
}

}  // namespace presupuestos
