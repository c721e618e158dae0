// The delivered data of a new year database: the generic chart of accounts
// and the lookup tables, compiled in from schema/data/.

#include "shell/DatabaseFiles.h"

#include <QDate>
#include <QFile>

namespace dbfiles {

namespace {

QString resourceText(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("No se encuentran los datos de %1.").arg(name));
    return QString::fromUtf8(f.readAll());
}

// All of the script or none of it.
void runScript(db::Connection& c, const QString& resource) {
    const QString sql = resourceText(resource);
    db::Transaction t(c);
    c.exec(sql);
    t.commit();
}

// The general, reduced and super-reduced rates of VAT and of the surcharge
// in force on a day.
struct Tipos {
    double iva[3];
    double recargo[3];
};

Tipos tiposEnVigor(const QDate& dia) {
    if (dia < QDate(2010, 7, 1)) return {{16, 7, 4}, {4, 1, 0.5}};
    if (dia < QDate(2012, 9, 1)) return {{18, 8, 4}, {4, 1, 0.5}};
    return {{21, 10, 4}, {5.2, 1.4, 0.5}};
}

// The delivered VAT subaccounts, input and output, and their rates and
// names, as the first day of the first year has them.
void aplicaTipos(db::Connection& c, const Tipos& tipos) {
    struct Lado {
        const char* prefijo;
        int primera;
        const char* nombre;
    };
    const Lado lados[] = {{"4472000", 6, "soportado"}, {"2477000", 12, "repercutido"}};
    for (const Lado& l : lados)
        for (int i = 0; i < 6; ++i) {
            const QString cuenta =
                QString::fromLatin1(l.prefijo) + QStringLiteral("%1").arg(l.primera + i, 2, 10, QLatin1Char('0'));
            const double tipo = i < 3 ? tipos.iva[i] : tipos.recargo[i - 3];
            const QString texto = QStringLiteral("H.P. %1 %2 %3%").arg(
                i < 3 ? QStringLiteral("IVA") : QStringLiteral("Recargo"), QString::fromLatin1(l.nombre),
                QString::number(tipo).replace(u'.', u','));
            c.execute(QStringLiteral("UPDATE TiposIVA SET Porcentaje = ? WHERE NCuenta = ?"), {tipo, cuenta});
            c.execute(QStringLiteral("UPDATE Cuentas SET Cuenta = ? WHERE NCuenta = ?"), {texto, cuenta});
        }
}

}  // namespace

void loadGenericChart(db::Connection& year, const QDate& firstDay) {
    // Years after 2007 keep the 2007 chart for small companies; earlier ones the 1990 chart.
    db::Transaction t(year);
    runScript(year, firstDay.year() >= 2008 ? QStringLiteral(":/schema/data/chart2007.sql")
                                            : QStringLiteral(":/schema/data/chart1990.sql"));
    aplicaTipos(year, tiposEnVigor(firstDay));
    t.commit();
}

void loadGenericChart(db::Connection& year, int firstYear) { loadGenericChart(year, QDate(firstYear, 1, 1)); }

void loadLookups(db::Connection& year) {
    runScript(year, QStringLiteral(":/schema/data/lookups.sql"));
}

}  // namespace dbfiles
