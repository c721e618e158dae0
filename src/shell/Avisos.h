#pragma once
// The start-up scan of the reminders (Avisos of Bavis.mdb).

#include "platform/db.h"

#include <QDate>
#include <QString>
#include <vector>

namespace avisos {

struct Aviso {
    QDate Fecha;
    QString Texto;
    qint64 NAviso = 0;
};

// Months a repeating reminder moves on: 12 / Periodo to the nearest whole
// month, at least one.
int MesesPeriodo(int periodo);

// Moves each repeating reminder whose date has passed on by its period, once
// (one transaction for all of them), and returns the reminders due today:
// from diasAv - 1 days before their date up to the date itself, with the
// date as it now stands, in the order the table holds them.
std::vector<Aviso> EscanearAvisos(db::Connection& bavis, const QDate& hoy, int diasAv);

// Deletes one reminder; false when there was no such row.
bool EliminarAviso(db::Connection& bavis, qint64 nAviso);

}  // namespace avisos
