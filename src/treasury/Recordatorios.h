#pragma once
// The reminders of the installation (Avisos of Bavis.mdb) as their list and
// calendar keep them: reading, adding, changing, the clearing of past
// one-off reminders, and the days of a month that a reminder falls on.

#include "platform/db.h"

#include <QDate>
#include <QString>
#include <array>
#include <set>
#include <vector>

namespace treasury {

struct Recordatorio {
    qint64 NAviso = 0;
    QDate Fecha;
    QString Texto;
    int Periodo = 0;  // repetitions a year; 0 (or null) once
};

// Every reminder, by date (one day's in the order stored).
std::vector<Recordatorio> LeerRecordatorios(db::Connection& bavis);
// periodo 0 stores no repetition. The add returns the new number.
qint64 AnadirRecordatorio(db::Connection& bavis, const QDate& fecha, const QString& texto, int periodo);
bool ModificarRecordatorio(db::Connection& bavis, qint64 nAviso, const QDate& fecha, const QString& texto, int periodo);
// Deletes the one-off reminders dated before today; returns how many.
int EliminarPasados(db::Connection& bavis, const QDate& hoy);

// The day number of each of the 42 cells of a month (six weeks, Monday
// first); 0 for a cell without a day.
std::array<int, 42> CeldasMes(int anio, int mes);
// The days of the month that carry a marker: reminders dated today or later
// on their own date, and repeating ones on the months a whole number of
// periods after their date.
std::set<int> DiasMarcados(const std::vector<Recordatorio>& avisos, int anio, int mes, const QDate& hoy);
// The reminders that fall on a day: on their own date, or repeating ones
// on the same day of a month a whole number of periods away.
std::vector<Recordatorio> AvisosDelDia(const std::vector<Recordatorio>& avisos, const QDate& dia);

}  // namespace treasury

namespace printer {
class PageSurface;
}

namespace treasury {

// The printed list of reminders (date, text, repetitions): the heading on
// the first page only, no page numbers; ends the document.
struct FilaAviso {
    QString fecha, texto, periodo;
};
void ImprimirAvisos(printer::PageSurface& p, const QString& empresa, const std::vector<FilaAviso>& filas,
                    const QString& fuente, int tamano);

}  // namespace treasury
