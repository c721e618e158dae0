/*
 * Turns the journal and balances of a year file into figures for charts and for the comparison
 * between years. Balances read by Saldos are signed and filtered into lists, which Clasifica can
 * rank. Monthly figures are summed by the database and added up by calendar month; where the query
 * cannot leave out closing lines, LineasCierre hands them over to be subtracted, so both steps
 * must select the same lines. PorAnios repeats the sum on each year's own file and Comparacion
 * lays the results out as text. Nothing is kept between calls.
 */
#include "analysis/Graficos.h"

#include "analysis/Analisis.h"
#include "platform/format.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"
#include "yearend/Saldos.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// The balances of every subaccount of the year: before the closing when the
// year is closed (its "R" and "F" lines taken off, nothing written).
std::vector<yearend::SaldoCuenta> Saldos(db::Connection& c, bool cerrado) {
    if (cerrado) {
        const int anio = Module1::EjercicioActual;
        return yearend::SaldosSinCierre(c, yearend::FinDelEjercicio(c, anio), true);
    }
    // An open year needs no correction, so its totals are read as they stand in ConMayor.
    std::vector<yearend::SaldoCuenta> r;
    db::Statement q = c.prepare(QStringLiteral("SELECT NCuenta, Cuenta, SaldoD, SaldoH FROM ConMayor"));
    while (q.step()) r.push_back({q.text(0), q.text(1), q.real(2), q.real(3)});
    return r;
}

// Tests the two totals, not their difference: a subaccount with 500 debit and 500 credit has moved
// and stays in the lists with a balance of 0.
bool ConMovimiento(const yearend::SaldoCuenta& s) { return s.SaldoD != 0 || s.SaldoH != 0; }

// The month (0..11) of an ISO date, -1 when it is none.
int MesDe(const QString& fecha) {
    // Takes the two characters after the first five: "2023-04-15" gives "04" and so 3. A shorter
    // text gives an empty view, which does not convert, hence -1. The year and the day are not
    // checked.
    bool ok = false;
    const int m = QStringView(fecha).mid(5, 2).toInt(&ok);
    return ok && m >= 1 && m <= 12 ? m - 1 : -1;
}

// Throws instead of skipping, so a line with an unreadable date stops the sum and is not silently
// missing from it.
int MesOError(const QString& fecha) {
    const int m = MesDe(fecha);
    if (m < 0) throw db::Error(QStringLiteral("Hay un apunte sin fecha válida."));
    return m;
}

// The regularisation lines (and the closing ones with final) of the file:
// those dated from its last day on and those of the entries its Empresa row
// names, which is where the closing puts them.
template <class F>
void LineasCierre(db::Connection& c, bool final, F&& cada) {
    QString fin;
    qint64 reg = 0, fi = 0;
    {
        db::Statement e = c.prepare(QStringLiteral("SELECT FechaIni, NAsReg, NAsFin FROM Empresa LIMIT 1"));
        if (e.step()) {
            // The last day is a year after the start less one day: 2023-01-01 gives 2023-12-31,
            // and a start on 1 July gives 30 June.
            const QDate ini = QDate::fromString(e.text(0).left(10), Qt::ISODate);
            if (ini.isValid()) fin = ini.addYears(1).addDays(-1).toString(Qt::ISODate);
            reg = e.integer(1);
            fi = e.integer(2);
        }
    }
    // Without a valid start date the latest date in the journal stands in for the last day.
    if (fin.isEmpty()) fin = c.scalar(QStringLiteral("SELECT MAX(Fecha) FROM Diario")).toString();
    // The class is tested as well as the date and the entry, so ordinary lines of the last day are
    // not handed over and not subtracted.
    db::Statement q = c.prepare(QStringLiteral("SELECT Fecha, NCuenta, Debe, Haber FROM Diario "
                                               "WHERE (Fecha >= ?1 OR NAs = ?2 OR NAs = ?3) AND Clase IN ") +
                                (final ? QStringLiteral("('R', 'F')") : QStringLiteral("('R')")));
    q.bind(1, fin).bind(2, reg).bind(3, fi);
    while (q.step()) cada(q.text(0), q.text(1), q.real(2), q.real(3));
}

}  // namespace

bool AreaAcreedora(QChar area) { return area == u'0' || area == u'2' || area == u'3'; }

double Trazado(double v) { return fmt::parseShown(fmt::formatNumber(v, QStringLiteral("Standard"))); }

Escala EscalaEntera(const Escala& e) {
    // Fewer than two ticks or an empty range goes back unchanged, which also keeps the division
    // from having a zero divisor. From 0 to 2 with 5 ticks the step is 0.5, so the result is 0 to
    // 2 with 3 ticks; from 0 to 100 with 5 the step is 25 and nothing changes.
    if (e.marcas < 2 || !(e.max > e.min) || (e.max - e.min) / (e.marcas - 1) >= 1) return e;
    Escala r;
    r.min = std::floor(e.min);
    r.max = std::max(std::ceil(e.max), r.min + 1);
    r.marcas = int(r.max - r.min) + 1;
    return r;
}

double Mensual::Total() const {
    double t = 0;
    for (double v : importe) t += v;
    return t;
}

std::vector<Concepto> SaldosArea(db::Connection& c, int area, bool cerrado) {
    const QChar a = QChar(u'0' + area);
    const bool acreedora = AreaAcreedora(a);
    std::vector<Concepto> r;
    for (const auto& s : Saldos(c, cerrado)) {
        if (s.NCuenta.isEmpty() || s.NCuenta[0] != a || !ConMovimiento(s)) continue;
        // With 300 debit and 1000 credit an area of the credit side gives 700, any other -700.
        // Negative balances are kept.
        r.push_back({s.Cuenta.trimmed(), acreedora ? s.SaldoH - s.SaldoD : s.SaldoD - s.SaldoH});
    }
    return r;
}

IngresosGastos SaldosIngresosGastos(db::Connection& c, bool cerrado) {
    IngresosGastos r;
    for (const auto& s : Saldos(c, cerrado)) {
        if (s.NCuenta.size() < 2 || !ConMovimiento(s)) continue;
        // The second character alone decides, so subaccounts of every area are taken and the sign
        // does not depend on the area digit as it does in SaldosArea.
        if (s.NCuenta[1] == u'7')
            r.ingresos.push_back({s.Cuenta.trimmed(), s.SaldoH - s.SaldoD});
        else if (s.NCuenta[1] == u'6')
            r.gastos.push_back({s.Cuenta.trimmed(), s.SaldoD - s.SaldoH});
    }
    return r;
}

Clasificacion Clasifica(std::vector<Concepto> v, int mayores, const QString& restoNombre) {
    Clasificacion r;
    // The sort is stable: subaccounts with equal amounts keep the order they came in. Negative
    // amounts go last.
    std::stable_sort(v.begin(), v.end(), [](const Concepto& a, const Concepto& b) { return a.importe > b.importe; });
    r.contadas = int(v.size());
    r.hayResto = r.contadas > mayores;
    for (size_t i = 0; i < v.size(); ++i) {
        // The total adds the amounts as they are, while the series and the rest add them rounded
        // to cents, so the two can differ slightly.
        r.total += v[i].importe;
        const double p = Trazado(v[i].importe);
        if (int(i) < mayores)
            r.series.push_back({v[i].nombre, p});
        else
            r.resto += p;
    }
    // With amounts 50, 30 and 20 and two mayores, the series are 50 and 30 and the rest is 20.
    // Without a name the rest gets no series but is still returned in resto.
    if (r.hayResto && !restoNombre.isEmpty()) r.series.push_back({restoNombre, r.resto});
    return r;
}

// ------------------------------------------------------------ by month

MesesIyG IngresosGastosPorMeses(db::Connection& c) {
    MesesIyG r;
    // Each day's sums straight from the index, in its order (no sort).
    db::Statement q = c.prepare(QStringLiteral(
        "SELECT Fecha, SUM(CASE WHEN substr(NCuenta, 2, 1) = '7' THEN Haber - Debe ELSE 0 END), "
        "SUM(CASE WHEN substr(NCuenta, 2, 1) = '6' THEN Debe - Haber ELSE 0 END), COUNT(*) "
        "FROM Diario INDEXED BY Diario_FechaCuenta WHERE substr(NCuenta, 2, 1) IN ('6', '7') GROUP BY Fecha"));
    // This first pass takes in the regularisation lines too. The index is named in the query, and
    // SQLite refuses the statement when it does not exist.
    while (q.step()) {
        const int m = MesOError(q.text(0));
        r.ingresos.importe[m] += q.real(1);
        r.gastos.importe[m] += q.real(2);
        r.lineas += q.integer(3);
    }
    // Regularisation empties these accounts: 1000 of income in December and its 1000 debit would
    // show as 0. Taking off h - d, here -1000, brings the 1000 back.
    LineasCierre(c, false, [&](const QString& fecha, const QString& n, double d, double h) {
        const int m = MesDe(fecha);
        // A negative month must not reach the array as an index.
        if (m < 0 || n.size() < 2) return;
        if (n[1] == u'7') {
            r.ingresos.importe[m] -= h - d;
            --r.lineas;
        } else if (n[1] == u'6') {
            r.gastos.importe[m] -= d - h;
            --r.lineas;
        }
    });
    // Both halves carry the joint count, not the lines of their own side.
    r.ingresos.lineas = r.gastos.lineas = r.lineas;
    return r;
}

namespace {

// Lines of one subaccount through its own index, for an account of few
// lines; past this many the one walk over the index of dates is quicker.
constexpr qint64 kPocasLineas = 50000;

// The query must give date, debit, credit and number of lines, in that order. The sums are added
// to what r already holds.
void SumaPorDia(db::Statement& q, bool acreedora, Mensual& r) {
    while (q.step()) {
        const int m = MesOError(q.text(0));
        const double d = q.real(1), h = q.real(2);
        r.importe[m] += acreedora ? h - d : d - h;
        r.lineas += q.integer(3);
    }
}

// The sums of the lines that begin with the area digit (and, for a
// subaccount, of that subaccount) by day, less the closing lines.
Mensual Patron(db::Connection& c, const QString& patron, const QString& sector, bool soloCuenta) {
    Mensual r;
    if (patron.isEmpty()) return r;
    const QString area = patron.left(1);
    const bool acreedora = AreaAcreedora(patron[0]);
    const bool cuenta = !EsArea(patron);
    if (!sector.isEmpty()) {
        // The sector is not in any index: one walk over the table, which
        // carries the class as well.
        db::Statement q = c.prepare(QStringLiteral(
            "SELECT Fecha, SUM(CASE WHEN ?3 = '' OR NCuenta = ?3 THEN Debe ELSE 0 END), "
            "SUM(CASE WHEN ?3 = '' OR NCuenta = ?3 THEN Haber ELSE 0 END), COUNT(*) FROM Diario NOT INDEXED "
            "WHERE substr(NCuenta, 1, 1) = ?1 AND Sector = ?2 AND COALESCE(Clase, '') NOT IN ('R', 'F') "
            "GROUP BY substr(Fecha, 6, 2)"));
        // For a whole area the third value is empty and every amount counts. For a subaccount only
        // its own amounts are summed, while COUNT(*) still takes all lines of the area in that
        // sector.
        q.bind(1, area).bind(2, sector).bind(3, cuenta ? patron : QString());
        // The query groups by month, so the date it returns is that of some line in the group;
        // only its month is read, and that is the same for the whole group.
        SumaPorDia(q, acreedora, r);
        // The query has already left out classes R and F, so nothing is subtracted here. Its
        // COALESCE keeps lines with a null class, which NOT IN alone would drop.
        return r;
    }
    if (cuenta && soloCuenta) {
        const qint64 n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Diario WHERE NCuenta = ?1"), {patron}).toLongLong();
        if (n <= kPocasLineas) {
            db::Statement q = c.prepare(QStringLiteral(
                "SELECT Fecha, SUM(Debe), SUM(Haber), COUNT(*) FROM Diario INDEXED BY Diario_NCuenta "
                "WHERE NCuenta = ?1 AND COALESCE(Clase, '') NOT IN ('R', 'F') GROUP BY Fecha"));
            q.bind(1, patron);
            SumaPorDia(q, acreedora, r);
            return r;
        }
    }
    {
        // One walk over the index of dates; a subaccount of a comparison
        // still counts the lines of its area.
        QString sql = QStringLiteral("SELECT Fecha, ");
        // A subaccount in a comparison reads every line of its area, for the count, but adds only
        // its own amounts.
        sql += cuenta && !soloCuenta ? QStringLiteral("SUM(CASE WHEN NCuenta = ?2 THEN Debe ELSE 0 END), "
                                                      "SUM(CASE WHEN NCuenta = ?2 THEN Haber ELSE 0 END), ")
                                     : QStringLiteral("SUM(Debe), SUM(Haber), ");
        sql += QStringLiteral("COUNT(*) FROM Diario INDEXED BY Diario_FechaCuenta WHERE ");
        sql += soloCuenta ? QStringLiteral("NCuenta = ?1") : QStringLiteral("substr(NCuenta, 1, 1) = ?1");
        sql += QStringLiteral(" GROUP BY Fecha");
        db::Statement q = c.prepare(sql);
        q.bind(1, soloCuenta ? patron : area);
        // The second parameter exists only in this form of the query; SQLite reports an error when
        // a missing one is bound.
        if (cuenta && !soloCuenta) q.bind(2, patron);
        SumaPorDia(q, acreedora, r);
    }
    LineasCierre(c, true, [&](const QString& fecha, const QString& n, double d, double h) {
        const int m = MesDe(fecha);
        if (m < 0 || !n.startsWith(area)) return;
        // These tests repeat the WHERE of the walk above: a line that was never added must not be
        // taken off.
        if (soloCuenta && n != patron) return;
        --r.lineas;
        // A closing line of another subaccount of the area was counted but not summed, so it
        // lowers the count and leaves the amount alone.
        if (!cuenta || n == patron) r.importe[m] -= acreedora ? h - d : d - h;
    });
    return r;
}

}  // namespace

// Here lineas counts the lines of the subaccount alone, not those of its area.
Mensual CuentaPorMeses(db::Connection& c, const QString& NCuenta) { return Patron(c, NCuenta, QString(), true); }

bool EsArea(const QString& patron) { return patron.size() == 9 && patron.endsWith(QStringLiteral("00000000")); }

Mensual PorMesesPatron(db::Connection& c, const QString& patron, const QString& sector) {
    return Patron(c, patron, sector, false);
}

// ------------------------------------------------------------ years

std::vector<int> AniosSelan(const QString& rutaSelan) {
    std::vector<int> r;
    for (const auto& f : fichas::LeeEjercicios(rutaSelan)) {
        const QString a = f.Ejercicio.trimmed();
        // Each character is checked because toInt would also accept a text such as "+202". Names
        // like "23" or "2023B" are skipped.
        if (a.size() != 4 || !std::all_of(a.begin(), a.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; }))
            continue;
        r.push_back(a.toInt());
    }
    return r;
}

void PorAnios(int y0, int n, int paso, const QString& patron, const QString& sector, std::vector<MesesAnio>& out) {
    for (int k = 0; k < n; ++k) {
        const int y = y0 + k * paso;
        const QString ruta = Module1::RutaEjercicio(y);
        // Checked before opening, so that a missing file gets its own message, apart from one that
        // cannot be read.
        if (!QFileInfo::exists(ruta))
            throw db::Error(QStringLiteral("No se encuentra el archivo %1.").arg(QDir::toNativeSeparators(ruta)));
        MesesAnio m;
        m.anio = y;
        try {
            db::Connection c = Module1::ConexionEjercicio(y);
            m.meses = PorMesesPatron(c, patron, sector);
        } catch (const std::exception& e) {
            // Any failure while reading, an invalid date in a line included, is thrown again with
            // the name of the file it came from.
            throw db::Error(QStringLiteral("No se ha podido leer el archivo %1: %2")
                                .arg(QDir::toNativeSeparators(ruta), QString::fromUtf8(e.what())));
        }
        // Appended only once the whole year has been read, so out never holds half a year.
        out.push_back(m);
    }
}

// ------------------------------------------------------------ grid

TablaComparacion Comparacion(const std::vector<MesesAnio>& anios, const QDate& inicio) {
    TablaComparacion t;
    for (int m = 1; m <= 12; ++m) t[m][0] = NombreMes(m);
    t[13][0] = QStringLiteral("TOTAL");
    const QString std = QStringLiteral("Standard");
    // The table has room for five years beside the names; further ones are left out.
    for (size_t k = 0; k < anios.size() && k < 5; ++k) {
        const int col = int(k) + 1;
        t[0][col] = QStringLiteral("Año ") + QString::number(anios[k].anio);
        const Mensual& m = anios[k].meses;
        // The heading of the year is already set, so a year without lines shows its name over
        // empty cells, not zeros.
        if (m.lineas <= 0) continue;
        for (int i = 0; i < 12; ++i) t[i + 1][col] = fmt::formatNumber(m.importe[i], std);
        // The total comes from the unrounded sums and may differ by a cent from the sum of the
        // months as shown.
        t[13][col] = fmt::formatNumber(m.Total(), std);
    }
    if (inicio.isValid() && !(inicio.month() == 1 && inicio.day() == 1)) {
        const int s = inicio.month();
        TablaComparacion r = t;
        // With a start in April (4), row 1 takes April and row 10 takes January: (3 + 9) % 12 + 1
        // = 1. The rows go into a copy, as moving them in place would overwrite months still to be
        // read; heading and total stay put.
        for (int i = 0; i < 12; ++i) r[i + 1] = t[(s - 1 + i) % 12 + 1];
        t = r;
    }
    return t;
}

// From 2021 with 5 years asked and 2023 the latest, 2025 is too far and 3 are compared. A start
// after the latest year gives 0 or less, for which the loop of PorAnios reads nothing.
int AniosAComparar(int desde, int n, int ultimo) { return desde + n - 1 > ultimo ? ultimo - desde + 1 : n; }

}  // namespace analysis
