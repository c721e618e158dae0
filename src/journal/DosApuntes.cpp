/*
 * Posts a two-line journal entry, one debit and one credit of the same amount, and adds each to
 * its account's balance in Mayor. The input is checked before the transaction starts, so a refused
 * entry writes nothing.
 */
#include "journal/DosApuntes.h"

#include "journal/Limites.h"
#include "platform/format.h"

#include <cmath>

namespace journal {

int EscribirDosApuntes(db::Connection& c, const DosApuntes& a) {
    // Rounded before the tests, so 0.004 counts as 0 and is refused when positivo is set.
    const double importe = fmt::roundCents(a.importe);
    if (!std::isfinite(importe) || (a.positivo && importe <= 0) || !fmt::amountInRange(importe))
        throw db::Error(QStringLiteral("El importe no es correcto."));
    const QString debe = a.cuentaDebe.trimmed(), haber = a.cuentaHaber.trimmed();
    if (debe.isEmpty() || haber.isEmpty()) throw db::Error(QStringLiteral("Falta la cuenta de un apunte."));
    if (!a.fecha.isValid()) throw db::Error(QStringLiteral("La fecha no es correcta"));

    // Covers the entry number, both lines and both balances, so they are committed together.
    db::Transaction t(c);
    const int NA = SiguienteAsiento(c);
    const QString fecha = a.fecha.toString(Qt::ISODate);
    const QString concepto = a.concepto.left(40).trimmed();
    const QString documento = a.documento.trimmed();
    const QString sector = a.sector.trimmed();
    for (int n = 1; n <= 2; ++n) {
        const bool esDebe = (n == 1) == a.debePrimero;
        const QString& cuenta = esDebe ? debe : haber;
        c.execute(QStringLiteral("INSERT INTO Diario (NAs, Fecha, NAp, Concepto, NCuenta, Sector, Documento, Debe, "
                                 "Haber) VALUES (?,?,?,?,?,?,?,?,?)"),
                  {NA, fecha, n, concepto, cuenta, sector, documento, esDebe ? importe : 0.0, esDebe ? 0.0 : importe});
        // No row updated means the account has no balance yet, so one is inserted with this
        // amount.
        if (c.execute(esDebe ? QStringLiteral("UPDATE Mayor SET SaldoD = round(SaldoD + ?, 2) WHERE NCuenta = ?")
                             : QStringLiteral("UPDATE Mayor SET SaldoH = round(SaldoH + ?, 2) WHERE NCuenta = ?"),
                      {importe, cuenta}) == 0)
            c.execute(QStringLiteral("INSERT INTO Mayor (NCuenta, SaldoD, SaldoH) VALUES (?, ?, ?)"),
                      {cuenta, esDebe ? importe : 0.0, esDebe ? 0.0 : importe});
    }
    t.commit();
    return NA;
}

}  // namespace journal
