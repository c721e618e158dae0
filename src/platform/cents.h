#pragma once
// Amounts in whole cents, for code that adds up and shows many of them
// (books, statements): quick, and the same rounding as fmt::roundCents.

#include <QString>

namespace fmt {

// Whole cents of an amount, half away from zero, as roundCents reads it.
qint64 cents(double value);
// "Standard" text of an amount in cents (1.234,56).
QString standardCents(qint64 cents);
// The same text written backwards ending at end; returns where it starts.
// Needs 32 chars of room.
char* writeStandardCents(qint64 cents, char* end);

}  // namespace fmt
