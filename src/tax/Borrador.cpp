/*
 * Places text on a page by absolute position and prints the heading of the drafts. texto and
 * derecha leave the line open, so several columns can share it until fin ends it; baja and raya
 * work from the height reached. Cabecera leaves tallaPeriodo as the font size, without bold, and
 * the page continues with that.
 */
#include "tax/Borrador.h"

#include "platform/cents.h"
#include "platform/format.h"
#include "platform/printer.h"
#include "shell/Module1.h"

namespace borrador {

QString Estandar(double v) { return fmt::formatNumber(fmt::roundCents(v), QStringLiteral("Standard")); }

void Pagina::texto(double x, const QString& t) {
    p_.setCurrentX(x);
    p_.Print(t, false);
}
// The width is measured in the font in force, so the font is set before the call: a text 800 wide
// against the edge 9600 starts at 8800.
void Pagina::derecha(double borde, const QString& t) { texto(borde - p_.TextWidth(t), t); }
void Pagina::fin() { p_.Print(); }
void Pagina::baja(double dy) { p_.setCurrentY(p_.CurrentY() + dy); }
void Pagina::raya(double x1) { p_.Line(x1, p_.CurrentY(), 9600, p_.CurrentY()); }
void Pagina::linea(const QString& etiqueta, const QString& valor) {
    texto(1800, etiqueta);
    if (!valor.isEmpty()) derecha(9600, valor);
    fin();
}

double Talla() { return Module1::TFuenteImpresion > 0 ? Module1::TFuenteImpresion : 10; }

void Cabecera(Pagina& g, const QString& titulo, const QString& empresa, const QString& periodo, double tallaPeriodo) {
    printer::PageSurface& p = g.p_;
    const double talla = Talla();
    if (!Module1::NFuenteImpresion.isEmpty()) p.setFontName(Module1::NFuenteImpresion);
    p.setCurrentY(500);
    p.setFontSize(talla + 6);
    p.setFontBold(true);
    p.setFontItalic(false);
    p.setFontUnderline(false);
    g.texto(1000, titulo);
    g.fin();
    g.raya(1000);
    g.baja(100);
    p.setFontSize(talla + 2);
    p.setFontBold(false);
    g.texto(1000, empresa);
    g.fin();
    p.setFontSize(tallaPeriodo);
    g.texto(1000, periodo);
    g.fin();
    g.raya(1000);
    g.baja(50);
    g.raya(1000);
    g.baja(800);
}

}  // namespace borrador
