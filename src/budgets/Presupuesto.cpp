/*
 * Reads and writes budget files, spreads an annual amount over the months and sets a budget
 * against the journal. Leer and Guardar share the layout of Diseno, so a change to it affects
 * files in both directions. Comparar takes budget lines together with the dates and the Per of a
 * Periodo, sums budget and journal in cents by subaccount, and then walks Cuentas to build the
 * rows. Nothing is kept between calls. Bad amounts in a budget line or the journal throw, while
 * those typed in a box come back as a flag or a message.
 */
#include "budgets/Presupuesto.h"

#include "platform/cents.h"
#include "platform/format.h"
#include "platform/records.h"
#include "shell/Module1.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace presupuestos {

namespace {

const QString kNCuenta = QStringLiteral("NCuenta"), kAño = QStringLiteral("Año"),
              kImporte = QStringLiteral("ImporteAnual"), kTipo = QStringLiteral("Tipo"),
              kMeses = QStringLiteral("Meses"), kSector = QStringLiteral("Sector");

// Year first and zero-padded (2024-03-05), so that comparing texts follows the order of the dates.
QString Iso(const QDate& d) { return d.toString(Qt::ISODate); }

// The refusal of an amount read from a file: its "standard" text, or the
// general number past 18 digits.
QString FueraDeLimite(double v) {
    // NaN and the infinities take the general form too.
    const bool corto = std::isfinite(v) && std::fabs(v) < 1e18;
    return fmt::amountOutOfRange(fmt::formatNumber(v, corto ? QStringLiteral("Standard") : QStringLiteral("General Number")));
}

// An amount of a line that a box or another program put in the file.
void ExigeImporte(double v) {
    if (!fmt::amountInRange(v)) throw records::Error(FueraDeLimite(v));
}

void ExigeImportes(const PartidaPresupuesto& p) {
    ExigeImporte(p.ImporteAnual);
    // Slot 0 is left out because it holds a count of months, not money.
    for (int k = 1; k < 13; ++k) ExigeImporte(p.Meses[size_t(k)]);
}

// Sums of cents refuse to wrap: a file may hold any number of lines.
void Suma(qint64& a, qint64 b) {
    if (__builtin_add_overflow(a, b, &a))
        throw db::Error(QStringLiteral("Las sumas del presupuesto superan el máximo que se puede calcular."));
}

}  // namespace

// ----------------------------------------------------------------- the file

const records::Layout& Diseno() {
    // The widths add up to kLongitudRegistro: 9 + 4 + 8 + 1 + 13 × 8 + 12 = 138. Changing a width
    // or a count makes existing files unreadable.
    static const records::Layout l{{kNCuenta, records::Kind::Text, 9},
                                   {kAño, records::Kind::Text, 4},
                                   {kImporte, records::Kind::Double, 0, 1},
                                   {kTipo, records::Kind::Text, 1},
                                   {kMeses, records::Kind::Double, 0, 13},
                                   {kSector, records::Kind::Text, 12}};
    return l;
}

std::vector<PartidaPresupuesto> Leer(const QString& ruta) {
    std::vector<PartidaPresupuesto> out;
    for (const records::Record& r : records::readAll(ruta, Diseno())) {
        PartidaPresupuesto p;
        p.NCuenta = r.text(kNCuenta);
        p.Año = r.text(kAño);
        p.ImporteAnual = r.number(kImporte);
        p.Tipo = r.text(kTipo);
        for (int k = 0; k < 13; ++k) p.Meses[size_t(k)] = r.number(kMeses, k);
        p.Sector = r.text(kSector);
        out.push_back(std::move(p));
    }
    return out;
}

QString AñoDe(const QString& ruta) {
    records::File f(ruta, Diseno(), records::File::Mode::ReadOnly);
    // Leer treats a missing file as one without lines; here it is an error, so the caller can tell
    // it from a file that has no records yet.
    if (!QFileInfo::exists(ruta))
        throw records::Error(QStringLiteral("No se encuentra el archivo ") + QDir::toNativeSeparators(ruta) + QStringLiteral("."));
    if (f.count() < 1) return QString();
    return f.read(1).text(kAño);
}

void Guardar(const QString& ruta, const std::vector<PartidaPresupuesto>& partidas) {
    std::vector<records::Record> rs;
    rs.reserve(partidas.size());
    for (const PartidaPresupuesto& p : partidas) {
        // Checked while the records are only in memory: a bad amount in the last line still leaves
        // the file untouched.
        ExigeImportes(p);
        records::Record r(Diseno());
        r.setText(kNCuenta, p.NCuenta);
        r.setText(kAño, p.Año);
        r.setNumber(kImporte, p.ImporteAnual);
        r.setText(kTipo, p.Tipo);
        for (int k = 0; k < 13; ++k) r.setNumber(kMeses, p.Meses[size_t(k)], k);
        r.setText(kSector, p.Sector);
        rs.push_back(std::move(r));
    }
    records::writeAll(ruta, Diseno(), rs);
}

bool NombreValido(const QString& nombre) {
    if (nombre.trimmed().isEmpty() || nombre.contains(QStringLiteral(".."))) return false;
    // RutaPresupuesto joins the name to the company folder as it comes, so a separator here would
    // lead to another folder.
    for (const QChar c : nombre)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

QString NombreNoValido() {
    return QStringLiteral("El nombre del presupuesto no puede llevar \"/\", \"\\\", \"..\" ni caracteres de control, "
                          "ni quedar en blanco.");
}

QString RutaPresupuesto(const QString& nombre) {
    return Module1::RutaEmpresa() + QLatin1Char('/') + nombre + QStringLiteral(".prt");
}

QString NombreDeRuta(const QString& ruta) {
    const QString file = QFileInfo(ruta).fileName();
    // Four characters go whatever they are: "Ventas.prt" gives "Ventas". The max matters for names
    // shorter than that, since left() with a negative length returns the whole text.
    return file.left(std::max(0, int(file.size()) - 4));
}

bool AñoValido(const QString& año) {
    if (año.size() != 4) return false;
    for (const QChar c : año)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// ------------------------------------------------------ monthly distribution

double Importe(const QString& texto, bool* ok) {
    // Stays false for an empty text, so *ok tells an empty box from a typed 0 although both return
    // 0.
    bool bien = false;
    const double v = texto.trimmed().isEmpty() ? 0.0 : fmt::parseNumber(texto.trimmed(), &bien);
    bien = bien && fmt::amountInRange(v);
    if (ok) *ok = bien;
    return bien ? v : 0.0;
}

QString ImporteNoValido(const QString& texto) {
    if (texto.trimmed().isEmpty()) return QString();
    bool ok = false;
    const double v = fmt::parseNumber(texto.trimmed(), &ok);
    return ok && !fmt::amountInRange(v) ? fmt::amountOutOfRange(texto) : QString();
}

Contados Contar(const std::array<bool, 12>& marcas, const QStringList& importes) {
    Contados c;
    for (int m = 0; m < 12; ++m) {
        // value() gives an empty text past the end of the list, so a short list counts as months
        // with 0.
        const double v = Importe(importes.value(m));
        if (marcas[size_t(m)] && v > 0) {
            ++c.n;
            c.S += v;
        }
    }
    return c;
}

QStringList RepartirPorIgual(double anual, const std::array<bool, 12>& marcas) {
    QStringList out;
    for (int m = 0; m < 12; ++m) out << QString();
    int n = 0;
    for (bool b : marcas) n += b ? 1 : 0;
    // With no month marked there is nothing to divide by; the twelve empty texts go back as they
    // are.
    if (n == 0) return out;
    // The share is rounded to its shown text and read back, so that the texts add up to the annual
    // amount. For 1000 over three months q is 333.33, P is 666.66 and the last marked month gets
    // 333.34.
    const QString q = fmt::formatNumber(anual / n, QStringLiteral("Standard"));
    const double qv = fmt::parseShown(q);
    const double P = fmt::parseShown(fmt::formatNumber((n - 1) * qv, QStringLiteral("Standard")));
    int k = 0;
    for (int m = 0; m < 12; ++m) {
        if (!marcas[size_t(m)]) continue;
        ++k;
        out[m] = k < n ? q : fmt::formatNumber(anual - P, QStringLiteral("Standard"));
    }
    return out;
}

bool Completar(double anual, const QStringList& importes, int mes, QString* texto) {
    // Adds the other eleven months whether marked or not, in cents so that the comparison is
    // exact. The text already in month mes is ignored, and unreadable ones count as 0. With 1200 a
    // year and 1150 elsewhere the month gets 50.00; when the others equal the annual amount it
    // gets zero and the result is still true.
    qint64 S = 0;
    for (int m = 0; m < 12; ++m)
        if (m != mes) S += fmt::cents(Importe(importes.value(m)));
    const qint64 A = fmt::cents(anual);
    if (S > A) return false;
    if (texto) *texto = fmt::standardCents(A - S);
    return true;
}

// -------------------------------------------------------------- the period

QString NombreMes(int MM) {
    static const char* const nombres[] = {"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                                          "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    if (MM < 1 || MM > 12) return QString();
    return QString::fromLatin1(nombres[MM - 1]);
}

QDate PrimeroDeMes(const QDate& d) { return QDate(d.year(), d.month(), 1); }
// Going through the first day avoids month lengths and leap years: 15 February 2024 becomes 1
// March, then 29 February.
QDate UltimoDeMes(const QDate& d) { return PrimeroDeMes(d).addMonths(1).addDays(-1); }

Periodo PeriodoAnual(const QDate& inicio, const QDate& fin) { return {inicio, fin, 12, QStringLiteral(" Anual")}; }

std::vector<int> MesesDe(const QDate& d1, const QDate& d2) {
    std::vector<int> out;
    if (!d1.isValid() || !d2.isValid()) return out;
    // Starting on day 1 keeps addMonths from shortening the day and lets a partly covered last
    // month count: 15 November to 10 February gives 11, 12, 1, 2. The list stops at twelve, so no
    // month appears twice.
    for (QDate m = PrimeroDeMes(d1); m <= d2 && out.size() < 12; m = m.addMonths(1)) out.push_back(m.month());
    return out;
}

Periodo PeriodoEntre(const QDate& inicio, const QDate& fin, const QDate& d1, const QDate& d2) {
    Periodo p;
    p.FOrden1 = d1;
    p.FOrden2 = d2;
    // Months counted in order, so that a fiscal year that does not start in
    // January can run a period across 31 December.
    p.Per = float(MesesDe(d1, d2).size());
    // Only the exact fiscal year dates earn this label. 1 January to 30 December reads " Enero a
    // Diciembre", although its Per is also 12 and Comparar takes the annual amounts for it.
    if (d1 == inicio && d2 == fin) p.etiqueta = QStringLiteral(" Anual");
    else if (d1.month() == d2.month()) p.etiqueta = QLatin1Char(' ') + NombreMes(d1.month());
    else p.etiqueta = QLatin1Char(' ') + NombreMes(d1.month()) + QStringLiteral(" a ") + NombreMes(d2.month());
    return p;
}

// ---------------------------------------------------- budget against actual

int Signo(bool ingresos, qint64 presupuestado, qint64 realizado) {
    // With 100 budgeted and 120 actual, income gives 1 and expenses give -1.
    if (realizado == presupuestado) return 0;
    return (ingresos ? realizado > presupuestado : realizado < presupuestado) ? 1 : -1;
}

Comparacion Comparar(db::Connection& c, const std::vector<PartidaPresupuesto>& partidas, const QDate& FOrden1,
                     const QDate& FOrden2, float Per, const QString& sector) {
    // The budget, read once: cents by subaccount.
    const std::vector<int> meses = MesesDe(FOrden1, FOrden2);
    // Keyed by the trimmed account because the file pads its texts. Several lines of one
    // subaccount add up, whatever their Sector: the sector argument filters the journal alone.
    QHash<QString, qint64> presupuesto;
    for (const PartidaPresupuesto& p : partidas) {
        ExigeImportes(p);
        qint64 v = 0;
        // A full year uses the annual amount as stored, which need not equal the sum of its
        // months.
        if (Per == 12) {
            v = fmt::cents(p.ImporteAnual);
        } else {
            for (int m : meses) Suma(v, fmt::cents(p.Meses[size_t(m)]));
        }
        // The entry is created even when v is 0, so a line budgeted at zero still counts as having
        // a budget.
        Suma(presupuesto[p.NCuenta.trimmed()], v);
    }

    // The period's lines, one pass: income counts its credit, expenses their debit.
    QHash<QString, qint64> real;
    {
        const QString S = sector.trimmed();
        // The second character of the account gives its group. COALESCE keeps the lines whose
        // Clase is NULL, which a bare <> would drop, and BETWEEN includes both end dates.
        QString sql = QStringLiteral(
            "SELECT NCuenta, Debe, Haber FROM Diario NOT INDEXED WHERE substr(NCuenta, 2, 1) IN ('6', '7') "
            "AND COALESCE(Clase, '') <> 'R' AND Fecha BETWEEN ?1 AND ?2");
        if (!S.isEmpty()) sql += QStringLiteral(" AND Sector = ?3");
        db::Statement q = c.prepare(sql);
        q.bind(1, Iso(FOrden1)).bind(2, Iso(FOrden2));
        if (!S.isEmpty()) q.bind(3, S);
        while (q.step()) {
            const QString n = q.text(0);
            const double debe = q.real(1), haber = q.real(2);
            // Checked before the conversion to cents; the message shows the debit if that is the
            // one out of range, else the credit.
            if (!fmt::amountInRange(debe) || !fmt::amountInRange(haber))
                throw db::Error(FueraDeLimite(fmt::amountInRange(debe) ? haber : debe) +
                                QStringLiteral(" (apunte de la subcuenta ") + n.trimmed() + QStringLiteral(")"));
            const qint64 d = fmt::cents(debe), h = fmt::cents(haber);
            // at(1) exists because the query asked for a second character of 6 or 7. An income
            // account with 121 of credit and 21 of debit adds 100.
            Suma(real[n], n.at(1) == u'7' ? h - d : d - h);
        }
    }

    Comparacion r;
    // Rows come from Cuentas, so an amount whose subaccount is not listed there enters neither the
    // rows nor the totals. The pattern fixes the second character, as in the journal query.
    auto seccion = [&](Seccion& s, const char* like) {
        db::Statement q = c.prepare(QStringLiteral("SELECT NCuenta, Cuenta FROM Cuentas WHERE NCuenta LIKE '") +
                                    QLatin1String(like) + QStringLiteral("'"));
        while (q.step()) {
            const QString n = q.text(0);
            const auto x = real.constFind(n);
            const auto y = presupuesto.constFind(n.trimmed());
            // Accounts with neither postings nor budget are skipped; one with either side gets a
            // row with 0 on the other.
            if (x == real.constEnd() && y == presupuesto.constEnd()) continue;
            FilaComparacion f;
            f.NCuenta = n;
            f.Cuenta = q.text(1).trimmed();
            f.realizado = x == real.constEnd() ? 0 : *x;
            f.conPresupuesto = y != presupuesto.constEnd();
            f.presupuestado = f.conPresupuesto ? *y : 0;
            Suma(s.presupuestado, f.presupuestado);
            Suma(s.realizado, f.realizado);
            s.filas.push_back(std::move(f));
        }
    };
    seccion(r.ingresos, "_7%");
    seccion(r.gastos, "_6%");
    return r;
}

}  // namespace presupuestos
