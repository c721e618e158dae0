#pragma once
// Limits of what a posting takes. Entry numbers: every writer takes
// MAX(NAs) + 1 of the journal, so a number near the top of a 32-bit integer
// would wrap and two entries would share one; our own limit stays far below
// it. VAT rates: a percentage, so that the check of a quota against its base
// means something.

#include "platform/db.h"

#include <QString>

namespace journal {

// The highest entry number the journal takes.
inline constexpr int kMaxAsiento = 999999999;

// "El número de asiento más alto que se admite es el 999.999.999."
QString AsientoFueraDeLimite();

// MAX(NAs) + 1 of that journal table (an attached one as "esquema.Diario"),
// read now; db::Error when it would pass kMaxAsiento.
int SiguienteAsiento(db::Connection& c, const QString& diario = QStringLiteral("Diario"));

// From 0 to 100.
bool PorcentajeValido(double porcentaje);
// "El tipo de IVA '...' no es válido: tiene que estar entre 0 y 100."
QString PorcentajeNoValido(const QString& texto);

}  // namespace journal
