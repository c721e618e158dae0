/*
 * Reads the account balances a balance sheet needs, for a year and optionally the one before, and
 * remembers the outcome for a window. LeerSaldos gets the rows from DelEjercicio, which opens the
 * year's own connection and turns them into signed cents. LecturaBalance::Leer wraps this with two
 * flags, so a later call neither reads the files nor shows the message again.
 */
#include "statements/sme2007/Saldos.h"

#include "platform/cents.h"
#include "platform/format.h"
#include "platform/msgbox.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "yearend/Saldos.h"

#include <QFileInfo>

namespace sme2007 {

namespace {

statements::Saldos DelEjercicio(int ejercicio, bool ceros) {
    db::Connection c = Module1::ConexionEjercicio(ejercicio);
    const std::vector<yearend::SaldoCuenta> s =
        yearend::SaldosSinCierre(c, yearend::FinDelEjercicio(c, ejercicio), ceros);
    statements::Saldos r;
    r.reserve(s.size());
    // SaldoD less SaldoH in whole cents: 150.25 against 50.00 is stored as 10025, and the reverse
    // as -10025.
    for (const yearend::SaldoCuenta& x : s) r.push_back({x.NCuenta, x.Cuenta, fmt::cents(x.SaldoD - x.SaldoH)});
    return r;
}

}  // namespace

bool HayEjercicioAnterior(int ejercicio) {
    if (ejercicio < 2009) return false;
    try {
        return QFileInfo::exists(Module1::RutaEjercicio(ejercicio - 1));
    } catch (const std::exception&) {
        return false;
    }
}

SaldosBalance LeerSaldos(int ejercicio, bool conAnterior, bool cerosAnterior) {
    SaldosBalance r;
    r.n = DelEjercicio(ejercicio, false);
    if (conAnterior) {
        r.n1 = DelEjercicio(ejercicio - 1, cerosAnterior);
        r.hayAnterior = !r.n1.empty();
    }
    return r;
}

bool LecturaBalance::Leer(int ejercicio, bool& hayAnterior, bool cerosAnterior, bool avisar) {
    // Tested before leidos, because a year without rows sets both flags and must go on answering
    // false.
    if (fallo) return false;
    if (leidos) return true;
    try {
        saldos = LeerSaldos(ejercicio, hayAnterior, cerosAnterior);
    } catch (const std::exception& e) {
        fallo = true;
        ventana::MuestraError(e);
        return false;
    }
    leidos = true;
    if (!saldos.hayAnterior) hayAnterior = false;
    if (saldos.n.empty()) {
        fallo = true;
        if (avisar) msgbox::MsgBox(QStringLiteral("No hay movimientos en el ejercicio."), msgbox::vbInformation);
        return false;
    }
    return true;
}

}  // namespace sme2007
