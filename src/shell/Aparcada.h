#pragma once
// Parked subaccounts: the one rule every list of subaccounts follows.

#include <QString>
#include <QtGlobal>

namespace Module1 {

// A parked subaccount is left out of the lists: Aparcada true and
// 0 < Desde <= the open year. A Null in Aparcada or in Desde keeps the row.
inline bool SubcuentaAparcada(bool aparcada, qint64 desde, int ejercicio) {
    return aparcada && desde > 0 && desde <= ejercicio;
}

// The same rule as an SQL condition on Cuentas that holds for the rows
// kept; anio names the parameter that carries the year ("?" or "?2").
inline QString SqlNoAparcada(const QString& anio = QStringLiteral("?")) {
    return QStringLiteral("NOT (COALESCE(Aparcada, 0) <> 0 AND COALESCE(Desde, 0) > 0 AND Desde <= %1)").arg(anio);
}

}  // namespace Module1
