/*
 * Computes the next date of a periodic entry, checks its name and writes its lines to Periodicos.
 * GuardarPeriodico ties the check and the rows together in one transaction, while
 * EscribirFilasPeriodico leaves the transaction to its caller.
 */
#include "journal/Form59Periodico.h"

#include "platform/format.h"

namespace journal {

// Feeding a result back in does not restore a lost day: 31 January gives 28 February, and that
// gives 28 March.
QDate FechaProxima(const QDate& desde, int periodicidad) {
    switch (periodicidad) {
    case 365: return desde.addDays(1);
    case 52: return desde.addDays(7);
    case 26: return desde.addDays(14);
    case 12: return desde.addMonths(1);
    case 6: return desde.addMonths(2);
    case 4: return desde.addMonths(3);
    case 2: return desde.addMonths(6);
    case 1: return desde.addYears(1);
    default: return QDate();
    }
}

QString ComprobarNombrePeriodico(db::Connection& bavar, const QString& tecleado) {
    // Stored trimmed: the blanks around a name are no part of it.
    const QString nombre = tecleado.trimmed();
    if (nombre.size() > kMaxNombrePeriodico)
        return QStringLiteral("El nombre del Asiento periódico no puede tener más de %1 caracteres.")
            .arg(kMaxNombrePeriodico);
    // Compared as every other reader of Periodicos compares Nombre: a name
    // that differs only in case or accents would share the other's rows.
    auto st = bavar.prepare(QStringLiteral("SELECT 1 FROM Periodicos WHERE trim(Nombre) = ? COLLATE ES LIMIT 1"));
    st.bind(1, nombre);
    if (st.step()) return QStringLiteral("Ya existe un Asiento periódico con ese nombre. Por favor ponga otro.");
    return QString();
}

void GuardarPeriodico(db::Connection& bavar, const Periodico& p) {
    db::Transaction t(bavar);
    // Checked again inside the transaction, since the name may have been taken after the user
    // typed it. The throw leaves before commit.
    const QString motivo = ComprobarNombrePeriodico(bavar, p.Nombre);
    if (!motivo.isEmpty()) throw db::Error(motivo);
    Periodico q = p;
    q.Nombre = p.Nombre.trimmed();
    EscribirFilasPeriodico(bavar, q);
    t.commit();
}

void EscribirFilasPeriodico(db::Connection& bavar, const Periodico& p) {
    if (!p.FechaIni.isValid() || !p.FechaProx.isValid()) throw db::Error(QStringLiteral("La fecha no es correcta."));
    // Zero or less becomes a null variant, which is stored as NULL.
    const QVariant periodicidad = p.Periodicidad > 0 ? QVariant(p.Periodicidad) : QVariant();
    db::Statement s = bavar.prepare(QStringLiteral("INSERT INTO Periodicos (Nombre, Periodicidad, FechaIni, FechaProx, "
                                                   "Sector, NCuenta, Concepto, Debe, Haber, Documento) "
                                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Name, dates, periodicity and sector are repeated in each row, so an entry without lines
    // leaves no trace in the table.
    for (const LineaPeriodica& l : p.lineas) {
        s.reset();
        s.bindAll({p.Nombre, periodicidad, p.FechaIni.toString(Qt::ISODate), p.FechaProx.toString(Qt::ISODate), p.Sector,
                   l.NCuenta.trimmed(), l.Concepto.trimmed(), fmt::roundCents(l.Debe), fmt::roundCents(l.Haber),
                   l.Documento});
        s.step();
    }
}

}  // namespace journal
