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

std::vector<SaldoCuenta> SaldosSinCierre(db::Connection& c, const QDate& fin, bool conCeros) {
    // Lines of an empty or missing class are ordinary lines.
    QHash<QString, std::pair<double, double>> cierre;
    // Summed here: grouping in SQL lets the planner walk the account index
    // through the whole journal instead of the few lines of that day.
    db::Statement q = c.prepare(QStringLiteral(
        "SELECT NCuenta, Debe, Haber FROM Diario WHERE Fecha >= ?1 AND Clase IN ('R', 'F')"));
    q.bind(1, fin.toString(Qt::ISODate));
    while (q.step()) {
        auto& x = cierre[q.text(0)];
        x.first += q.real(1);
        x.second += q.real(2);
    }

    std::vector<SaldoCuenta> r;
    r.reserve(size_t(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Mayor")).toLongLong()));
    db::Statement m = c.prepare(QStringLiteral("SELECT NCuenta, Cuenta, SaldoD, SaldoH FROM ConMayor ORDER BY NCuenta"));
    while (m.step()) {
        SaldoCuenta s{m.text(0), m.text(1), m.real(2), m.real(3)};
        auto it = cierre.constFind(s.NCuenta);
        if (it != cierre.constEnd()) {
            s.SaldoD -= it->first;
            s.SaldoH -= it->second;
        }
        if (conCeros || fmt::cents(s.SaldoD - s.SaldoH) != 0) r.push_back(std::move(s));
    }
    return r;
}

}  // namespace yearend
