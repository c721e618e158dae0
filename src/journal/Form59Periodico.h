#pragma once
// Saving an entry as a periodic entry: the next date of each periodicity,
// the name check and the rows of Periodicos, written in one transaction.

#include "platform/db.h"

#include <QDate>
#include <QString>
#include <vector>

namespace journal {

// Periods per year: 365, 52, 26, 12, 6, 4, 2 or 1. Months keep the day of
// the month, or fall on the last day of a shorter month (31 January + 1
// month = 28 or 29 February). An unknown periodicity gives an invalid date.
QDate FechaProxima(const QDate& desde, int periodicidad);

// The longest name Periodicos keeps.
inline constexpr int kMaxNombrePeriodico = 30;

// "" when the name may be used; else the message to show (a name already
// used, both trimmed, without regard to case or accents, or one that is too
// long).
QString ComprobarNombrePeriodico(db::Connection& bavar, const QString& nombre);

struct LineaPeriodica {
    QString NCuenta, Concepto;
    double Debe = 0, Haber = 0;
    QString Documento;
};

struct Periodico {
    QString Nombre;
    int Periodicidad = 12;
    QDate FechaIni, FechaProx;
    QString Sector;
    std::vector<LineaPeriodica> lineas;
};

// Every line a row, in order, under the name trimmed, in one transaction;
// throws db::Error (a name that fails ComprobarNombrePeriodico included)
// with nothing written.
void GuardarPeriodico(db::Connection& bavar, const Periodico& p);
// The rows alone, in the caller's transaction, without the name check (a
// rewrite keeps its name). A periodicity of 0 is written as none.
void EscribirFilasPeriodico(db::Connection& bavar, const Periodico& p);

}  // namespace journal
