/*
 * Computes the depreciation due on inventory elements up to a date and posts it to the journal. A
 * run selects the candidates, gets each amount from ImporteElemento, writes the entries and
 * records the new date and accumulated amount on each element, all in one transaction. The
 * inventory is queried under the schema name bavar, so it must be attached to the connection,
 * which ConBavar does for as long as it lives. For a single element, ComprobarFila and FechaUno
 * check the row and the typed date, AmortizarElemento posts, and MensajeUno words the outcome.
 */
#include "assets/Amortizacion.h"

#include "journal/Posting.h"
#include "platform/db.h"
#include "platform/format.h"
#include "shell/Module1.h"

#include <QSet>
#include <cmath>
#include <map>

namespace assets {

namespace {

qint64 Centimos(double v) { return std::llround(v * 100); }

// An element whose amounts lie past what a box takes would wrap its cents;
// the run stops before anything is written and names it.
void ExigeImportes(const Elemento& e) {
    // The range message is joined after a colon: its first character is dropped and a lower-case e
    // written in its place.
    for (const double v : {e.Importe, e.Amortizado})
        if (!fmt::amountInRange(v))
            throw db::Error(QStringLiteral("El elemento %1 del inventario: e%2 Corríjalo en el inventario; no se ha "
                                           "contabilizado ninguna amortización.")
                                .arg(e.NElemento)
                                .arg(fmt::amountOutOfRange(fmt::formatNumber(v, std::fabs(v) < 1e18
                                                                                      ? QStringLiteral("Standard")
                                                                                      : QStringLiteral("General Number")))
                                         .mid(1)));
}

// Empty or unreadable text gives an invalid QDate, which ImporteElemento tests with isValid and
// takes as no date.
QDate Fecha(const db::Statement& s, int col) { return QDate::fromString(s.text(col).trimmed(), Qt::ISODate); }

struct Candidato {
    Elemento e;
    bool cuentas = false;  // both subaccounts named and in the year's chart
};

// Takes elements marked as depreciable, of the centre asked for, whose end date has not passed and
// that still have something left to charge. Dates are compared as text, which works because ISO
// dates sort in calendar order. The comparisons are strict: an element written off on the very
// date of the run, or already depreciated up to it, is left out.
std::vector<Candidato> Seleccion(db::Connection& c, const Opciones& o) {
    db::Statement s = c.prepare(QStringLiteral(
        "SELECT i.NElemento, i.FechaAdq, i.Importe, i.Porcentaje, i.Amortizado, i.UltimaAmort, "
        "COALESCE(i.SubctaAmort, ''), COALESCE(i.SubctaDota, ''), "
        "EXISTS (SELECT 1 FROM main.Cuentas WHERE NCuenta = i.SubctaAmort) "
        "AND EXISTS (SELECT 1 FROM main.Cuentas WHERE NCuenta = i.SubctaDota) "
        "FROM bavar.Inventario AS i "
        "WHERE COALESCE(i.Amortizable, 0) <> 0 AND (?2 IS NULL OR i.NCentro = ?2) "
        "AND (COALESCE(i.FechaBaja, '') = '' OR i.FechaBaja > ?1) "
        "AND (COALESCE(i.UltimaAmort, '') = '' OR i.UltimaAmort < ?1) "
        "AND (COALESCE(i.FinAmort, '') = '' OR i.FinAmort >= ?1) "
        "AND COALESCE(i.Amortizado, 0) < COALESCE(i.Importe, 0) "
        "ORDER BY i.NElemento"));
    s.bind(1, o.fecha.toString(Qt::ISODate));
    // A null makes the ?2 IS NULL branch true, so without a centre the elements of all centres are
    // taken.
    s.bind(2, o.centro ? QVariant(*o.centro) : QVariant());
    std::vector<Candidato> v;
    while (s.step()) {
        Candidato k;
        k.e.NElemento = s.integer(0);
        k.e.FechaAdq = Fecha(s, 1);
        k.e.Importe = s.real(2);
        k.e.Porcentaje = s.real(3);
        k.e.Amortizado = s.real(4);
        k.e.UltimaAmort = Fecha(s, 5);
        k.e.SubctaAmort = s.text(6).trimmed();
        k.e.SubctaDota = s.text(7).trimmed();
        k.cuentas = s.integer(8) != 0;
        ExigeImportes(k.e);
        v.push_back(std::move(k));
    }
    return v;
}

QStringList Subcuentas(db::Connection& c, const QString& prefijo) {
    db::Statement s =
        c.prepare(QStringLiteral("SELECT NCuenta FROM main.Cuentas WHERE substr(NCuenta, 1, 3) = ? ORDER BY NCuenta"));
    s.bind(1, prefijo);
    QStringList v;
    while (s.step()) v << s.text(0).trimmed();
    return v;
}

// Amounts come in cents. A zero side is not set, so a line carries only its debit or only its
// credit.
journal::Linea Linea(const QString& cuenta, const QString& concepto, qint64 debe, qint64 haber) {
    journal::Linea l;
    l[journal::kNCuenta] = cuenta;
    l[journal::kConcepto] = concepto;
    if (debe) l[journal::kDebe] = journal::Estandar(debe / 100.0);
    if (haber) l[journal::kHaber] = journal::Estandar(haber / 100.0);
    return l;
}

int Escribir(db::Connection& c, const journal::Lineas& l, const QDate& fecha) {
    journal::Campos campos;
    campos.fecha = fecha;
    campos.fechaTexto = fecha.toString(QStringLiteral("dd/MM/yyyy"));
    return journal::EscribirAsiento(c, l, campos, Module1::TablaIVAPend{}, 0);
}

// Adds importe, in cents, to the Amortizado read earlier. e itself is not changed, so a second
// call with the same e would replace the first addition instead of adding to it.
void Guardar(db::Connection& c, const Elemento& e, qint64 importe, const QDate& fecha) {
    c.execute(QStringLiteral("UPDATE bavar.Inventario SET UltimaAmort = ?, Amortizado = ? WHERE NElemento = ?"),
              {fecha.toString(Qt::ISODate), fmt::roundCents(e.Amortizado + importe / 100.0), e.NElemento});
}

QString Numero(qint64 n) { return QString::number(n); }

}  // namespace

// The connection is kept by reference and must outlive this object. An empty ruta stands for the
// path that Module1 gives.
ConBavar::ConBavar(db::Connection& c, const QString& ruta) : c_(c) {
    c_.attach(ruta.isEmpty() ? Module1::RutaBavar() : ruta, Module1::ClaveBD(), kBavar);
}

ConBavar::~ConBavar() {
    // An exception leaving a destructor would end the program, so a failed detach stops here.
    try {
        c_.detach(kBavar);
    } catch (const std::exception&) {
        // the connection closes right after; nothing stays attached
    }
}

// Charges by days. S is the last day already accounted for: the latest of the eve of the fiscal
// year, the purchase date and the last depreciation. Only the days after S count, so consecutive
// runs neither overlap nor leave a gap.
double ImporteElemento(const Elemento& e, const QDate& inicioEjercicio, const QDate& finEjercicio, const QDate& fin) {
    QDate S = inicioEjercicio.addDays(-1);
    if (e.FechaAdq.isValid() && e.FechaAdq > S) S = e.FechaAdq;
    if (e.UltimaAmort.isValid() && e.UltimaAmort > S) S = e.UltimaAmort;
    const qint64 D = S.daysTo(fin);
    // The date asked for is already covered, so nothing is due.
    if (D <= 0) return 0;
    // A whole fiscal year is Porcentaje of Importe, whatever its length. The
    // count takes the year's first day in (S starts the day before it) and
    // divides by the year's own length: counting from the first day itself
    // (364 days) over a fixed 36 500 would charge 997,26 for a whole year at
    // 10 % of 10.000,00, short of the rate. Every amount, the single
    // element's too, is in cents, so that its lines, the balances and
    // Amortizado stay whole cents and add up to Importe.
    const qint64 dias = inicioEjercicio.daysTo(finEjercicio) + 1;
    // For 10.000,00 at 10 % bought on 1 April of a 365-day calendar year and taken to 31 December,
    // D is 274 and A is 10000 * 10 * 274 / 36500 = 750,68.
    double A = fmt::roundCents(e.Importe * e.Porcentaje * double(D) / (100.0 * double(dias)));
    // Past the rest (or past any amount, at a rate far above 100) it is the rest.
    if (!fmt::amountInRange(A) || Centimos(e.Amortizado) + Centimos(A) > Centimos(e.Importe))
        A = fmt::roundCents(e.Importe - e.Amortizado);
    // With Importe 1.000,00, Amortizado 950,00 and a computed 100,00, the result is 50,00. It is
    // zero or negative when Amortizado already reaches or passes Importe, so callers must test for
    // that before posting.
    return A;
}

// Works in one of two modes: an entry for each element or, with agrupar, an entry for each
// accumulated-depreciation subaccount. The single commit at the end keeps the entries and the
// updates of the elements together.
Resultado Amortizar(db::Connection& c, const Opciones& o) {
    if (!o.fecha.isValid() || o.fecha < o.inicioEjercicio || o.fecha > o.finEjercicio)
        throw db::Error(QStringLiteral("La fecha de amortización debe estar dentro del ejercicio contable."));
    Resultado r;
    db::Transaction t(c);
    // Read whole into memory first, because the updates below change the very columns the query
    // filters on.
    const std::vector<Candidato> sel = Seleccion(c, o);
    // Returns true, and notes the element's number, when it has to be skipped for lack of
    // subaccounts.
    const auto omitir = [&](const Candidato& k) {
        if (k.cuentas) return false;
        r.omitidos << Numero(k.e.NElemento);
        return true;
    };

    if (!o.agrupar) {
        r.sinElementos = sel.empty();
        const QString prefijo = QStringLiteral("Amortización de elemento ");
        for (const Candidato& k : sel) {
            const qint64 A = Centimos(ImporteElemento(k.e, o.inicioEjercicio, o.finEjercicio, o.fecha));
            // The amount is tested first, so an element with nothing due is not reported as
            // omitted.
            if (A <= 0 || omitir(k)) continue;
            const QString concepto = prefijo + Numero(k.e.NElemento);
            journal::Lineas l;
            l.anadir(Linea(k.e.SubctaDota, concepto, A, 0));
            l.anadir(Linea(k.e.SubctaAmort, concepto, 0, A));
            r.asientos.push_back(Escribir(c, l, o.fecha));
            Guardar(c, k.e, A, o.fecha);
        }
    } else {
        // The 028 subaccounts take the credit and the 668 ones the debit. When there are none of
        // the first, the second are not looked up and sinDotacion becomes 0.
        const QStringList acumuladas = Subcuentas(c, QStringLiteral("028"));
        r.sinAcumuladas = acumuladas.isEmpty();
        const QStringList dotaciones = r.sinAcumuladas ? QStringList() : Subcuentas(c, QStringLiteral("668"));
        if (dotaciones.isEmpty()) r.sinDotacion = int(acumuladas.size());
        // The elements of each pair of subaccounts, read in one query.
        std::map<std::pair<QString, QString>, std::vector<const Candidato*>> pares;
        // The sets serve for membership tests; the lists keep the order of NCuenta, which gives
        // the order of the entries and of their lines.
        const QSet<QString> G(acumuladas.begin(), acumuladas.end()), C(dotaciones.begin(), dotaciones.end());
        for (const Candidato& k : sel) {
            if (!k.cuentas) {
                if (ImporteElemento(k.e, o.inicioEjercicio, o.finEjercicio, o.fecha) > 0) omitir(k);
                continue;
            }
            // Grouping covers only pairs with one subaccount from each list. The stored pointers
            // stay valid because sel is const and outlives pares.
            if (G.contains(k.e.SubctaAmort) && C.contains(k.e.SubctaDota))
                pares[{k.e.SubctaAmort, k.e.SubctaDota}].push_back(&k);
        }
        const QString concepto = QStringLiteral("Amortización inmovilizado");
        // Charges of 300,00 and 200,00 on two subaccounts against the same g make two debit lines
        // and one credit line of 500,00. T sums the same cents as the debit lines, so the entry
        // balances.
        for (const QString& g : acumuladas) {
            journal::Lineas l;
            qint64 T = 0;
            for (const QString& d : dotaciones) {
                const auto p = pares.find({g, d});
                if (p == pares.end()) continue;
                qint64 W = 0;
                for (const Candidato* k : p->second) {
                    const qint64 A = Centimos(ImporteElemento(k->e, o.inicioEjercicio, o.finEjercicio, o.fecha));
                    if (A <= 0) continue;
                    // The element is updated before its entry is written; both belong to the same
                    // transaction.
                    Guardar(c, k->e, A, o.fecha);
                    W += A;
                }
                if (W <= 0) continue;
                T += W;
                l.anadir(Linea(d, concepto, W, 0));
            }
            if (T <= 0) continue;
            l.anadir(Linea(g, concepto, 0, T));
            r.asientos.push_back(Escribir(c, l, o.fecha));
        }
    }
    t.commit();
    // Set after the commit, so a run that fails leaves the last entry number as it was.
    if (!r.asientos.empty()) Module1::UltimoAsiento = r.asientos.back();
    return r;
}

QString MensajeOmitidos(const QStringList& omitidos) {
    if (omitidos.isEmpty()) return QString();
    return QStringLiteral("No se han amortizado, por no tener subcuenta de amortización acumulada o de dotación "
                          "en el plan de cuentas del ejercicio, los elementos: ") +
           omitidos.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// Returns the reason for refusing, or an empty text when the element may go on. Without a last
// depreciation date the start of the year stands in for it. The amounts are compared rounded to
// cents, so a stray fraction does not count as something left.
QString ComprobarFila(const Fila& f, const QDate& inicioEjercicio, const QDate& finEjercicio) {
    if (!f.amortizable) return QStringLiteral("Este elemento del inventario no es amortizable.");
    const QDate ultima = f.UltimaAmort.isValid() ? f.UltimaAmort : inicioEjercicio;
    if (fmt::roundCents(f.Amortizado) >= fmt::roundCents(f.Importe) || ultima >= finEjercicio)
        return QStringLiteral("Ya está contabilizada la amortización de este elemento del inventario.");
    return QString();
}

// Returns the message to show, empty when there is none. A blank answer also returns an empty
// text, but sets callar and leaves fin untouched, so callar must be looked at before fin is used.
QString FechaUno(const Fila& f, const QString& respuesta, const QDate& inicioEjercicio, const QDate& finEjercicio,
                 QDate* fin, bool* callar) {
    *callar = respuesta.trimmed().isEmpty();
    if (*callar) return QString();
    const QDate d = Module1::FechaDeTexto(respuesta.trimmed());
    if (!d.isValid()) return QStringLiteral("La fecha no es correcta");
    if (d < inicioEjercicio || d > finEjercicio) return QStringLiteral("Esa fecha no está dentro del ejercicio actual");
    *fin = d;
    // A write-off within the year shortens the period: asked for 31 December with FechaBaja on 15
    // September, fin becomes 15 September.
    if (f.FechaBaja.isValid() && f.FechaBaja < d) {
        // fin already holds the typed date at this point, so the caller must heed the message
        // before using it.
        if (f.FechaBaja < inicioEjercicio) return QStringLiteral("El elemento está dado de baja.");
        *fin = f.FechaBaja;
    }
    return QString();
}

// Finds the element by number alone, without the filters of Seleccion on write-off, end date and
// depreciable mark, and does not check fin against the year. The early returns come before
// anything is written and leave the outcome in the flags of r.
ResultadoUno AmortizarElemento(db::Connection& c, qint64 NElemento, const QDate& fin, const QDate& inicioEjercicio,
                               const QDate& finEjercicio) {
    ResultadoUno r;
    db::Transaction t(c);
    db::Statement s = c.prepare(QStringLiteral(
        "SELECT i.NElemento, i.FechaAdq, i.Importe, i.Porcentaje, i.Amortizado, i.UltimaAmort, "
        "COALESCE(i.SubctaAmort, ''), COALESCE(i.SubctaDota, ''), "
        "EXISTS (SELECT 1 FROM main.Cuentas WHERE NCuenta = i.SubctaAmort) "
        "AND EXISTS (SELECT 1 FROM main.Cuentas WHERE NCuenta = i.SubctaDota) "
        "FROM bavar.Inventario AS i WHERE i.NElemento = ?"));
    s.bind(1, NElemento);
    if (!s.step()) return r;
    r.encontrado = true;
    Elemento e;
    e.NElemento = s.integer(0);
    e.FechaAdq = Fecha(s, 1);
    e.Importe = s.real(2);
    e.Porcentaje = s.real(3);
    e.Amortizado = s.real(4);
    e.UltimaAmort = Fecha(s, 5);
    e.SubctaAmort = s.text(6).trimmed();
    e.SubctaDota = s.text(7).trimmed();
    const bool cuentas = s.integer(8) != 0;
    ExigeImportes(e);
    const qint64 A = Centimos(ImporteElemento(e, inicioEjercicio, finEjercicio, fin));
    // Tested before the subaccounts, so sinSubcuentas is reported only when an amount was due.
    if (A <= 0) return r;
    if (!cuentas) {
        r.sinSubcuentas = true;
        return r;
    }
    const QString concepto = QStringLiteral("Amortización de elemento ") + Numero(e.NElemento);
    journal::Lineas l;
    l.anadir(Linea(e.SubctaDota, concepto, A, 0));
    l.anadir(Linea(e.SubctaAmort, concepto, 0, A));
    r.asiento = Escribir(c, l, fin);
    Guardar(c, e, A, fin);
    t.commit();
    r.importe = A / 100.0;
    Module1::UltimoAsiento = r.asiento;
    return r;
}

// The tests follow the order in which AmortizarElemento gives up, since an early return leaves the
// later fields at their defaults.
QString MensajeUno(const ResultadoUno& r, const QString& numero) {
    if (!r.encontrado) return QStringLiteral("No se encontró el elemento de Inventario en la base de datos.");
    if (r.sinSubcuentas)
        return QStringLiteral("No se ha amortizado el elemento ") + numero +
               QStringLiteral(": le falta la subcuenta de amortización acumulada o la de dotación en el plan de "
                              "cuentas del ejercicio.");
    if (r.importe > 0) return QStringLiteral("Se ha realizado la amortización del elemento ") + numero + QLatin1Char('.');
    return QStringLiteral("No procede realizar amortización.");
}

}  // namespace assets
