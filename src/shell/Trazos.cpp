/*
 * Cuts a text to a printed width and builds the page-number text.
 */
#include "shell/Trazos.h"

#include "platform/format.h"
#include "shell/Module1.h"

#include <cmath>

namespace trazos {

QString Ajustado(const printer::PageSurface& p, const QString& t, double ancho) {
    // Rounded to nearest: a width of 99.5 admits a text 100 wide.
    const int a = int(std::lround(ancho));
    if (p.TextWidth(t) <= a) return t;
    return Module1::AjustaTexto(t, a, p);
}

QString TextoPagina(int n) { return QStringLiteral("Página nº ") + fmt::formatNumber(n, QStringLiteral("#,##0")); }

}  // namespace trazos
