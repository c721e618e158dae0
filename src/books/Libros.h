#pragma once
// The fills of the four books, without windows: each reads the open year's
// file on the connection it is given and returns the grid rows as tab-joined
// texts (the form the data grid takes in bulk) with the totals the window
// shows under its grid. Amounts in the cells are "standard" texts.

#include "platform/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace books {

// --------------------------------------------------------------- helpers

// "Standard" text of an amount (1.234,56), rounded half away from zero.
QString Estandar(double v);
// A "standard" (or plain) amount text back as a number; "" is 0.
double Importe(const QString& texto);
// dd/MM/yyyy of an ISO date text ("2024-03-05" -> "05/03/2024").
QString FechaCorta(const QString& iso);
QString FechaCorta(const QDate& d);
// A short date text of a label back as a date (invalid when it is none).
QDate FechaDeCorta(const QString& texto);

// Balances of areas 1, 4, 5 and 6 are debit minus credit; of 0, 2 and 3
// credit minus debit. The area is the first character of the number.
bool Deudora(const QString& NCuenta);
double Saldo(const QString& NCuenta, double debe, double haber);

// The digit of the area lists: the picture area (first character), or the
// chart group (second character) when ModoArea is "Plan".
QString DigitoArea(const QString& NCuenta, const QString& modoArea);
// The entries of an area list: "0".."6", or "1".."7" in "Plan" mode.
QStringList ListaAreas(const QString& modoArea);

// The entry number of a grid cell ("1.234" -> 1234); 0 when the cell holds
// no number (headings, opening rows, empty rows).
int NumeroAsiento(const QString& celda);

// A subaccount of an area list: its name as shown and its number, so that a
// choice is resolved by number even when two names are alike.
struct Subcuenta {
    QString NCuenta;
    QString Cuenta;
};
// The subaccounts of the area (or chart group in "Plan" mode) sorted by
// name, leaving out the parked ones: Aparcada true and 0 < Desde <= the
// open year. alguna, when given, tells whether the area has any subaccount,
// parked ones included.
std::vector<Subcuenta> SubcuentasDeArea(db::Connection& c, const QString& digito, const QString& modoArea, int ejercicio,
                                        bool* alguna = nullptr);
// The sector names, as stored.
QStringList Sectores(db::Connection& c);

// ---------------------------------------------------------------- journal

struct SeleccionDiario {
    bool Asto = true;  // by entry numbers, else by dates
    int NAsto1 = 0, NAsto2 = 0;
    QDate FOrden1, FOrden2;
};

struct Diario {
    QStringList filas;  // 14 cells each
    double debe = 0, haber = 0;
};

// Every journal line of the selection, whatever its class, by entry and line.
Diario LlenarDiario(db::Connection& c, const SeleccionDiario& s);

// ----------------------------------------------------- subaccount movements

struct SeleccionMovimientos {
    QString NoCue;
    QDate FOrden1, FOrden2;
    QString Sector;  // blank: every sector
    QDate InicioEjercicio;
};

struct Movimientos {
    // "Saldo Inicial" first when the period begins after the first day of the
    // year, then one row per line in entry order; 6 cells, the running
    // balance in the subaccount's own sign in the last.
    QStringList filas;
    bool apertura = false;
    double debeApertura = 0, haberApertura = 0;
    double debePeriodo = 0, haberPeriodo = 0;
    // The total labels, "standard" texts: Label13, Label14, Label12 (period)
    // and Label8, Label9, Label10 (accumulated; only with an opening row).
    QString Label13, Label14, Label12, Label8, Label9, Label10;
};

// Throws db::Error when NoCue does not begin with an area digit.
Movimientos LlenarMayor(db::Connection& c, const SeleccionMovimientos& s);

// ---------------------------------------------------------- trial balance

struct Listado {
    QStringList filas;
    std::vector<int> negritas;  // indexes into filas of the bold (heading or account) rows
};

struct SumasYSaldos : Listado {  // 7 cells a row
    double debe = 0, haber = 0;
};

// Whole-year mode when the period is the open year's (the year totals of
// Mayor), else the journal lines of the period; subaccount rows under a bold
// row for each 3-digit account that Grupos names.
SumasYSaldos LlenarSyS(db::Connection& c, const QDate& Fecha1, const QDate& Fecha2, const QDate& inicio,
                       const QDate& fin);

// Sums of one subaccount over a period.
struct SumaCuenta {
    QString NCuenta;
    QString Cuenta;
    double debe = 0, haber = 0;
};
// The subaccounts with a year total that have lines in the period (the
// period mode of the trial balance), in number order.
std::vector<SumaCuenta> SumasDePeriodo(db::Connection& c, const QDate& Fecha1, const QDate& Fecha2);

// --------------------------------------------------------- general ledger

// The ledger of the 3-digit accounts NoCue1..NoCue2 over the period: for
// each subaccount with lines in it, its account and subaccount headings
// (bold, merged), the opening row when due, its lines by date and entry with
// the running balance, and two empty rows. 6 cells a row. Throws db::Error
// when an account text is not a number.
Listado LlenarMayorGeneral(db::Connection& c, const QString& NoCue1, const QString& NoCue2, const QDate& FOrden1,
                           const QDate& FOrden2, const QDate& inicio);

}  // namespace books
