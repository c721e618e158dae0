/*
 * Reads, advances and deletes periodic entries, which are sets of rows in Periodicos sharing one
 * stored name. Lookups by name compare with COLLATE BINARY, so a name must be passed exactly as
 * NombresPeriodicos or NombreDeFila returned it. Advancing reads the rows first, works out each
 * new date in memory and then writes them back in one transaction.
 */
#include "journal/Periodicos.h"

#include "journal/Form59Periodico.h"

namespace journal {

namespace {

// Just the first ten characters count, so "2024-03-15 00:00:00" reads as 15 March 2024. Other text
// gives an invalid date, not an error.
QDate fecha(const QString& iso) { return QDate::fromString(iso.left(10), Qt::ISODate); }

// A schema name goes into the SQL text: only plain names pass.
QString esquemaValido(const QString& e) {
    for (QChar ch : e)
        if (!(ch.isLetterOrNumber() || ch == u'_')) throw db::Error(QStringLiteral("Nombre de base de datos no válido."));
    // The loop above lets an empty name through, so it is refused here.
    if (e.isEmpty()) throw db::Error(QStringLiteral("Nombre de base de datos no válido."));
    return e;
}

}  // namespace

QStringList NombresPeriodicos(db::Connection& bavar) {
    QStringList out;
    // Grouping is binary but ordering follows the column's own collation; names which that
    // collation holds equal are then ordered by their first row.
    db::Statement s = bavar.prepare(
        QStringLiteral("SELECT Nombre FROM Periodicos GROUP BY Nombre COLLATE BINARY ORDER BY Nombre, MIN(IdLinea)"));
    while (s.step()) out << s.text(0);
    return out;
}

std::vector<FilaPeriodica> FilasPeriodico(db::Connection& bavar, const QString& nombre) {
    std::vector<FilaPeriodica> out;
    db::Statement s = bavar.prepare(
        QStringLiteral("SELECT IdLinea, Periodicidad, FechaIni, FechaProx, Sector, NCuenta, Concepto, Debe, Haber, "
                       "Documento FROM Periodicos WHERE Nombre = ? COLLATE BINARY ORDER BY IdLinea"));
    s.bind(1, nombre);
    while (s.step()) {
        FilaPeriodica f;
        f.IdLinea = s.integer(0);
        f.Periodicidad = int(s.integer(1));
        f.FechaIni = fecha(s.text(2));
        f.FechaProx = fecha(s.text(3));
        f.Sector = s.text(4);
        f.NCuenta = s.text(5);
        f.Concepto = s.text(6);
        f.Debe = s.real(7);
        f.Haber = s.real(8);
        f.Documento = s.text(9);
        out.push_back(f);
    }
    return out;
}

QDate AvanzarFechaProx(const QDate& prox, int periodicidad, const QDate& ini) {
    QDate n = FechaProxima(prox, periodicidad);
    if (!n.isValid()) return prox;
    switch (periodicidad) {
    case 12:
    case 6:
    case 4:
    case 2:
    case 1:
        // If the step gives 28 March and FechaIni falls on the 31st, dias is 3 and the date ends
        // on 31 March. From 30 April the next day is already in May, so it stays.
        if (ini.isValid() && ini.day() > n.day()) {
            const int dias = ini.day() - n.day();
            for (int i = 0; i < dias && n.addDays(1).month() == n.month(); ++i) n = n.addDays(1);
        }
        break;
    default: break;
    }
    return n;
}

QDate AvanzarPeriodico(db::Connection& c, const QString& nombre, const QString& esquema) {
    const QString t = esquemaValido(esquema) + QStringLiteral(".Periodicos");
    struct Fila {
        qint64 id;
        int per;
        QDate ini, prox;
    };
    std::vector<Fila> filas;
    {
        db::Statement s =
            c.prepare(QStringLiteral("SELECT IdLinea, Periodicidad, FechaIni, FechaProx FROM %1 WHERE Nombre = ? "
                                     "COLLATE BINARY ORDER BY IdLinea")
                          .arg(t));
        s.bind(1, nombre);
        while (s.step()) filas.push_back({s.integer(0), int(s.integer(1)), fecha(s.text(2)), fecha(s.text(3))});
    }
    db::Transaction tr(c);
    db::Statement u = c.prepare(QStringLiteral("UPDATE %1 SET FechaProx = ? WHERE IdLinea = ?").arg(t));
    // Ends as the date of the last row that had a valid FechaProx, and stays invalid when none had
    // one.
    QDate ultima;
    for (const Fila& f : filas) {
        if (!f.prox.isValid()) continue;  // nothing to move on from
        ultima = AvanzarFechaProx(f.prox, f.per, f.ini);
        // The statement is used again for each row, and a stepped statement has to be reset before
        // new values are bound.
        u.reset();
        u.bind(1, ultima.toString(Qt::ISODate)).bind(2, f.id);
        u.step();
    }
    tr.commit();
    return ultima;
}

int EliminarPeriodico(db::Connection& bavar, const QString& nombre) {
    db::Transaction t(bavar);
    const int n = bavar.execute(QStringLiteral("DELETE FROM Periodicos WHERE Nombre = ? COLLATE BINARY"), {nombre});
    t.commit();
    return n;
}

std::optional<QString> NombreDeFila(db::Connection& bavar, qint64 IdLinea) {
    // A null name comes back as "", which keeps it apart from a row that no longer exists.
    db::Statement s = bavar.prepare(QStringLiteral("SELECT ifnull(Nombre, '') FROM Periodicos WHERE IdLinea = ?"));
    s.bind(1, IdLinea);
    if (!s.step()) return std::nullopt;
    return s.text(0);
}

}  // namespace journal
