#pragma once
// Deleting a chart account or a subaccount of the open year, without a
// window: the accounts nothing may delete, the checks that nothing uses
// what goes, and the deletion itself.
//
// A subaccount goes only after every check was made: the journal of every
// fiscal year of the company, the open year's daily cash, VAT subaccounts
// and VAT records, and the company's due dates, fixed assets and entry
// templates. A check that cannot be made throws, and nothing is deleted.

#include "platform/db.h"

#include <QString>

namespace accounts {

// The accounts the rest of the program relies on.
bool CuentaProtegida(const QString& NGrupo);
bool SubcuentaProtegida(const QString& NCuenta);

// What a chart account's deletion did: deleted, or the message that says why not.
struct Eliminacion {
    bool eliminada = false;
    QString mensaje;
};

// The chart account NGrupo ("codigo" its 3-digit code for the messages):
// refused while a subaccount (parked ones too) begins with it.
Eliminacion EliminarCuenta(db::Connection& ejercicio, const QString& NGrupo, const QString& codigo);

// The use of a subaccount in the journal of a year: the message that
// refuses the deletion, "" when the year does not use it.
QString UsoEnDiario(db::Connection& ejercicio, const QString& NCuenta, const QString& nombre);
// The journal of every year listed in the company's year list, in file
// order. Throws db::Error when a year is not four digits or its file cannot
// be opened: the check was not made.
QString UsoEnEjercicios(const QString& rutaSelan, const QString& carpetaEmpresa, const QString& NCuenta,
                        const QString& nombre);
// The open year's daily cash, VAT subaccounts and VAT records, in that order.
QString UsoEnEjercicioAbierto(db::Connection& ejercicio, const QString& NCuenta, const QString& nombre);
// The company's due dates, fixed assets and entry templates, in that order.
QString UsoEnEmpresa(db::Connection& empresa, const QString& NCuenta, const QString& nombre);

// Deletes the subaccount's Cuentas row, and with it its CliPro record when
// conCliPro, in one transaction. False (nothing written) when it has no row.
bool BorrarSubcuenta(db::Connection& ejercicio, const QString& NCuenta, bool conCliPro);

}  // namespace accounts
