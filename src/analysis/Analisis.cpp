/*
 * Builds three reports from the journal table Diario with one query builder, one sign rule and
 * sums in whole cents. The totals and the monthly report first add the journal into a hash by
 * account, then walk ConMayor for names and order, so an account that ConMayor lacks is left out
 * of rows and totals alike. The list keeps single lines instead, sorts them and takes names from
 * Cuentas.
 */
#include "analysis/Analisis.h"

#include "platform/cents.h"
#include "platform/format.h"
#include "platform/grid.h"

#include <QHash>
#include <algorithm>

namespace analysis {

namespace {

const QChar kTab = u'\t';

QString Iso(const QDate& d) { return d.toString(Qt::ISODate); }

// The lines of the groups wanted, read in the table's own order: every
// analysis needs most of the year, and on an encrypted file reading the
// pages in order costs far less than reaching each line through an index
// (the index of dates carries neither the class nor the sector).
QString Seleccion(const QString& columnas, const QString& grupos, bool periodo, bool sector) {
    // COALESCE keeps lines whose class is null: NULL <> 'R' is not true in SQL and would drop
    // them. The parameters are numbered, so the sector is bound at 3 even when the period, 1 and
    // 2, is left out.
    QString sql = QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM Diario NOT INDEXED WHERE substr(NCuenta, 2, 1) ") +
                  grupos + QStringLiteral(" AND COALESCE(Clase, '') <> 'R'");
    if (periodo) sql += QStringLiteral(" AND Fecha BETWEEN ?1 AND ?2");
    if (sector) sql += QStringLiteral(" AND Sector = ?3");
    return sql;
}

// With neither flag set this still gives a valid condition, that of expenses; LlenarIyG then adds
// no rows, because it tests the same flags again.
QString Grupos(bool ingresos, bool gastos) {
    if (ingresos && gastos) return QStringLiteral("IN ('6', '7')");
    return ingresos ? QStringLiteral("= '7'") : QStringLiteral("= '6'");
}

// An income line counts its credit, an expense line its debit.
qint64 Importe(QChar grupo, double debe, double haber) {
    // Both sides become whole cents before the subtraction, so long sums gather no binary
    // fractions. The result can be negative: an expense line with debit 10.00 and credit 12.50
    // gives -250.
    const qint64 d = fmt::cents(debe), h = fmt::cents(haber);
    return grupo == u'7' ? h - d : d - h;
}

// The subaccounts of a group in the order the balances list them, with
// their names.
struct Subcuenta {
    QString NCuenta, Cuenta;
};
std::vector<Subcuenta> DelGrupo(db::Connection& c, QChar grupo) {
    // There is no ORDER BY, so the rows keep the order ConMayor yields; the stable sorts of the
    // callers preserve it between equal accounts.
    db::Statement q = c.prepare(QStringLiteral("SELECT NCuenta, Cuenta FROM ConMayor WHERE substr(NCuenta, 2, 1) = ?1"));
    q.bind(1, QString(grupo));
    std::vector<Subcuenta> out;
    while (q.step()) out.push_back({q.text(0), q.text(1).trimmed()});
    return out;
}

QString Celdas(std::initializer_list<QString> l) {
    QString s;
    // A flag, not a test for empty text, decides on the tab, so an empty first cell still takes up
    // its column.
    bool primera = true;
    for (const QString& t : l) {
        if (!primera) s += kTab;
        s += t;
        primera = false;
    }
    return s;
}

// Rows are added to a report through here, so that filas and tipos grow together and the same
// index means the same row in both.
void Agrega(Informe& r, Fila tipo, QString fila) {
    r.filas.push_back(std::move(fila));
    r.tipos.push_back(tipo);
}

}  // namespace

QString Porcentaje(double v) { return fmt::formatNumber(v, QStringLiteral("0.00")); }

// ------------------------------------------------------------------- totals

Totales LlenarIyG(db::Connection& c, const QDate& desde, const QDate& hasta, int op, const QString& sector) {
    const bool ingresos = op == kAmbos || op == kIngresos, gastos = op == kAmbos || op == kGastos;
    const bool porSector = !sector.isEmpty();
    QHash<QString, qint64> sumas;  // account -> cents
    {
        db::Statement q = c.prepare(Seleccion(QStringLiteral("NCuenta, Debe, Haber"), Grupos(ingresos, gastos), true, porSector));
        q.bind(1, Iso(desde)).bind(2, Iso(hasta));
        if (porSector) q.bind(3, sector);
        while (q.step()) {
            const QString n = q.text(0);
            // The query has matched the second character against '6' or '7', so at(1) exists. A
            // new account starts at zero in the hash.
            sumas[n] += Importe(n.at(1), q.real(1), q.real(2));
        }
    }

    Totales r;
    auto grupo = [&](QChar g) {
        struct Fila_ {
            Subcuenta s;
            qint64 importe;
        };
        std::vector<Fila_> filas;
        qint64 total = 0;
        for (Subcuenta& s : DelGrupo(c, g)) {
            const auto x = sumas.constFind(s.NCuenta);
            // An account without lines in the period is skipped, but one whose lines cancel out is
            // in the hash and is shown with zero.
            if (x == sumas.constEnd()) continue;
            total += *x;
            filas.push_back({std::move(s), *x});
        }
        // Shares of a total that is not zero, largest first; a group that
        // adds up to zero has none and keeps the order read.
        if (total != 0)
            std::stable_sort(filas.begin(), filas.end(), [total](const Fila_& a, const Fila_& b) {
                // Shares are compared, not amounts, because a negative total reverses the order.
                // With a total of -300, the amount -400 has share 1.33 and goes before 100, whose
                // share is -0.33.
                return double(a.importe) / double(total) > double(b.importe) / double(total);
            });
        for (const Fila_& f : filas) {
            // 2500 cents out of 10000 pass 25 to Porcentaje; a zero total leaves the cell empty
            // instead of dividing by it.
            const QString cuota = total != 0 ? Porcentaje(double(f.importe) * 100.0 / double(total)) : QString();
            Agrega(r, Fila::Cuenta, Celdas({f.s.Cuenta, fmt::standardCents(f.importe), f.s.NCuenta, cuota}));
        }
        return total;
    };
    if (ingresos) {
        // Three tabs give the title row the same four cells as the account rows.
        Agrega(r, Fila::Titulo, QStringLiteral("INGRESOS\t\t\t"));
        r.ingresos = grupo(u'7');
        Agrega(r, Fila::TotalIngresos, Celdas({QStringLiteral("Total Ingresos"), fmt::standardCents(r.ingresos), {}, {}}));
    }
    if (gastos) {
        if (ingresos) Agrega(r, Fila::Separador, QStringLiteral("\t\t\t"));
        Agrega(r, Fila::Titulo, QStringLiteral("GASTOS\t\t\t"));
        r.gastos = grupo(u'6');
        Agrega(r, Fila::TotalGastos, Celdas({QStringLiteral("Total Gastos"), fmt::standardCents(r.gastos), {}, {}}));
    }
    if (op == kAmbos) {
        r.Label5 = r.ingresos > r.gastos   ? QStringLiteral("RESULTADO POSITIVO")
                   : r.ingresos < r.gastos ? QStringLiteral("RESULTADO NEGATIVO")
                                           : QStringLiteral("RESULTADO");
        r.Label6 = fmt::standardCents(r.ingresos - r.gastos);
    }
    return r;
}

// --------------------------------------------------------------------- list

Lista LlenarMovIyG(db::Connection& c, const QDate& desde, const QDate& hasta, bool ingresos, const QString& sector) {
    // The names are loaded once into memory, which saves a query for each line; an account missing
    // here shows an empty name.
    QHash<QString, QString> nombres;
    {
        db::Statement n = c.prepare(QStringLiteral("SELECT NCuenta, Cuenta FROM Cuentas"));
        while (n.step()) nombres.insert(n.text(0), n.text(1).trimmed());
    }
    const bool porSector = !sector.isEmpty();
    // No period in the query: a group without any line in the year says so,
    // one without lines in the period shows an empty list.
    db::Statement q = c.prepare(Seleccion(QStringLiteral("NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber"),
                                          Grupos(ingresos, !ingresos), false, porSector));
    if (porSector) q.bind(3, sector);
    const QString d1 = Iso(desde), d2 = Iso(hasta);
    const QChar g = ingresos ? u'7' : u'6';

    struct Linea {
        qint64 dia, nas, nap, importe;
        QString fecha, cuenta, concepto;
    };
    std::vector<Linea> lineas;
    Lista r;
    while (q.step()) {
        r.lineas = true;
        const QString fecha = q.text(2);
        // ISO dates compare as text in calendar order, so "2024-03-09" sorts before "2024-03-10".
        // The first ten characters leave out a time of day, which keeps lines of the last day
        // inside the period.
        if (fecha.isEmpty() || fecha.left(10) < d1 || fecha.left(10) > d2) continue;
        const QDate f = QDate::fromString(fecha.left(10), Qt::ISODate);
        if (!f.isValid()) continue;
        Linea l{f.toJulianDay(), q.integer(0), q.integer(1), Importe(g, q.real(5), q.real(6)), fecha.left(10), q.text(3),
                q.text(4).trimmed()};
        // The total takes in just the lines that passed the date checks, so it matches the rows
        // returned.
        r.total += l.importe;
        lineas.push_back(std::move(l));
    }
    std::stable_sort(lineas.begin(), lineas.end(), [](const Linea& a, const Linea& b) {
        if (a.dia != b.dia) return a.dia < b.dia;
        if (a.nas != b.nas) return a.nas < b.nas;
        return a.nap < b.nap;
    });

    // Day numbers as the classic dates count them, from 30 December 1899.
    const qint64 cero = QDate(1899, 12, 30).toJulianDay();
    r.filas.reserve(qsizetype(lineas.size()));
    GridRowTexts textos;
    QString t;
    t.reserve(256);
    for (const Linea& l : lineas) {
        const QString nas = QString::number(l.nas);
        // Unlike clear(), resize(0) can keep the reserved capacity for the next row.
        t.resize(0);
        t += nas;
        t += kTab;
        // Cut straight from the ISO text, "2024-03-09" becomes 09/03/2024 without formatting a
        // date per row.
        t += QStringView(l.fecha).mid(8, 2);
        t += u'/';
        t += QStringView(l.fecha).mid(5, 2);
        t += u'/';
        t += QStringView(l.fecha).left(4);
        t += kTab;
        t += nombres.value(l.cuenta);
        t += kTab;
        t += l.concepto;
        t += kTab;
        t += fmt::standardCents(l.importe);
        t += kTab;
        // 1 January 1900 gives 2. This cell follows the calendar as a plain number, which the
        // day-first text beside it does not.
        t += QString::number(l.dia - cero);
        t += kTab;
        t += nas;
        t += kTab;
        t += l.cuenta;
        r.filas.push_back(textos.make(t));
    }
    return r;
}

// ------------------------------------------------------------------ monthly

std::array<int, 12> OrdenMeses(const QDate& inicio) {
    const int s = inicio.isValid() ? inicio.month() : 1;
    std::array<int, 12> o{};
    // For a year that starts in October, s is 10: position 0 gives 10 and position 3 gives (9 + 3)
    // % 12 + 1 = 1, January. An invalid start falls back to the calendar order.
    for (int i = 0; i < 12; ++i) o[size_t(i)] = (s - 1 + i) % 12 + 1;
    return o;
}

QString NombreMes(int mes) {
    static const char* const nombres[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                          "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    return mes >= 1 && mes <= 12 ? QString::fromLatin1(nombres[mes - 1]) : QString();
}

// Sums are stored by calendar month and turned into fiscal order just when headings and cells are
// written, both through the same orden, so a column and its heading agree.
Meses LlenarES(db::Connection& c, const QString& sector, const QDate& inicio) {
    using Cifras = std::array<qint64, 13>;  // months 1..12 at 0..11, the total at 12
    QHash<QString, Cifras> cuentas;
    {
        const bool porSector = !sector.isEmpty();
        db::Statement q = c.prepare(Seleccion(QStringLiteral("NCuenta, Fecha, Debe, Haber"), Grupos(true, true), false, porSector));
        if (porSector) q.bind(3, sector);
        while (q.step()) {
            const QString n = q.text(0);
            const QString f = q.text(1);
            // The calendar month of the date, whatever its year; a line
            // without a date has no month.
            const int mes = f.size() >= 7 ? QStringView(f).mid(5, 2).toInt() : 0;
            // Text that is not a number gives 0 from toInt, so such a line is skipped like an
            // undated one and is absent from the yearly total too.
            if (mes < 1 || mes > 12) continue;
            const qint64 v = Importe(n.at(1), q.real(2), q.real(3));
            auto it = cuentas.find(n);
            // Cifras{} sets the thirteen sums to zero before the first amount is added.
            if (it == cuentas.end()) it = cuentas.insert(n, Cifras{});
            (*it)[size_t(mes - 1)] += v;
            (*it)[12] += v;
        }
    }

    const std::array<int, 12> orden = OrdenMeses(inicio);
    Meses r;
    r.cabeceras << QStringLiteral("Subcuenta");
    for (int m : orden) r.cabeceras << NombreMes(m);
    r.cabeceras << QStringLiteral("TOTAL") << QString() << QString();

    // Writes thirteen cells, a tab before each one, so the text can follow a name directly and
    // ends without a loose tab.
    auto importes = [&](const Cifras& x) {
        QString s;
        for (int m : orden) {
            s += kTab;
            s += fmt::standardCents(x[size_t(m - 1)]);
        }
        s += kTab;
        s += fmt::standardCents(x[12]);
        return s;
    };
    // Fifteen tabs make sixteen empty cells, the width of a row; after a title they leave fifteen
    // blank cells.
    const QString vacia(15, kTab);
    // Appends one group from title to separator and returns its sums, so the order of the two
    // calls below sets the order of the report.
    auto seccion = [&](QChar g, const QString& titulo, const QString& pie, Fila tipoPie) {
        Agrega(r, Fila::Titulo, titulo + vacia);
        struct Fila_ {
            Subcuenta s;
            const Cifras* x;
        };
        std::vector<Fila_> filas;
        Cifras suma{};
        for (Subcuenta& s : DelGrupo(c, g)) {
            const auto x = cuentas.constFind(s.NCuenta);
            if (x == cuentas.constEnd()) continue;
            for (size_t i = 0; i < 13; ++i) suma[i] += (*x)[i];
            // The pointer leads into cuentas, which must not change while filas is in use: an
            // insertion could move the sums.
            filas.push_back({std::move(s), &*x});
        }
        // Signed yearly totals are compared, so accounts with a negative total come last.
        std::stable_sort(filas.begin(), filas.end(), [](const Fila_& a, const Fila_& b) { return (*a.x)[12] > (*b.x)[12]; });
        for (const Fila_& f : filas)
            Agrega(r, Fila::Cuenta,
                   f.s.Cuenta + importes(*f.x) + kTab + f.s.NCuenta + kTab +
                       fmt::formatNumber(double((*f.x)[12]) / 100.0, QStringLiteral("General Number")));
        // Name, thirteen amounts and two empty cells for number and plain total make sixteen.
        Agrega(r, tipoPie, pie + importes(suma) + kTab + kTab);
        Agrega(r, Fila::Separador, vacia);
        return suma;
    };
    const Cifras ing = seccion(u'7', QStringLiteral("INGRESOS"), QStringLiteral("Total Ingresos"), Fila::TotalIngresos);
    const Cifras gas = seccion(u'6', QStringLiteral("GASTOS"), QStringLiteral("Total Gastos"), Fila::TotalGastos);
    Cifras dif{};
    // The loop includes index 12, so the yearly difference comes from the same subtraction as the
    // months.
    for (size_t i = 0; i < 13; ++i) dif[i] = ing[i] - gas[i];
    Agrega(r, Fila::Diferencias, QStringLiteral("DIFERENCIAS") + importes(dif) + kTab + kTab);
    r.ingresos = ing[12];
    r.gastos = gas[12];
    return r;
}

}  // namespace analysis
