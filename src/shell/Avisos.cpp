/*
 * Works in three passes: reads the reminders, stores the moved dates in one transaction, then
 * picks those due by their new dates. Rows without a valid date are skipped.
 */
#include "shell/Avisos.h"

#include <algorithm>
#include <cmath>

namespace avisos {

// Periodo is the number of times a year and must not be 0: 5 gives 2.4, so 2 months; 30 gives 0.4,
// raised to 1.
int MesesPeriodo(int periodo) { return std::max(1, int(std::lround(12.0 / periodo))); }

std::vector<Aviso> EscanearAvisos(db::Connection& bavis, const QDate& hoy, int diasAv) {
    struct Fila {
        Aviso aviso;
        bool mover = false;
    };
    std::vector<Fila> filas;
    auto q = bavis.prepare(QStringLiteral("SELECT NAviso, Fecha, Texto, Periodo FROM Avisos ORDER BY rowid"));
    while (q.step()) {
        Fila f;
        f.aviso.NAviso = q.integer(0);
        f.aviso.Fecha = QDate::fromString(q.text(1).left(10), Qt::ISODate);
        f.aviso.Texto = q.text(2);
        if (!f.aviso.Fecha.isValid()) continue;
        if (!q.isNull(3) && q.integer(3) > 0 && f.aviso.Fecha < hoy) {
            f.aviso.Fecha = f.aviso.Fecha.addMonths(MesesPeriodo(int(q.integer(3))));
            f.mover = true;
        }
        filas.push_back(f);
    }
    q.reset();

    db::Transaction t(bavis);
    for (const Fila& f : filas)
        if (f.mover)
            bavis.execute(QStringLiteral("UPDATE Avisos SET Fecha = ? WHERE NAviso = ?"),
                          {f.aviso.Fecha.toString(Qt::ISODate), f.aviso.NAviso});
    t.commit();

    std::vector<Aviso> debidos;
    // Both ends are strict: for the 10th with diasAv 3, hoy may be the 8th, 9th or 10th. With
    // diasAv 0 nothing is due.
    for (const Fila& f : filas)
        if (f.aviso.Fecha.addDays(-diasAv) < hoy && f.aviso.Fecha.addDays(1) > hoy) debidos.push_back(f.aviso);
    return debidos;
}

bool EliminarAviso(db::Connection& bavis, qint64 nAviso) {
    return bavis.execute(QStringLiteral("DELETE FROM Avisos WHERE NAviso = ?"), {nAviso}) > 0;
}

}  // namespace avisos
