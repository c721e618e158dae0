#pragma once
// Colours as the settings keep them: a Windows colour value in decimal, either
// an RGB colour stored blue-green-red (red in the low byte) or a system-colour
// code (&H80000000 + index, e.g. -2147483643 the window background) that
// stands for a colour of the palette in force.

#include <QColor>
#include <QString>
#include <optional>

namespace colores {

// The colour a stored value stands for; nullopt for an empty or unknown value.
std::optional<QColor> ColorWindows(const QString& valor);
std::optional<QColor> ColorWindows(qint64 valor);
// The value of an RGB colour (blue-green-red).
qint64 ValorRGB(const QColor& c);

// The system-colour code of the window background.
inline constexpr qint64 kFondoVentana = -2147483643;
// The board's colour by design (&H00FEDDD8&), the one "Pre&determinado" gives.
inline constexpr qint64 kPredeterminado = 16702936;

// The board's colour (NorvaltaPro, Imagen, Color): nullopt when empty or
// unknown, so the design colours stay.
std::optional<QColor> ColorTablero();

}  // namespace colores
