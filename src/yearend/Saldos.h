#pragma once
// A year's balances before its closing: the year totals of Mayor with the
// regularisation and closing lines ("R" and "F") taken off, read without
// writing anything, so that a closed year's reports need not reopen it.

#include "platform/db.h"

#include <QDate>
#include <QString>
#include <vector>

namespace yearend {

struct SaldoCuenta {
    QString NCuenta;
    QString Cuenta;  // the subaccount's name
    double SaldoD = 0;
    double SaldoH = 0;
};

// The last day of the year of that file: the day before its Empresa
// FechaIni one year later, or 31 December of the year when Empresa has no
// first day.
QDate FinDelEjercicio(db::Connection& c, int ejercicio);

// Every subaccount whose debit and credit differ in cents once the "R" and
// "F" lines are left out (every subaccount of Mayor with conCeros), in
// account-number order. Those lines are dated the year's last day (fin), so
// only that day of the journal is read. Throws db::Error.
std::vector<SaldoCuenta> SaldosSinCierre(db::Connection& c, const QDate& fin, bool conCeros = false);

}  // namespace yearend
