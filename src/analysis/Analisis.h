#pragma once
// The income and expense analyses without windows: the totals of a period
// with their shares and the result, the list of the lines of one group, and
// the month-by-month report of the year. Each reads the open year's file
// once, in one pass over the journal, and returns the grid rows as
// tab-joined texts with the kind of each row. Amounts are added in cents.
//
// An account is of income when the second character of its number is "7",
// of expenses when it is "6". Lines of the regularisation entry (class "R")
// never count; lines of any other class, or of none, do.

#include "platform/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace analysis {

enum class Fila : quint8 { Titulo, Cuenta, TotalIngresos, Separador, TotalGastos, Diferencias };

struct Informe {
    QStringList filas;        // tab-joined cells
    std::vector<Fila> tipos;  // one per row
    qint64 ingresos = 0, gastos = 0;  // group totals, cents
};

// Groups shown by the totals: 1 income and expenses, 2 income, 3 expenses.
enum Op { kAmbos = 1, kIngresos = 2, kGastos = 3 };

// A share as the totals show it: at least one integer digit, two decimals.
QString Porcentaje(double v);

// The totals report: 4 cells a row (name, amount, number, share). Each
// group's accounts with lines in the period (and sector: "" = every
// sector), ordered by share, largest first.
struct Totales : Informe {
    // The result line, only when both groups are shown.
    QString Label5, Label6;
};
Totales LlenarIyG(db::Connection& c, const QDate& desde, const QDate& hasta, int op, const QString& sector);

// The list of the lines of one group in the period and sector, by date, then
// entry (and line): 8 cells a row (entry, short date, account name, concept,
// signed amount, day number, entry, account number).
struct Lista {
    QStringList filas;
    qint64 total = 0;      // cents
    bool lineas = false;   // the group (and sector) has lines at all, in any period
};
Lista LlenarMovIyG(db::Connection& c, const QDate& desde, const QDate& hasta, bool ingresos, const QString& sector);

// The calendar month shown at each month position 1..12 (index 0..11) of a
// fiscal year that starts on inicio: its first month first.
std::array<int, 12> OrdenMeses(const QDate& inicio);
// "Enero".."Diciembre".
QString NombreMes(int mes);

// The monthly report of every line of the year: 16 cells a row (name,
// twelve months in the order of OrdenMeses(inicio), total, number, total
// as a plain number). Accounts ordered by total, largest first.
struct Meses : Informe {
    QStringList cabeceras;  // the 16 headings, months in the same order
};
Meses LlenarES(db::Connection& c, const QString& sector, const QDate& inicio);

}  // namespace analysis
