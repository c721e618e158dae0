#include "yearend/Saldos.h"

#include "platform/cents.h"
#include "platform/format.h"

#include <QHash>
#include <utility>

namespace yearend {

QDate FinDelEjercicio(db::Connection& c, int ejercicio) {
    const QDate ini = QDate::fromString(c.scalar(QStringLiteral("SELECT FechaIni FROM Empresa LIMIT 1")).toString().left(10),
                                        Qt::ISODate);
    if (!ini.isValid()) return QDate(ejercicio, 12, 31);
    return ini.addYears(1).addDays(-1);
}

std::vector<SaldoCuenta> SaldosSinCierre(db::Connection& c, const QDate& fin) {
    // Lines of an empty or missing class are ordinary lines.
    QHash<QString, std::pair<double, double>> cierre;
    db::Statement q = c.prepare(QStringLiteral(
        "SELECT NCuenta, SUM(Debe), SUM(Haber) FROM Diario "
        "WHERE Fecha >= ?1 AND Clase IN ('R', 'F') GROUP BY NCuenta"));
    q.bind(1, fin.toString(Qt::ISODate));
    while (q.step()) cierre.insert(q.text(0), {q.real(1), q.real(2)});

    std::vector<SaldoCuenta> r;
    db::Statement m = c.prepare(QStringLiteral("SELECT NCuenta, Cuenta, SaldoD, SaldoH FROM ConMayor ORDER BY NCuenta"));
    while (m.step()) {
        SaldoCuenta s{m.text(0), m.text(1), m.real(2), m.real(3)};
        auto it = cierre.constFind(s.NCuenta);
        if (it != cierre.constEnd()) {
            s.SaldoD -= it->first;
            s.SaldoH -= it->second;
        }
        if (fmt::cents(s.SaldoD - s.SaldoH) != 0) r.push_back(std::move(s));
    }
    return r;
}

}  // namespace yearend
