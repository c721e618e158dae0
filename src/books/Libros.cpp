/*
 * Reads the books from the open file and hands them over as grid rows, one tab-joined text a row,
 * with amounts and dates already written as shown. Small helpers format and parse single cells;
 * the larger functions build the journal, the movements of one subaccount, the trial balance and
 * the general ledger. The journal and the ledger load account names into memory first and look
 * them up for their rows. The balances of movements and ledger take their sign from the account's
 * first digit through Deudora(), while the trial balance shows plain debit less credit.
 */
#include "books/Libros.h"

#include "platform/cents.h"
#include "platform/format.h"
#include "platform/grid.h"
#include "shell/Aparcada.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace books {

// --------------------------------------------------------------- helpers

namespace {

const QChar kTab = u'\t';

// The digits are written backwards from the end of buf, so the text starts at the returned pointer
// and its length is the distance to the end. Appending from the stack avoids a temporary string
// for each amount.
void AgregaImporte(QString& linea, double v) {
    char buf[40];
    const char* p = fmt::writeStandardCents(fmt::cents(v), buf + sizeof buf);
    linea += u'\t';
    linea += QLatin1StringView(p, buf + sizeof buf - p);
}

// Digits come out lowest first and fill the buffer from its end: -45 writes 5, 4 and then the
// sign. The do loop runs once for 0, which gives "0" and not an empty cell. tab is false for the
// first cell of a row.
void AgregaEntero(QString& linea, qint64 n, bool tab = true) {
    char buf[24];
    char* end = buf + sizeof buf;
    char* p = end;
    const bool neg = n < 0;
    quint64 u = neg ? quint64(-n) : quint64(n);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (neg) *--p = '-';
    if (tab) linea += u'\t';
    linea += QLatin1StringView(p, end - p);
}

// An ISO date text as dd/MM/yyyy, appended.
void AgregaFecha(QString& linea, QStringView v) {
    linea += u'\t';
    // The size is tested first, so v[4] exists. A text that is not an ISO date passes through as
    // it stands; "2024-03-05" becomes 05/03/2024, and anything after the tenth character is
    // dropped.
    if (v.size() < 10 || v[4] != u'-') {
        linea += v;
        return;
    }
    linea += v.mid(8, 2);
    linea += u'/';
    linea += v.mid(5, 2);
    linea += u'/';
    linea += v.left(4);
}

QString Iso(const QDate& d) { return d.toString(Qt::ISODate); }

void Agrega(QString& linea, const QString& celda) {
    linea += kTab;
    linea += celda;
}

QString Repite(const QString& texto, int veces) {
    QStringList l;
    for (int i = 0; i < veces; ++i) l << texto;
    return l.join(kTab);
}

}  // namespace

QString Estandar(double v) { return fmt::standardCents(fmt::cents(v)); }

double Importe(const QString& texto) {
    if (texto.trimmed().isEmpty()) return 0;
    return fmt::parseNumber(texto.trimmed());
}

QString FechaCorta(const QString& iso) {
    if (iso.size() < 10 || iso[4] != u'-') return iso;
    QString s;
    s.reserve(10);
    s += QStringView(iso).mid(8, 2);
    s += u'/';
    s += QStringView(iso).mid(5, 2);
    s += u'/';
    s += QStringView(iso).left(4);
    return s;
}

QString FechaCorta(const QDate& d) { return fmt::formatDate(d, QStringLiteral("Short Date")); }

QDate FechaDeCorta(const QString& texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")); }

// The first digit decides the side on which the balance is positive: 1, 4, 5 and 6 count as debit
// accounts. An empty number compares as a null character and counts as credit.
bool Deudora(const QString& NCuenta) {
    const QChar a = NCuenta.isEmpty() ? QChar() : NCuenta[0];
    return a == u'1' || a == u'4' || a == u'5' || a == u'6';
}

double Saldo(const QString& NCuenta, double debe, double haber) {
    return Deudora(NCuenta) ? debe - haber : haber - debe;
}

// "Plan" takes the second character of the account, other modes the first. SubcuentasDeArea()
// tests the same place and ListaAreas() offers the digits, so the three must agree.
QString DigitoArea(const QString& NCuenta, const QString& modoArea) {
    return modoArea == u"Plan" ? NCuenta.mid(1, 1) : NCuenta.left(1);
}

QStringList ListaAreas(const QString& modoArea) {
    QStringList l;
    const bool plan = modoArea == u"Plan";
    for (int i = plan ? 1 : 0; i <= (plan ? 7 : 6); ++i) l << QString::number(i);
    return l;
}

// Takes the dots of the thousands out first, so "1.234" gives 1234. A text that is no whole number
// gives 0.
int NumeroAsiento(const QString& celda) {
    QString t = celda.trimmed();
    t.remove(u'.');
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : 0;
}

std::vector<Subcuenta> SubcuentasDeArea(db::Connection& c, const QString& digito, const QString& modoArea, int ejercicio,
                                        bool* alguna) {
    const int pos = modoArea == u"Plan" ? 2 : 1;
    // The condition from SqlNoAparcada() is a column and not part of the WHERE, so that the loop
    // also sees the accounts it rules out, and alguna can tell an area with no accounts from one
    // whose accounts are all left out.
    db::Statement q = c.prepare(QStringLiteral("SELECT NCuenta, Cuenta, %2 FROM Cuentas WHERE substr(NCuenta, %1, 1) = ?1 "
                                               "ORDER BY Cuenta, NCuenta")
                                    .arg(pos)
                                    .arg(Module1::SqlNoAparcada(QStringLiteral("?2"))));
    q.bind(1, digito).bind(2, ejercicio);
    std::vector<Subcuenta> out;
    bool hay = false;
    while (q.step()) {
        hay = true;
        if (q.integer(2) != 0) out.push_back({q.text(0), q.text(1).trimmed()});
    }
    if (alguna) *alguna = hay;
    return out;
}

QStringList Sectores(db::Connection& c) {
    db::Statement q = c.prepare(QStringLiteral("SELECT Sector FROM Sectores ORDER BY IdSector"));
    QStringList out;
    while (q.step()) out << q.text(0);
    return out;
}

// ---------------------------------------------------------------- journal

namespace {

// The share of the journal a selection reaches. From about two fifths on,
// reading the table in its order costs less than reaching each row through
// an index: on an encrypted file every page reached out of order is
// decrypted again.
// The share is guessed from the lowest and highest key, which the index
// gives at once; 0 when the selection reaches no line.
double Parte(db::Connection& c, const SeleccionDiario& s) {
    // With entries 1 to 1000 in the file, a selection from 901 to 2000 is cut to 901 to 1000 and
    // gives 100 / 1000 = 0.1. Gaps in the numbering make it a guess, which is enough, as it steers
    // the way of reading and not which rows come back.
    if (s.Asto) {
        db::Statement q = c.prepare(QStringLiteral("SELECT MIN(NAs), MAX(NAs) FROM Diario"));
        if (!q.step() || q.isNull(0)) return 0;
        const qint64 lo = q.integer(0), hi = q.integer(1);
        const qint64 a = std::max<qint64>(lo, s.NAsto1), b = std::min<qint64>(hi, s.NAsto2);
        return b >= a ? double(b - a + 1) / double(hi - lo + 1) : 0;
    }
    db::Statement q = c.prepare(QStringLiteral("SELECT MIN(Fecha), MAX(Fecha) FROM Diario"));
    if (!q.step() || q.isNull(0)) return 0;
    const QDate lo = QDate::fromString(q.text(0).left(10), Qt::ISODate), hi = QDate::fromString(q.text(1).left(10), Qt::ISODate);
    // Dates that cannot be compared give 1, which leads to a plain read of the whole table; the
    // WHERE still picks the rows.
    if (!lo.isValid() || !hi.isValid() || !s.FOrden1.isValid() || !s.FOrden2.isValid()) return 1;
    const QDate a = std::max(lo, s.FOrden1), b = std::min(hi, s.FOrden2);
    return b >= a ? double(a.daysTo(b) + 1) / double(lo.daysTo(hi) + 1) : 0;
}

}  // namespace

Diario LlenarDiario(db::Connection& c, const SeleccionDiario& s) {
    // The lines of ConDiarioIVA, read from its tables: the names come from
    // one read of Cuentas, the last four cells of each VAT record are made
    // once from one read of DatosIVA, and the rows are put in entry order
    // here; on a million lines that costs far less than the view's joins
    // and sorts.
    QStringList numeros;  // the keys of nombres point into these
    // The keys are views of the characters held by the strings in numeros. Growing the list moves
    // the strings but not their characters, so the views stay valid; numeros is declared first and
    // so outlives the map.
    QHash<QStringView, QString> nombres;
    {
        db::Statement n = c.prepare(QStringLiteral("SELECT NCuenta, Cuenta FROM Cuentas"));
        while (n.step()) {
            numeros.push_back(n.text(0));
            nombres.insert(numeros.back(), n.text(1));
        }
    }
    QHash<qint64, QString> iva;  // IdIVA -> "\tBase\tCuota\tImputado\tNFactura"
    {
        db::Statement v = c.prepare(QStringLiteral("SELECT IdIVA, Base, Cuota, NCuenta, NFactura FROM DatosIVA"));
        while (v.step()) {
            QString t;
            // A null amount gives an empty cell, not a zero. Each of the four cells brings its own
            // leading tab, so a record can be appended to a row as it is, and sinIva, four bare
            // tabs, keeps the column count for lines without one.
            if (v.isNull(1)) t += kTab; else AgregaImporte(t, v.real(1));
            if (v.isNull(2)) t += kTab; else AgregaImporte(t, v.real(2));
            Agrega(t, v.isNull(3) ? QString() : nombres.value(v.text(3)));
            Agrega(t, v.text(4));
            iva.insert(v.integer(0), t);
        }
    }
    const QString sinIva = QString(4, kTab);

    const double parte = Parte(c, s);
    const bool entero = parte >= 0.4;
    // Two texts a row: the engine joins the cells that are shown as they
    // stand, which costs less than fetching each one.
    db::Statement q = c.prepare(
        QStringLiteral("SELECT NAs, NAp, Debe, Haber, IdIVA, "
                       "COALESCE(Fecha, '') || char(9) || COALESCE(Concepto, ''), "
                       "COALESCE(NCuenta, '') || char(9) || COALESCE(Sector, '') || char(9) || COALESCE(Documento, '') "
                       "FROM Diario ") +
        (entero ? QStringLiteral("NOT INDEXED ") : QString()) +
        (s.Asto ? QStringLiteral("WHERE NAs BETWEEN ?1 AND ?2") : QStringLiteral("WHERE Fecha BETWEEN ?1 AND ?2")));
    if (s.Asto)
        q.bind(1, s.NAsto1).bind(2, s.NAsto2);
    else
        q.bind(1, Iso(s.FOrden1)).bind(2, Iso(s.FOrden2));

    Diario d;
    if (entero) {
        // Room for the rows at once: a million lines are too many to move
        // about while the list grows.
        const qint64 n = qint64(parte * double(c.scalar(QStringLiteral("SELECT MAX(IdApunte) FROM Diario")).toLongLong()));
        if (n > 0 && n < 100000000) reserveGridRows(d.filas, qsizetype(n));
    }
    bool ordenadas = true;
    qint64 nasAnterior = 0, napAnterior = 0;
    QString l;  // the row being made; each row is copied once, into a shared block
    l.reserve(512);
    GridRowTexts textos;
    while (q.step()) {
        const double debe = q.real(2), haber = q.real(3);
        d.debe += debe;
        d.haber += haber;
        const qint64 nas = q.integer(0), nap = q.integer(1);
        // COALESCE in the query matters here: joining with a null would make the whole text null.
        // The first tab of each text ends its first cell, the date in a and the account number in
        // b.
        const QString a = q.text(5), b = q.text(6);
        const qsizetype ta = a.indexOf(kTab), tb = b.indexOf(kTab);
        const QStringView fecha = QStringView(a).left(ta), ncuenta = QStringView(b).left(tb);
        // Emptying with resize(0) keeps the reserved memory for the next row. The cells go in a
        // fixed order: entry, line, date, account name, concept, debit, credit, then the three
        // cells of b and the four of the VAT record, 14 in all.
        l.resize(0);
        AgregaEntero(l, nas, false);
        AgregaEntero(l, nap);
        AgregaFecha(l, fecha);
        l += kTab;
        const auto nombre = nombres.constFind(ncuenta);
        if (nombre != nombres.constEnd()) l += *nombre;
        l += kTab;
        l += QStringView(a).mid(ta + 1).trimmed();
        AgregaImporte(l, debe);
        AgregaImporte(l, haber);
        l += kTab;
        l += b;
        // The VAT record of the line; a key that is not a whole number
        // matches none, as in the join.
        const double id = q.real(4);
        const auto v = id != 0 && id == std::floor(id) ? iva.constFind(qint64(id)) : iva.constEnd();
        l += v == iva.constEnd() ? sinIva : *v;
        // One pair out of order is enough to ask for the sort; rows already in order by NAs and
        // NAp skip it altogether.
        if (!d.filas.isEmpty() && (nasAnterior > nas || (nasAnterior == nas && napAnterior > nap))) ordenadas = false;
        nasAnterior = nas;
        napAnterior = nap;
        d.filas.push_back(textos.make(l));
    }
    if (!ordenadas) {
        // Lines written out of entry order (an entry rewritten later): the
        // keys are the first two cells of each row.
        struct Clave {
            qint64 nas, nap;
            qsizetype fila;
        };
        std::vector<Clave> claves;
        claves.reserve(size_t(d.filas.size()));
        for (qsizetype i = 0; i < d.filas.size(); ++i) {
            const QStringView f(d.filas[i]);
            const qsizetype t1 = f.indexOf(kTab), t2 = f.indexOf(kTab, t1 + 1);
            claves.push_back({f.left(t1).toLongLong(), f.mid(t1 + 1, t2 - t1 - 1).toLongLong(), i});
        }
        // Lines with equal keys keep the order in which they were read.
        std::stable_sort(claves.begin(), claves.end(), [](const Clave& x, const Clave& y) {
            return x.nas != y.nas ? x.nas < y.nas : x.nap < y.nap;
        });
        QStringList filas;
        filas.reserve(d.filas.size());
        for (const Clave& k : claves) filas.push_back(std::move(d.filas[k.fila]));
        d.filas = std::move(filas);
    }
    return d;
}

// ----------------------------------------------------- subaccount movements

Movimientos LlenarMayor(db::Connection& c, const SeleccionMovimientos& s) {
    Movimientos m;
    // A period starting on the first day of the year has nothing before it, so it gets no opening
    // row and no accumulated labels.
    m.apertura = s.FOrden1 != s.InicioEjercicio;
    if (s.NoCue.isEmpty() || !s.NoCue[0].isDigit())
        throw db::Error(QStringLiteral("La subcuenta \"%1\" no es válida.").arg(s.NoCue));
    const bool deudora = Deudora(s.NoCue);

    // Running balance in whole cents, as read back from the shown amounts.
    qint64 saldo = 0;
    // Adds one row and moves the running balance. The cents of the two shown amounts are used, so
    // each balance follows exactly from the row before it; calls must come in the order of the
    // rows.
    auto fila = [&](const QString& nas, const QString& fecha, const QString& concepto, double debe, double haber) {
        const qint64 d = fmt::cents(debe), h = fmt::cents(haber);
        saldo += deudora ? d - h : h - d;
        QString l = nas;
        Agrega(l, fecha);
        Agrega(l, concepto);
        Agrega(l, fmt::standardCents(d));
        Agrega(l, fmt::standardCents(h));
        Agrega(l, fmt::standardCents(saldo));
        m.filas.push_back(std::move(l));
    };

    if (m.apertura) {
        db::Statement a = c.prepare(QStringLiteral(
            "SELECT COALESCE(SUM(Debe), 0), COALESCE(SUM(Haber), 0) FROM Diario "
            "WHERE NCuenta = ?1 AND Fecha >= ?2 AND Fecha < ?3"));
        // The opening sum stops the day before FOrden1, and the query of the period starts on it,
        // so no line counts twice.
        a.bind(1, s.NoCue).bind(2, Iso(s.InicioEjercicio)).bind(3, Iso(s.FOrden1));
        if (a.step()) {
            m.debeApertura = a.real(0);
            m.haberApertura = a.real(1);
        }
        fila(QString(), FechaCorta(s.FOrden1), QStringLiteral("Saldo Inicial"), m.debeApertura, m.haberApertura);
    }
    // Kept to split the final balance: with 100.00 at the opening and 140.00 at the end, Label10
    // shows 140.00 and Label12 the 40.00 of the period.
    const qint64 saldoApertura = saldo;

    const bool porSector = !s.Sector.trimmed().isEmpty();
    db::Statement q = c.prepare(QStringLiteral("SELECT NAs, Fecha, Concepto, Debe, Haber FROM Diario "
                                               "WHERE NCuenta = ?1 AND Fecha BETWEEN ?2 AND ?3") +
                                (porSector ? QStringLiteral(" AND Sector = ?4") : QString()) +
                                QStringLiteral(" ORDER BY NAs, NAp"));
    q.bind(1, s.NoCue).bind(2, Iso(s.FOrden1)).bind(3, Iso(s.FOrden2));
    if (porSector) q.bind(4, s.Sector);
    while (q.step()) {
        const double debe = q.real(3), haber = q.real(4);
        m.debePeriodo += debe;
        m.haberPeriodo += haber;
        fila(QString::number(q.integer(0)), FechaCorta(q.text(1)), q.text(2).trimmed(), debe, haber);
    }

    m.Label13 = Estandar(m.debePeriodo);
    m.Label14 = Estandar(m.haberPeriodo);
    if (m.apertura) {
        m.Label8 = Estandar(m.debeApertura + m.debePeriodo);
        m.Label9 = Estandar(m.haberApertura + m.haberPeriodo);
        m.Label10 = fmt::standardCents(saldo);
        m.Label12 = fmt::standardCents(saldo - saldoApertura);
    } else {
        m.Label12 = fmt::standardCents(saldo);
    }
    return m;
}

// ---------------------------------------------------------- trial balance

std::vector<SumaCuenta> SumasDePeriodo(db::Connection& c, const QDate& Fecha1, const QDate& Fecha2) {
    // One pass over the index of dates that carries the account and both
    // amounts, so that no row of the table is read (on an encrypted file
    // each page read is decrypted), adding up here: grouping in the query
    // would sort every line first.
    struct Suma {
        double debe = 0, haber = 0;
    };
    QHash<QString, Suma> sumas;
    {
        db::Statement q = c.prepare(QStringLiteral("SELECT NCuenta, Debe, Haber FROM Diario WHERE Fecha BETWEEN ?1 AND ?2"));
        q.bind(1, Iso(Fecha1)).bind(2, Iso(Fecha2));
        while (q.step()) {
            Suma& x = sumas[q.text(0)];
            x.debe += q.real(1);
            x.haber += q.real(2);
        }
    }
    db::Statement m = c.prepare(QStringLiteral(
        "SELECT NCuenta, Cuenta FROM ConMayor WHERE SaldoD <> 0 OR SaldoH <> 0 ORDER BY NCuenta"));
    std::vector<SumaCuenta> out;
    while (m.step()) {
        const QString n = m.text(0);
        const auto x = sumas.constFind(n);
        // ConMayor gives the names and the order; an account comes out when it has a nonzero
        // SaldoD or SaldoH there and at least one line in the period.
        if (x != sumas.constEnd()) out.push_back({n, m.text(1), x->debe, x->haber});
    }
    return out;
}

SumasYSaldos LlenarSyS(db::Connection& c, const QDate& Fecha1, const QDate& Fecha2, const QDate& inicio,
                       const QDate& fin) {
    std::vector<SumaCuenta> cuentas;
    if (Fecha1 == inicio && Fecha2 == fin) {
        db::Statement q =
            c.prepare(QStringLiteral("SELECT NCuenta, Cuenta, SaldoD, SaldoH FROM ConMayor WHERE SaldoD <> 0 OR SaldoH <> 0"));
        while (q.step()) cuentas.push_back({q.text(0), q.text(1), q.real(2), q.real(3)});
    } else {
        cuentas = SumasDePeriodo(c, Fecha1, Fecha2);
    }

    SumasYSaldos r;
    for (const SumaCuenta& s : cuentas) {
        r.debe += s.debe;
        r.haber += s.haber;
    }
    // By 3-digit account; the order within one stays as read.
    std::stable_sort(cuentas.begin(), cuentas.end(), [](const SumaCuenta& a, const SumaCuenta& b) {
        // Characters two to four are the account: 1430001 and 2430001 both fall under 430 and end
        // up side by side, which the grouping loop below needs.
        return a.NCuenta.mid(1, 3).toInt() < b.NCuenta.mid(1, 3).toInt();
    });

    db::Statement grupo = c.prepare(QStringLiteral("SELECT Grupo FROM Grupos WHERE NGrupo = ?1"));
    for (size_t i = 0; i < cuentas.size();) {
        const QString plan = cuentas[i].NCuenta.mid(1, 3);
        size_t fin = i;
        while (fin < cuentas.size() && cuentas[fin].NCuenta.mid(1, 3) == plan) ++fin;

        grupo.reset();
        // The group is looked up with the leading four characters of the first subaccount, such as
        // "1430", which stands for the whole run. When Grupos has no such row, the subaccounts
        // follow without an account row.
        grupo.bind(1, cuentas[i].NCuenta.left(4));
        if (grupo.step()) {
            // The account row adds the amounts as shown, in cents.
            qint64 d = 0, h = 0;
            for (size_t k = i; k < fin; ++k) {
                d += fmt::cents(cuentas[k].debe);
                h += fmt::cents(cuentas[k].haber);
            }
            QString l = plan;
            Agrega(l, grupo.text(0));
            Agrega(l, fmt::standardCents(d));
            Agrega(l, fmt::standardCents(h));
            Agrega(l, fmt::standardCents(d - h));
            Agrega(l, QString());
            Agrega(l, QString());
            r.negritas.push_back(int(r.filas.size()));
            r.filas.push_back(std::move(l));
        }
        // This loop moves i to fin, which is what advances the outer loop. A subaccount row has
        // the same seven cells as an account row: an empty code, the name, three amounts, and then
        // the number and the account, which the account row leaves empty.
        for (; i < fin; ++i) {
            const SumaCuenta& s = cuentas[i];
            QString l;
            Agrega(l, s.Cuenta);
            Agrega(l, Estandar(s.debe));
            Agrega(l, Estandar(s.haber));
            Agrega(l, Estandar(s.debe - s.haber));
            Agrega(l, s.NCuenta);
            Agrega(l, plan);
            r.filas.push_back(std::move(l));
        }
    }
    return r;
}

// --------------------------------------------------------- general ledger

namespace {

// A text that is no whole number, or lies outside the range of a short, throws instead of counting
// as 0.
int CuentaDeTres(const QString& texto) {
    bool ok = false;
    const int n = texto.trimmed().toShort(&ok);
    if (!ok) throw db::Error(QStringLiteral("La cuenta \"%1\" no es un número.").arg(texto));
    return n;
}

}  // namespace

Listado LlenarMayorGeneral(db::Connection& c, const QString& NoCue1, const QString& NoCue2, const QDate& FOrden1,
                           const QDate& FOrden2, const QDate& inicio) {
    const int n1 = CuentaDeTres(NoCue1), n2 = CuentaDeTres(NoCue2);
    const bool apertura = FOrden1 != inicio;
    Listado r;

    // The names of the chart accounts and the subaccounts, read once.
    QHash<QString, QString> nombres;
    {
        db::Statement g = c.prepare(QStringLiteral("SELECT NGrupo, Grupo FROM Grupos ORDER BY rowid"));
        while (g.step()) {
            const QString t = g.text(0).mid(1, 3);
            // The first name in table order wins when several groups share the same three digits.
            if (!nombres.contains(t)) nombres.insert(t, g.text(1).trimmed());
        }
    }
    struct Sub {
        QString NCuenta, Cuenta;
    };
    std::vector<Sub> subs;
    {
        db::Statement m = c.prepare(QStringLiteral("SELECT NCuenta, Cuenta FROM ConMayor"));
        while (m.step()) subs.push_back({m.text(0), m.text(1).trimmed()});
    }

    db::Statement previo = c.prepare(QStringLiteral(
        "SELECT COALESCE(SUM(Debe), 0), COALESCE(SUM(Haber), 0) FROM Diario "
        "WHERE NCuenta = ?1 AND Fecha >= ?2 AND Fecha < ?3"));
    db::Statement lineas = c.prepare(QStringLiteral(
        "SELECT NAs, Fecha, Concepto, Debe, Haber FROM ConDiario "
        "WHERE NCuenta = ?1 AND Fecha BETWEEN ?2 AND ?3 ORDER BY Fecha, NAs, NAp"));

    for (int n = n1; n <= n2; ++n) {
        // Padded to three digits, so 7 looks for "007". Numbers without a name in Grupos are
        // skipped, and NoCue1 above NoCue2 gives an empty list.
        const QString t = QStringLiteral("%1").arg(n, 3, 10, QChar(u'0'));
        const auto nombre = nombres.constFind(t);
        if (nombre == nombres.constEnd()) continue;
        for (const Sub& s : subs) {
            if (QStringView(s.NCuenta).mid(1, 3) != t) continue;
            double od = 0, oh = 0;
            if (apertura) {
                previo.reset();
                previo.bind(1, s.NCuenta).bind(2, Iso(inicio)).bind(3, Iso(FOrden1));
                if (previo.step()) {
                    od = previo.real(0);
                    oh = previo.real(1);
                }
            }
            lineas.reset();
            lineas.bind(1, s.NCuenta).bind(2, Iso(FOrden1)).bind(3, Iso(FOrden2));
            // A subaccount with no line in the period is left out, even with an opening sum; the
            // test comes before the headings are added. The row just fetched is the first one of
            // the do loop below.
            if (!lineas.step()) continue;

            r.negritas.push_back(int(r.filas.size()));
            // The heading text fills all six cells; ImprimirMayor() takes it from the first and
            // expects the subaccount's heading in the very next row.
            r.filas.push_back(Repite(t + QStringLiteral(". ") + *nombre, 6));
            r.negritas.push_back(int(r.filas.size()));
            r.filas.push_back(Repite(QStringLiteral("Subcuenta : ") + s.Cuenta, 6));

            double d = 0, h = 0;
            // Without an opening, or with both its sums at 0, the running sums start at 0 and no
            // opening row is written.
            if (apertura && (od != 0 || oh != 0)) {
                d = od;
                h = oh;
                QString l;
                Agrega(l, FechaCorta(FOrden1));
                Agrega(l, QStringLiteral("Saldo Inicial"));
                Agrega(l, Estandar(od));
                Agrega(l, Estandar(oh));
                Agrega(l, Estandar(Saldo(s.NCuenta, d, h)));
                r.filas.push_back(std::move(l));
            }
            do {
                const double debe = lineas.real(3), haber = lineas.real(4);
                d += debe;
                h += haber;
                QString l = QString::number(lineas.integer(0));
                Agrega(l, FechaCorta(lineas.text(1)));
                Agrega(l, lineas.text(2).trimmed());
                Agrega(l, Estandar(debe));
                Agrega(l, Estandar(haber));
                Agrega(l, Estandar(Saldo(s.NCuenta, d, h)));
                r.filas.push_back(std::move(l));
            } while (lineas.step());
            r.filas.push_back(QString());
            r.filas.push_back(QString());
        }
    }
    return r;
}

}  // namespace books
