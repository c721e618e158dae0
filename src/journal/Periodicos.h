#pragma once
// The periodic entries that fall due: their names, the rows of one entry,
// the advance of the next date after a posting and the deletion of an entry.
// No window here: the start-up run and its confirmation dialog use these.

#include "platform/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace journal {

// An entry is its rows of exactly the same stored name. Names that an
// earlier build stored apart but equal without regard to case, accents or
// outer blanks ("Alquiler", "alquiler ") are entries of their own: every
// reader below takes the stored name as it is, and the list tells them
// apart by their rows (NombreDeFila).

// One row of Periodicos, as the start-up run reads it.
struct FilaPeriodica {
    qint64 IdLinea = 0;
    int Periodicidad = 0;
    QDate FechaIni, FechaProx;  // invalid when the stored text is no date
    QString Sector, NCuenta, Concepto, Documento;
    double Debe = 0, Haber = 0;
};

// The stored names of the periodic entries, one each, in name order.
QStringList NombresPeriodicos(db::Connection& bavar);
// The rows of the entry of that name, in the order they were saved.
std::vector<FilaPeriodica> FilasPeriodico(db::Connection& bavar, const QString& nombre);

// The next date after a posting: the step of the periodicity, then, for
// monthly and longer ones, forward within the month towards the day of the
// month of FechaIni. An unknown periodicity leaves the date as it is.
QDate AvanzarFechaProx(const QDate& prox, int periodicidad, const QDate& ini);

// Moves FechaProx of every row of the name on by its own periodicity, on the
// connection given and in the schema named (a company file attached to the
// year's connection, or "main"). Returns the last row's new date (invalid
// when the entry has no rows). Runs inside the caller's transaction when
// there is one.
QDate AvanzarPeriodico(db::Connection& c, const QString& nombre, const QString& esquema = QStringLiteral("main"));

// Deletes every row of the entry, all or none; returns how many.
int EliminarPeriodico(db::Connection& bavar, const QString& nombre);

// The stored name of the entry that row belongs to; nullopt when the row is
// gone.
std::optional<QString> NombreDeFila(db::Connection& bavar, qint64 IdLinea);

}  // namespace journal
