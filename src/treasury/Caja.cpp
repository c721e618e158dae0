/*
 * Keeps the cash book's lines and turns them into journal entries. Reads go through ConDelDia,
 * which also supplies the account names, while inserts, updates and deletes go to DelDia. Leer and
 * Valores are the two conversions between a row and a LineaCaja, so the listing and the transfer
 * read a line alike, and adding and modifying normalise it alike.
 */
#include "treasury/Caja.h"

#include "journal/DosApuntes.h"
#include "platform/format.h"

namespace treasury::caja {

namespace {

// Column indexes follow the order of kSelect; change both together. Only the first ten characters
// of the date are parsed, so a time part is dropped.
LineaCaja Leer(const db::Statement& st) {
    LineaCaja l;
    l.numero = st.integer(0);
    l.fecha = QDate::fromString(st.text(1).left(10), Qt::ISODate);
    l.cobro = st.text(2) == QLatin1String("C");
    l.NCuenta1 = st.text(3);
    l.NCuenta2 = st.text(4);
    l.concepto = st.text(5).trimmed();
    l.importe = st.real(6);
    l.sector = st.text(7).trimmed();
    l.documento = st.text(8).trimmed();
    l.cuenta1 = st.text(9).trimmed();
    l.cuenta2 = st.text(10).trimmed();
    return l;
}

const QString kSelect = QStringLiteral(
    "SELECT \"Nº\", Fecha, CP, NCuenta1, NCuenta2, Concepto, Importe, Sector, Documento, Cuenta1, Cuenta2 "
    "FROM ConDelDia");

// The order must match the columns of both the INSERT and the UPDATE; the number is left out
// because it comes first in one and last in the other.
QVariantList Valores(const LineaCaja& l) {
    return {l.fecha.toString(Qt::ISODate), l.cobro ? QStringLiteral("C") : QStringLiteral("P"), l.NCuenta1.trimmed(),
            l.NCuenta2.trimmed(), ConceptoDe(l.concepto, l.cobro).left(40), fmt::roundCents(l.importe),
            l.sector.trimmed(), l.documento.trimmed().left(10)};
}

}  // namespace

std::vector<LineaCaja> LeerCaja(db::Connection& c) {
    std::vector<LineaCaja> v;
    auto st = c.prepare(kSelect + QStringLiteral(" ORDER BY \"Nº\""));
    while (st.step()) v.push_back(Leer(st));
    return v;
}

QString ConceptoDe(const QString& concepto, bool cobro) {
    if (!concepto.isEmpty()) return concepto;
    return cobro ? QStringLiteral("Cobro del día") : QStringLiteral("Pago del día");
}

qint64 AnadirLinea(db::Connection& c, const LineaCaja& l) {
    db::Transaction t(c);
    const qint64 n = c.scalar(QStringLiteral("SELECT COALESCE(MAX(\"Nº\"), 0) + 1 FROM DelDia")).toLongLong();
    c.execute(QStringLiteral("INSERT INTO DelDia (\"Nº\", Fecha, CP, NCuenta1, NCuenta2, Concepto, Importe, Sector, "
                             "Documento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              QVariantList{n} + Valores(l));
    t.commit();
    return n;
}

bool ModificarLinea(db::Connection& c, qint64 numero, const LineaCaja& l) {
    return c.execute(QStringLiteral("UPDATE DelDia SET Fecha = ?, CP = ?, NCuenta1 = ?, NCuenta2 = ?, Concepto = ?, "
                                    "Importe = ?, Sector = ?, Documento = ? WHERE \"Nº\" = ?"),
                     Valores(l) + QVariantList{numero}) > 0;
}

void EliminarLinea(db::Connection& c, qint64 numero) {
    c.execute(QStringLiteral("DELETE FROM DelDia WHERE \"Nº\" = ?"), {numero});
}

Traspaso TraspasarCaja(db::Connection& c, const std::vector<qint64>& numeros) {
    Traspaso r;
    db::Transaction t(c);
    auto leer = c.prepare(kSelect + QStringLiteral(" WHERE \"Nº\" = ?"));
    // A number listed twice posts once: its row is already deleted when the second turn looks for
    // it, so that turn is skipped.
    for (qint64 n : numeros) {
        leer.reset();
        leer.bind(1, n);
        if (!leer.step()) continue;
        const LineaCaja l = Leer(leer);
        journal::DosApuntes a;
        a.fecha = l.fecha;
        a.concepto = l.concepto;
        a.documento = l.documento;
        a.sector = l.sector;
        // Line 1 is the work account: a collection's debit, a payment's credit.
        a.cuentaDebe = l.cobro ? l.NCuenta1 : l.NCuenta2;
        // The mirror of the debit choice: with accounts A and B, a collection debits A and credits
        // B, a payment debits B and credits A.
        a.cuentaHaber = l.cobro ? l.NCuenta2 : l.NCuenta1;
        a.debePrimero = l.cobro;
        a.importe = fmt::roundCents(l.importe);
        a.positivo = false;  // a line of 0,00 leaves the book as the others do
        r.asientos.push_back(journal::EscribirDosApuntes(c, a));
        EliminarLinea(c, n);
        // Pushed in step with asientos, so equal indexes pair a line with its entry.
        r.traspasadas.push_back(n);
    }
    t.commit();
    return r;
}

}  // namespace treasury::caja
