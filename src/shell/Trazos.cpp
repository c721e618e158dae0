#include "shell/Trazos.h"

#include "shell/Module1.h"

#include <cmath>

namespace trazos {

QString Ajustado(const printer::PageSurface& p, const QString& t, double ancho) {
    const int a = int(std::lround(ancho));
    if (p.TextWidth(t) <= a) return t;
    return Module1::AjustaTexto(t, a, p);
}

}  // namespace trazos
