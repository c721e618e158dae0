#pragma once
// Matching keys (Diario.CasacionH): the moment a start was marked, as days
// since 30 December 1899 with the time of day as the fraction. A key names
// its second: lines whose keys fall in one second are one matching, so keys
// of earlier files that were cut to fewer digits still group their lines.
// Its text is the shortest one that reads back as the same number, so a key
// read into a grid and written back is stored unchanged.

#include "platform/db.h"

#include <QDateTime>
#include <QString>

namespace journal {

// The whole second of a moment as a key.
double ClaveDeMomento(const QDateTime& t);
// The second a key names (0 for none).
qint64 SegundoClave(double clave);
inline bool MismaClave(double a, double b) { return SegundoClave(a) == SegundoClave(b); }
// "0" for none.
QString TextoClave(double clave);
// Point or comma as the separator; 0 for an empty text or one that is no number.
double ClaveDeTexto(const QString& texto);
// The first whole-second key from the moment on that no journal line uses.
double ClaveLibre(db::Connection& c, const QDateTime& desde);
double ClaveLibre(db::Connection& c, double desde);

// SQL condition (two values to bind, from ValoresClave) that holds for the
// lines of that key's matching; uses the index on CasacionH.
inline constexpr const char* kCondicionClave =
    "CasacionH BETWEEN ? AND ? AND round(CasacionH * 86400) = ?";
QVariantList ValoresClave(double clave);

}  // namespace journal
