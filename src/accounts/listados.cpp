/*
 * Prints two kinds of list on a page surface: heading lines in falling font sizes, two column
 * titles with a rule under each, then the rows. The surface's font and current position carry over
 * from one call to the next, so the order of the calls decides the layout. Only bajar asks for a
 * new page, and it does not repeat the headings there.
 */
#include "accounts/listados.h"

#include "shell/Module1.h"

namespace accounts {

namespace {

constexpr double kArriba = 500;

// The size is relative to the list's own: with the default 9, a title with mas 6 prints at 15.
// Underline is set on every call, so leaving out subrayado turns it off.
void fuente(printer::PageSurface& p, const FuenteListado& f, int mas, bool negrita, bool subrayado = false) {
    p.setFontName(f.nombre);
    p.setFontSize(f.tamano + mas);
    p.setFontBold(negrita);
    p.setFontUnderline(subrayado);
}

void en(printer::PageSurface& p, double x, const QString& texto, bool finLinea) {
    p.setCurrentX(x);
    p.Print(texto, finLinea);
}

// Moves down by 'paso' before a row, starting a new page when the row
// would not fit.
void bajar(printer::PageSurface& p, double paso) {
    // A row that ends exactly at ScaleHeight still fits. The step is added after a page change
    // too, so with 50 the first row there starts at 550.
    if (p.CurrentY() + paso + p.TextHeight() > p.ScaleHeight()) {
        p.NewPage();
        p.setCurrentY(kArriba);
    }
    p.setCurrentY(p.CurrentY() + paso);
}

}  // namespace

void ImprimirCuentas(printer::PageSurface& p, bool cuentas, const QString& empresa, const QString& area,
                     const FilasListado& filas, const FuenteListado& f) {
    p.setCurrentY(kArriba);
    fuente(p, f, 6, true);
    en(p, 1000, cuentas ? QStringLiteral("Listado de Cuentas") : QStringLiteral("Listado de Subcuentas"), true);
    fuente(p, f, 4, true, true);
    en(p, 1000, QStringLiteral("Empresa: ") + empresa, true);
    p.setFontUnderline(false);
    p.setCurrentY(p.CurrentY() + 200);
    fuente(p, f, 2, true);
    en(p, 1000, QStringLiteral("Area: ") + area, true);
    p.setCurrentY(p.CurrentY() + 200);

    // x of the first and second column, and where the first rule ends and the second.
    const double x2 = cuentas ? 2500 : 6500;
    const double fin1 = cuentas ? 2350 : 6350;
    const double fin2 = cuentas ? 10000 : 11500;
    fuente(p, f, 1, true);
    en(p, 1000, cuentas ? QStringLiteral("Código") : QStringLiteral("Cuenta"), false);
    en(p, x2, cuentas ? QStringLiteral("Cuenta") : QStringLiteral("Subcuenta"), true);
    // y is put back after the two rules, so the rows do not depend on where Line leaves the
    // position.
    const double y = p.CurrentY();
    p.Line(1000, y, fin1, y);
    p.Line(x2, y, fin2, y);
    p.setCurrentY(y);

    fuente(p, f, 0, false);
    p.setCurrentY(p.CurrentY() + 200);
    for (const auto& [primera, segunda] : filas) {
        bajar(p, 50);
        // Each width given ends at the rule above it: 2500 + 7500 = 10000 for accounts, 1000 +
        // 5350 = 6350 and 6500 + 5000 = 11500 for subaccounts.
        if (cuentas) {
            en(p, 1150, primera, false);
            en(p, 2500, Module1::AjustaTexto(segunda, 7500, p), true);
        } else {
            en(p, 1000, Module1::AjustaTexto(primera, 5350, p), false);
            en(p, 6500, Module1::AjustaTexto(segunda, 5000, p), true);
        }
    }
    p.EndDoc();
}

void ImprimirConceptos(printer::PageSurface& p, const QString& empresa, const FilasListado& filas,
                       const FuenteListado& f) {
    p.setCurrentY(kArriba);
    fuente(p, f, 6, true);
    en(p, 1000, QStringLiteral("Conceptos predefinidos"), true);
    p.Line(1000, p.CurrentY(), 7000, p.CurrentY());
    p.setCurrentY(p.CurrentY() + 100);
    fuente(p, f, 2, false);
    en(p, 1000, empresa, true);
    p.setCurrentY(p.CurrentY() + 200);
    fuente(p, f, 0, true);
    en(p, 1000, QStringLiteral("Código"), false);
    en(p, 2200, QStringLiteral("Concepto"), true);
    const double y = p.CurrentY();
    p.Line(1000, y, 2050, y);
    p.Line(2200, y, 7000, y);
    p.setCurrentY(y);
    // Only bold changes; the font name and size of the column titles stay for the rows.
    p.setFontBold(false);
    p.setCurrentY(p.CurrentY() + 200);
    for (const auto& [codigo, texto] : filas) {
        bajar(p, 50);
        en(p, 1200, codigo, false);
        en(p, 2200, texto, true);
    }
    p.EndDoc();
}

}  // namespace accounts
