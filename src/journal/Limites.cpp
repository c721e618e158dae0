/*
 * Numbers new journal entries and judges VAT percentages. A number that would pass the ceiling
 * ends in a db::Error, while a bad percentage gives just false, and the caller fetches the message
 * text separately.
 */
#include "journal/Limites.h"

#include "platform/format.h"

#include <algorithm>
#include <cmath>

namespace journal {

QString AsientoFueraDeLimite() {
    return QStringLiteral("El número de asiento más alto que se admite es el %1.")
        .arg(fmt::formatNumber(kMaxAsiento, QStringLiteral("#,##0")));
}

int SiguienteAsiento(db::Connection& c, const QString& diario) {
    // Read as 64 bits: a file written elsewhere may hold anything. The
    // journal's own text is made once: a long posting asks at every entry.
    static const QString delDiario = QStringLiteral("SELECT COALESCE(MAX(NAs), 0) FROM Diario");
    const QString sql =
        diario == QLatin1String("Diario") ? delDiario : QStringLiteral("SELECT COALESCE(MAX(NAs), 0) FROM %1").arg(diario);
    const qint64 maximo = c.scalar(sql).toLongLong();
    // The highest number in use must stay below the ceiling, as the result is one more: 999999998
    // still gives 999999999, and 999999999 throws.
    if (maximo >= kMaxAsiento)
        throw db::Error(QStringLiteral("No quedan números de asiento: el más alto del Diario es el %1 y no se admite "
                                       "ninguno por encima de %2. Renumere el Diario completo y vuelva a intentarlo.")
                            .arg(fmt::formatNumber(double(maximo), QStringLiteral("#,##0")),
                                 fmt::formatNumber(kMaxAsiento, QStringLiteral("#,##0"))));
    // An empty journal, or one with a negative maximum such as -5, starts at 1. The cast to int
    // fits because of the check above.
    return int(std::max<qint64>(maximo, 0)) + 1;
}

bool PorcentajeValido(double porcentaje) { return std::isfinite(porcentaje) && porcentaje >= 0 && porcentaje <= 100; }

QString PorcentajeNoValido(const QString& texto) {
    return QStringLiteral("El tipo de IVA '%1' no es válido: tiene que estar entre 0 y 100.").arg(texto.trimmed());
}

}  // namespace journal
