/*
 * Answers balance requests for one year's file, reading the database as late as possible and
 * keeping what it reads. SaldoF picks the source by code and period: ledger totals, the first
 * day's journal lines, or the result of groups 6 and 7. Abrir has to succeed before any of those
 * readers runs, because it sets the connection, the year's dates and the closed flag they depend
 * on. In a closed year the readers take the closing lines back out of their sums.
 */
#include "notes/Saldos.h"

#include "platform/format.h"
#include "shell/Module1.h"

namespace notes {

namespace {

// Credit-natured areas: capital, what we owe, income.
bool Acreedora(QStringView NCuenta) {
    // An empty account gives a null character and so falls on the debit side.
    const QChar a = NCuenta.isEmpty() ? QChar() : NCuenta[0];
    return a == u'0' || a == u'2' || a == u'3';
}

// With debit 100 and credit 250, an account beginning with 2 gives 150 and one beginning with 1
// gives -150.
double Signo(QStringView NCuenta, double debe, double haber) { return Acreedora(NCuenta) ? haber - debe : debe - haber; }

QString Importe(double v) { return fmt::formatNumber(v, QStringLiteral("Standard")); }

// Lines of an empty class are ordinary lines.
const char* const kCierre = "Clase IN ('R', 'F')";

}  // namespace

SaldosEjercicio::SaldosEjercicio(int ejercicio, Abridor abrir) : ejercicio_(ejercicio), abrir_(std::move(abrir)) {
    if (!abrir_) abrir_ = [](db::Connection& c, int e) { return Module1::AbrirEjercicio(c, e) == 1; };
}

bool SaldosEjercicio::Abrir() {
    // The first outcome is remembered, failure included, so a file that will not open is tried and
    // reported once.
    if (intentado_) return abierto_;
    intentado_ = true;
    if (!abrir_(c_, ejercicio_)) return false;
    try {
        db::Statement e = c_.prepare(QStringLiteral("SELECT FechaIni, EjCerrado FROM Empresa LIMIT 1"));
        if (e.step()) {
            inicio_ = QDate::fromString(e.text(0).left(10), Qt::ISODate);
            cerrado_ = e.integer(1) != 0;
        }
    } catch (const db::Error&) {
        // A file without Empresa reads as an open calendar year.
    }
    if (!inicio_.isValid()) inicio_ = QDate(ejercicio_, 1, 1);
    // A year need not start in January: a start of 2008-07-01 ends on 2009-06-30.
    fin_ = inicio_.addYears(1).addDays(-1);
    abierto_ = true;
    return true;
}

bool SaldosEjercicio::Cerrado() { return Abrir() && cerrado_; }

void SaldosEjercicio::LeerMayor() {
    if (mayor_) return;
    // Filled before the queries run, so a failed read stays as it is and is not repeated on the
    // next request.
    mayor_.emplace();
    // The closing lines are dated the year's last day: that day alone is read.
    QHash<QString, std::pair<double, double>> cierre;
    try {
        if (cerrado_) {
            db::Statement q = c_.prepare(QStringLiteral("SELECT NCuenta, Debe, Haber FROM Diario WHERE Fecha >= ?1 AND ") +
                                         QLatin1String(kCierre));
            q.bind(1, fin_.toString(Qt::ISODate));
            while (q.step()) {
                auto& x = cierre[q.text(0)];
                x.first += q.real(1);
                x.second += q.real(2);
            }
        }
        db::Statement m = c_.prepare(QStringLiteral("SELECT NCuenta, SaldoD, SaldoH FROM ConMayor"));
        while (m.step()) {
            const QString n = m.text(0);
            double d = m.real(1), h = m.real(2);
            if (auto it = cierre.constFind(n); it != cierre.constEnd()) {
                // The ledger totals include the closing lines, so each side is reduced separately:
                // debit 500 and credit 500 with a closing credit of 500 leave 500 and 0.
                d -= it->first;
                h -= it->second;
            }
            // The first character is the area and the next three the code: "14300001" adds to
            // "430". Accounts of several areas can share a code, each entering with its own area's
            // sign.
            Suma& s = (*mayor_)[n.mid(1, 3)];
            s.saldo += Signo(n, d, h);
            s.filas = true;
        }
    } catch (const db::Error&) {
        // A query that cannot run counts as no rows.
    }
}

void SaldosEjercicio::LeerPrimerDia() {
    if (primerDia_) return;
    primerDia_.emplace();
    try {
        db::Statement q = c_.prepare(QStringLiteral(
            "SELECT NCuenta, Debe, Haber, Clase FROM Diario WHERE Fecha >= ?1 AND Fecha < ?2"));
        q.bind(1, inicio_.toString(Qt::ISODate));
        // The upper bound is the next day, excluded, so a date stored with a time of day still
        // counts as the first day.
        q.bind(2, inicio_.addDays(1).toString(Qt::ISODate));
        while (q.step()) {
            const QString clase = q.text(3);
            if (cerrado_ && (clase == u"R" || clase == u"F")) continue;
            const QString n = q.text(0);
            (*primerDia_)[n.mid(1, 3)] += Signo(n, q.real(1), q.real(2));
        }
    } catch (const db::Error&) {
    }
}

double SaldosEjercicio::Resultado() {
    if (resultado_) return *resultado_;
    double r = 0;
    try {
        // Every line of groups 6 and 7, read from the covering index; the
        // closing lines of a closed year are taken off after.
        const QString grupos = QStringLiteral("substr(NCuenta, 2, 1) IN ('6', '7')");
        // TOTAL gives 0 where SUM would give null, so a year without such lines needs no special
        // case.
        r = c_.scalar(QStringLiteral("SELECT TOTAL(Haber) - TOTAL(Debe) FROM Diario WHERE ") + grupos).toDouble();
        if (cerrado_) {
            db::Statement q = c_.prepare(QStringLiteral("SELECT TOTAL(Haber) - TOTAL(Debe) FROM Diario WHERE Fecha >= ?1 AND ") +
                                         QLatin1String(kCierre) + QStringLiteral(" AND ") + grupos);
            q.bind(1, fin_.toString(Qt::ISODate));
            // Income 1000 and expenses 800, both closed, total 0 over all lines; the closing lines
            // alone give -200, and 0 - (-200) restores the result of 200.
            if (q.step()) r -= q.real(0);
        }
    } catch (const db::Error&) {
        // If the second query fails, the first figure still contains the closing lines, so it is
        // discarded.
        r = 0;
    }
    resultado_ = r;
    return r;
}

QString SaldosEjercicio::SaldoF(const QString& CC, const QString& AA) {
    const bool N = AA == u"N", Ini = AA == u"Ini", Anio = AA == u"Año";
    if (CC == u"129") {
        // Answered without opening the file, whatever the other period is.
        if (!N) return Importe(0);
        if (!Abrir()) return QString();
        return Importe(Resultado());
    }
    // Tested before Abrir, so an unknown period causes no opening and no failure message.
    if (!N && !Ini && !Anio) return QString();
    if (!Abrir()) return QString();
    if (Ini) {
        LeerPrimerDia();
        return Importe(primerDia_->value(CC));
    }
    LeerMayor();
    const Suma s = mayor_->value(CC);
    // A code without ledger rows gives 0 for the year's movement too; the first day's lines are
    // not subtracted from nothing.
    if (N || !s.filas) return Importe(s.saldo);
    LeerPrimerDia();
    return Importe(s.saldo - primerDia_->value(CC));
}

}  // namespace notes
