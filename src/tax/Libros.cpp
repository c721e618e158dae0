/*
 * Turns the journal and the VAT records of a period, for one sector or all, into tab-joined grid
 * rows with totals summed in whole cents. The four public fills are thin wrappers over two
 * readers. Lineas works in stages: one pass over the journal gathers lines and VAT keys, the keys
 * are resolved to an invoice number or supplier, then the lines are sorted and written. Facturas
 * leaves the ordering to its query, writes rows as they are read and appends the totals by rate.
 */
#include "tax/Libros.h"

#include "books/Libros.h"
#include "platform/cents.h"
#include "platform/format.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace tax {

namespace {

constexpr QChar kTab = u'\t';

QString Iso(const QDate& d) { return d.toString(Qt::ISODate); }

// From about two fifths of the journal on, reading the table in its order
// costs less than reaching each row through the date index: on an encrypted
// file every page reached out of order is decrypted again.
bool CasiTodo(db::Connection& c, const Seleccion& s) {
    db::Statement q = c.prepare(QStringLiteral("SELECT MIN(Fecha), MAX(Fecha) FROM Diario"));
    // MIN and MAX over an empty journal still return one row, of nulls, so the null test is what
    // catches it; the query planner is then left free.
    if (!q.step() || q.isNull(0)) return false;
    const QDate lo = QDate::fromString(q.text(0).left(10), Qt::ISODate);
    const QDate hi = QDate::fromString(q.text(1).left(10), Qt::ISODate);
    if (!lo.isValid() || !hi.isValid() || !s.Fecha1.isValid() || !s.Fecha2.isValid()) return true;
    // Both ends count as days, hence the + 1, which also keeps the divisor above zero for a
    // one-day journal. With a journal from 1 January to 31 December (365 days), the first quarter
    // gives 90 / 365 = 0.25 and leaves the index available; the first half gives 181 / 365 = 0.50
    // and is read in table order.
    const QDate a = std::max(lo, s.Fecha1), b = std::min(hi, s.Fecha2);
    return b >= a && double(a.daysTo(b) + 1) / double(lo.daysTo(hi) + 1) >= 0.4;
}

QHash<QString, QString> Nombres(db::Connection& c) {
    QHash<QString, QString> n;
    db::Statement q = c.prepare(QStringLiteral("SELECT NCuenta, Cuenta FROM Cuentas"));
    while (q.step()) n.insert(q.text(0), q.text(1));
    return n;
}

struct Linea {
    qint64 nas, nap;
    QString fecha, ncuenta;
    qint64 importe;  // cents, in the book's sign
};

// The lines of a chart group over the period, regularisation left out
// (lines with no class count), and for each entry the first line that
// carries a VAT key, whatever its account, class or sector: the entry's
// invoice comes from that record.
LibroLineas Lineas(db::Connection& c, const Seleccion& s, QChar grupo, bool ingresos) {
    const bool porSector = !s.ST.isEmpty();
    // The eighth column says whether a row is a line of the book; the WHERE clause also lets in
    // lines of other groups that carry a VAT key. The sector is tested in that flag and not in
    // WHERE, or an invoice keyed on a line of another sector would be lost.
    db::Statement q = c.prepare(
        QStringLiteral("SELECT NAs, NAp, Fecha, NCuenta, Debe, Haber, IdIVA, "
                       "substr(NCuenta, 2, 1) = ?3 AND COALESCE(Clase, '') <> 'R'") +
        (porSector ? QStringLiteral(" AND Sector = ?4") : QString()) + QStringLiteral(" FROM Diario ") +
        (CasiTodo(c, s) ? QStringLiteral("NOT INDEXED ") : QString()) +
        QStringLiteral("WHERE Fecha BETWEEN ?1 AND ?2 AND (substr(NCuenta, 2, 1) = ?3 OR IdIVA <> 0)"));
    q.bind(1, Iso(s.Fecha1)).bind(2, Iso(s.Fecha2)).bind(3, QString(grupo));
    if (porSector) q.bind(4, s.ST);

    std::vector<Linea> lineas;
    struct Clave {
        qint64 nap, id;
    };
    QHash<qint64, std::vector<Clave>> claves;  // entry -> its VAT keys
    while (q.step()) {
        const qint64 nas = q.integer(0), nap = q.integer(1);
        const double id = q.real(6);
        // This comes before the flag test below: a line of another account adds no row but may
        // supply the entry's invoice.
        if (id != 0 && id == std::floor(id)) claves[nas].push_back({nap, qint64(id)});
        if (q.integer(7) == 0) continue;
        const qint64 d = fmt::cents(q.real(4)), h = fmt::cents(q.real(5));
        // Each side is rounded to cents before subtracting. In the income book a credit of 100,00
        // counts as 10000 and a debit of 30,00 as -3000, so reversals lower the total.
        lineas.push_back({nas, nap, q.text(2), q.text(3), ingresos ? h - d : d - h});
    }
    q.reset();

    // The VAT records those keys name: invoice number or supplier.
    QHash<qint64, QString> registros;
    if (!claves.isEmpty()) {
        QHash<QString, QString> nombres;
        if (!ingresos) nombres = Nombres(c);
        db::Statement v = c.prepare(QStringLiteral("SELECT IdIVA, NFactura, NCuenta FROM DatosIVA WHERE IdIVA <> 0"));
        // The wanted ids go into a set so that one pass over the table serves them all; where an
        // id has several records, the last one read replaces the others.
        QSet<qint64> buscadas;
        for (const auto& l : claves)
            for (const Clave& k : l) buscadas.insert(k.id);
        while (v.step()) {
            const qint64 id = v.integer(0);
            if (!buscadas.contains(id)) continue;
            registros.insert(id, ingresos ? v.text(1).trimmed() : nombres.value(v.text(2)).trimmed());
        }
    }
    QHash<qint64, QString> porAsiento;
    for (auto it = claves.begin(); it != claves.end(); ++it) {
        std::vector<Clave>& l = it.value();
        // The lowest nap whose key has a record wins. With keys 40 at nap 1 and 41 at nap 2, and a
        // record just for 41, the entry takes 41; a record with an empty text still ends the
        // search.
        std::sort(l.begin(), l.end(), [](const Clave& a, const Clave& b) { return a.nap < b.nap; });
        for (const Clave& k : l) {
            const auto r = registros.constFind(k.id);
            if (r != registros.constEnd()) {
                porAsiento.insert(it.key(), *r);
                break;
            }
        }
    }

    // Income by date, expense by entry number, each then as posted.
    if (ingresos)
        std::sort(lineas.begin(), lineas.end(), [](const Linea& a, const Linea& b) {
            return a.fecha != b.fecha ? a.fecha < b.fecha : a.nas != b.nas ? a.nas < b.nas : a.nap < b.nap;
        });
    else
        std::sort(lineas.begin(), lineas.end(), [](const Linea& a, const Linea& b) {
            return a.nas != b.nas ? a.nas < b.nas : a.fecha != b.fecha ? a.fecha < b.fecha : a.nap < b.nap;
        });

    const QHash<QString, QString> nombres = Nombres(c);
    LibroLineas out;
    out.filas.reserve(qsizetype(lineas.size()));
    QString f;
    qsizetype orden = 0;
    QHash<QString, QString> fechas;  // a year has few dates: each is written once
    for (const Linea& l : lineas) {
        out.total += l.importe;
        f.resize(0);
        f += QString::number(++orden);
        f += kTab;
        f += QString::number(l.nas);
        f += kTab;
        auto fc = fechas.constFind(l.fecha);
        if (fc == fechas.constEnd()) fc = fechas.insert(l.fecha, books::FechaCorta(l.fecha));
        f += *fc;
        f += kTab;
        f += porAsiento.value(l.nas);
        f += kTab;
        f += nombres.value(l.ncuenta).trimmed();
        f += kTab;
        f += fmt::standardCents(l.importe);
        f += kTab;
        f += l.ncuenta;
        out.filas.push_back(f);
    }
    return out;
}

// The sums of one rate, in whole cents. A tax book's total must be exact:
// summed in single precision, as it once was, 123 456,78 would show as
// 123.456,80.
struct Tipo {
    double tipo;
    qint64 base = 0, cuota = 0;  // cents
};

void Suma(std::vector<Tipo>& lista, double tipo, double base, double cuota) {
    // Rates are matched by exact equality and kept in the order they first turn up. Two records at
    // 21 with bases 100,00 and 50,00 and cuotas 21,00 and 10,50 end as base 15000 and cuota 3150.
    auto it = std::find_if(lista.begin(), lista.end(), [tipo](const Tipo& t) { return t.tipo == tipo; });
    // insert may move the vector's storage, so the iterator it returns must replace the old one.
    if (it == lista.end()) it = lista.insert(lista.end(), Tipo{tipo});
    it->base += fmt::cents(base);
    it->cuota += fmt::cents(cuota);
}

QString Une(std::initializer_list<QString> celdas) {
    QString f;
    bool primera = true;
    for (const QString& t : celdas) {
        // A flag, not a test for an empty f, decides on the tab: with an empty first cell, as in
        // the total rows, that test would drop a separator and shift the row.
        if (!primera) f += kTab;
        f += t;
        primera = false;
    }
    return f;
}

QString Cents(qint64 c) { return fmt::standardCents(c); }

// One side's records marked for the VAT books, from the tables (the view's
// province column would cost a lookup per row).
LibroFacturas Facturas(db::Connection& c, const Seleccion& s, bool VerAsiento, bool VerNIF, bool emitidas) {
    const bool porSector = !s.ST.isEmpty();
    // The journal supplies the entry number and the sector, so a record with no journal line is
    // left out, whereas a missing account or NIF does not drop the row. Without VerNIF an empty
    // literal holds column 3, and the indexes read below stay the same.
    db::Statement q = c.prepare(
        QStringLiteral("SELECT v.Fecha, d.NAs, v.NFactura, %1, c.Cuenta, v.NCuenta, v.Base, v.Porcentaje, v.Cuota, "
                       "v.ClaseIVA FROM DatosIVA AS v JOIN Diario AS d ON d.IdIVA = v.IdIVA "
                       "LEFT JOIN Cuentas AS c ON c.NCuenta = v.NCuenta %2"
                       "WHERE v.IdIVA <> 0 AND v.CP = ?1 AND COALESCE(v.LIVA, 0) <> 0 AND v.Fecha BETWEEN ?2 AND ?3")
            .arg(VerNIF ? QStringLiteral("p.NIF") : QStringLiteral("''"),
                 VerNIF ? QStringLiteral("LEFT JOIN CliPro AS p ON p.NCuenta = v.NCuenta ") : QString()) +
        (porSector ? QStringLiteral(" AND d.Sector = ?4") : QString()) +
        QStringLiteral(" ORDER BY v.Fecha, d.NAs, d.NAp"));
    q.bind(1, emitidas ? QStringLiteral("C") : QStringLiteral("P")).bind(2, Iso(s.Fecha1)).bind(3, Iso(s.Fecha2));
    if (porSector) q.bind(4, s.ST);

    LibroFacturas out;
    std::vector<Tipo> iva, recargo;
    const QString cero = Cents(0);
    int orden = 0;
    // A year has few dates and rates: each is written once.
    QHash<QString, QString> fechas;
    QHash<double, QString> tipos;
    auto fechaCorta = [&](const QString& iso) {
        auto it = fechas.constFind(iso);
        if (it == fechas.constEnd()) it = fechas.insert(iso, books::FechaCorta(iso));
        return *it;
    };
    auto textoTipo = [&](double t) {
        auto it = tipos.constFind(t);
        if (it == tipos.constEnd()) it = tipos.insert(t, Numero(t));
        return *it;
    };
    while (q.step()) {
        const QString clase = q.text(9);
        const double base = q.real(6), tipo = q.real(7), cuota = q.real(8);
        const bool esIva = clase == u"IVA";
        // Received invoices have no surcharge list: their rows of another class are shown but
        // enter no total.
        if (esIva)
            Suma(iva, tipo, base, cuota);
        else if (emitidas)
            Suma(recargo, tipo, base, cuota);
        const QString nas = VerAsiento ? QString::number(q.integer(1)) : QString();
        const QString nif = VerNIF ? q.text(3) : QString();
        const QString fecha = fechaCorta(q.text(0));
        const QString baseIva = esIva ? Cents(fmt::cents(base)) : cero;
        if (emitidas)
            out.filas.push_back(Une({nas, fecha, q.text(2), nif, q.text(4).trimmed(), baseIva,
                                     clase == u"Recargo" ? Cents(fmt::cents(base)) : cero, textoTipo(tipo),
                                     Cents(fmt::cents(cuota)), q.text(5)}));
        else
            out.filas.push_back(Une({QString::number(++orden), nas, fecha, q.text(2), nif, q.text(4).trimmed(),
                                     baseIva, textoTipo(tipo), Cents(fmt::cents(cuota)), q.text(5)}));
    }
    out.datos = int(out.filas.size());
    // Nine tabs make ten empty cells, the same width as the other rows.
    out.filas.push_back(QString(9, kTab));
    for (const Tipo& t : iva) {
        out.totales.push_back(int(out.filas.size()));
        const QString rotulo = QStringLiteral("Total IVA al ") + Numero(t.tipo) + u'%';
        if (emitidas)
            out.filas.push_back(
                Une({{}, {}, {}, {}, rotulo, Cents(t.base), {}, Numero(t.tipo), Cents(t.cuota), {}}));
        else
            out.filas.push_back(
                Une({{}, {}, {}, {}, {}, rotulo, Cents(t.base), Numero(t.tipo), Cents(t.cuota), {}}));
    }
    // Empty for received invoices, so nothing is added there. The base goes to the seventh cell,
    // under the surcharge bases of the data rows, and the sixth stays blank.
    for (const Tipo& t : recargo) {
        out.totales.push_back(int(out.filas.size()));
        out.filas.push_back(Une({{}, {}, {}, {}, QStringLiteral("Total Recargo al ") + Numero(t.tipo) + u'%', {},
                                 Cents(t.base), Numero(t.tipo), Cents(t.cuota), {}}));
    }
    return out;
}

}  // namespace

QString Numero(double v) { return fmt::formatNumber(v, QStringLiteral("General Number")); }

LibroLineas LlenarIng(db::Connection& c, const Seleccion& s) { return Lineas(c, s, u'7', true); }
LibroLineas LlenarGastos(db::Connection& c, const Seleccion& s) { return Lineas(c, s, u'6', false); }

LibroFacturas LlenarFExp(db::Connection& c, const Seleccion& s, bool VerAsiento, bool VerNIF) {
    return Facturas(c, s, VerAsiento, VerNIF, true);
}
LibroFacturas LlenarFRec(db::Connection& c, const Seleccion& s, bool VerAsiento, bool VerNIF) {
    return Facturas(c, s, VerAsiento, VerNIF, false);
}

}  // namespace tax
