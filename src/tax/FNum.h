#pragma once
// The fixed-width number field of the tax agency's exchange records: an "N"
// for a negative amount, the whole part filled with zeros on the left, and
// always two decimals, with no separators.

#include <QString>

namespace agencia {

// The field of width + 2 characters; "" when the whole part has more digits
// than the field holds (one fewer when negative, for the sign).
QString FNum(double importe, int ancho);

}  // namespace agencia
