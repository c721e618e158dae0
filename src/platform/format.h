#pragma once
// Number and date formats with fixed Spanish separators ("." thousands,
// "," decimals), independent of the locale's data. Rounding is half away
// from zero, as the classic formats do.

#include <QDate>
#include <QString>
#include <QStringView>

namespace fmt {

// Named formats "Standard" (1.234,56), "General Number" (1234,56; no
// thousands, up to 15 significant digits, no trailing zeros), "Fixed"
// (1234,56), "Percent"; and patterns built of 0 # , . such as "#,##0.00",
// "#,##0", "#,###", "00#", "0000", "0.00".
QString formatNumber(double value, const QString& format);

// "Short Date" (dd/MM/yyyy), "Long Date", and patterns in the classic
// letters: d dd ddd dddd m mm mmm mmmm yy yyyy (m is the month).
QString formatDate(const QDate& date, const QString& format);

// Reads a number in the house form, as our own formats write it and
// whatever the separator in force: "1.234,56" -> 1234.56, "-12,5" -> -12.5,
// "" -> 0 with *ok false. A lone "." followed by other than three digits
// counts as a decimal point ("12.5" -> 12.5).
double parseShown(const QString& text, bool* ok = nullptr);

// The whole part of a number (before any decimal comma) written in
// thousands groups: a leading group of digits that is a real number (not
// "0" or nothing), then groups of exactly three digits, each after a ".":
// "1.234", "1234.567", "1.234.567". Every reader of numbers groups by it.
bool thousandsGrouped(QStringView whole);

// Reads a number the user typed, by the separator in force
// (inputs::PuntoDecimal). Under the comma, as parseShown. Under the point,
// a "," is a "." and the one "." is the decimal point, never thousands
// ("1.500" -> 1.5, "1,5" -> 1.5); a text that can only be the house form
// ("1.234,56", "1.234.567") still reads as parseShown reads it.
double parseNumber(const QString& text, bool* ok = nullptr);

// Rounds to cents, half away from zero.
double roundCents(double value);
// Money equality: the two amounts are the same number of cents.
bool sameCents(double a, double b);

// The largest amount, positive or negative, that a box takes and an engine
// computes with: 999.999.999.999,99. Its cents, and the sums of many lines
// of them, are exact in a double and in a 64-bit integer.
inline constexpr double kMaxAmount = 999999999999.99;
// False beyond kMaxAmount (once rounded to cents), and for NaN or infinity.
bool amountInRange(double value);
// The refusal of such an amount: "El importe ... supera el máximo de
// 999.999.999.999,99."
QString amountOutOfRange(const QString& typed);

}  // namespace fmt
