#include "tax/FNum.h"

#include "platform/cents.h"

#include <cmath>

namespace agencia {

QString FNum(double importe, int ancho) {
    // Beyond this the cents no longer fit a 64-bit integer; no field is that wide.
    if (!std::isfinite(importe) || std::fabs(importe) >= 1e16 || ancho < 1)
        return {};
    const qint64 c = fmt::cents(importe);
    const bool negativo = c < 0;
    const qint64 a = negativo ? -c : c;
    const QString entero = QString::number(a / 100);
    const int sitio = negativo ? ancho - 1 : ancho;
    if (entero.size() > sitio)
        return {};
    QString r = negativo ? QStringLiteral("N") : QString();
    r += entero.rightJustified(sitio, QLatin1Char('0'));
    r += QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
    return r;
}

}  // namespace agencia
