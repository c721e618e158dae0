#pragma once
// The strokes every printout is drawn with, on a page surface: a text at a
// position or ending at one, the end of a line, a rule at the current line
// and the size and weight of the font.

#include "platform/printer.h"

namespace trazos {

// The text at x, the line kept.
inline void En(printer::PageSurface& p, double x, const QString& t) {
    p.setCurrentX(x);
    p.Print(t, false);
}
// The text ending at x.
inline void Derecha(printer::PageSurface& p, double x, const QString& t) {
    p.setCurrentX(x - p.TextWidth(t));
    p.Print(t, false);
}
inline void FinLinea(printer::PageSurface& p) { p.Print(QString(), true); }
inline void Regla(printer::PageSurface& p, double x1, double x2) {
    const double y = p.CurrentY();
    p.Line(x1, y, x2, y);
}
inline void Fuente(printer::PageSurface& p, int puntos, bool negrita) {
    p.setFontSize(puntos);
    p.setFontBold(negrita);
}
// The longest beginning of the text that fits the width in the surface's
// font; the text itself when it fits, "" when not even its first character does.
QString Ajustado(const printer::PageSurface& p, const QString& t, double ancho);
// The left edge a margin gives: 0 stands for 600.
inline double Izquierda(double margen) { return margen == 0 ? 600 : margen; }
// "Página nº " and the page number, as every printout numbers its pages.
QString TextoPagina(int n);

}  // namespace trazos
