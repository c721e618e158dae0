#pragma once
// The figures of the charts and of the comparison between years, without
// windows: the ranked balances of an area or of the income and expenses
// (read before the closing of a closed year, nothing written), and sums by
// calendar month of the journal lines of an area, a subaccount or the
// income and expenses, for one year file or for consecutive years.
//
// A line of an empty or missing class is an ordinary line. Monthly sums are
// made by the query over the index of dates that carries the account and
// both amounts; the few regularisation and closing lines are then taken off
// by their entries.

#include "platform/db.h"

#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace analysis {

// Areas whose balance is credit minus debit: "0", "2", "3"; the others
// debit minus credit.
bool AreaAcreedora(QChar area);

// An amount as the charts plot it: through the "standard" text and back,
// so cut to cents (half away from zero).
double Trazado(double v);

// A value axis from min to max with marcas ticks, labelled as whole
// numbers. Where its ticks would fall closer than one apart, and so between
// whole numbers whose labels repeat, its ends go out to whole numbers and
// it gets one tick for each.
struct Escala {
    double min = 0, max = 0;
    int marcas = 0;
    bool operator==(const Escala&) const = default;
};
Escala EscalaEntera(const Escala& e);

struct Concepto {
    QString nombre;
    double importe = 0;
};

// The subaccounts of an area (the first character of NCuenta) whose debit
// or credit total is not 0, with their balance by the area's side; of a
// closed year, the balances before closing.
std::vector<Concepto> SaldosArea(db::Connection& c, int area, bool cerrado);

// The income (second character "7", credit minus debit) and the expense
// ("6", debit minus credit) subaccounts with a total not 0; before closing
// for a closed year.
struct IngresosGastos {
    std::vector<Concepto> ingresos, gastos;
};
IngresosGastos SaldosIngresosGastos(db::Connection& c, bool cerrado);

// Ranked largest first: the mayores largest with their plotted amounts,
// then, when restoNombre is not empty and there are more, one more series
// with that name and the sum of the plotted amounts of the others.
struct Clasificacion {
    std::vector<Concepto> series;
    int contadas = 0;       // subaccounts taken
    double total = 0;       // plain sum of every amount, every decimal kept
    bool hayResto = false;  // more than mayores were counted
    double resto = 0;
};
Clasificacion Clasifica(std::vector<Concepto> v, int mayores, const QString& restoNombre);

// Twelve sums by calendar month (index 0 = January) and how many lines
// were read.
struct Mensual {
    std::array<double, 12> importe{};
    qint64 lineas = 0;
    double Total() const;
};

// Income and expenses by calendar month: regularisation lines left out,
// every other class (closing included) counted.
struct MesesIyG {
    Mensual ingresos, gastos;
    qint64 lineas = 0;
};
MesesIyG IngresosGastosPorMeses(db::Connection& c);

// One subaccount by calendar month, regularisation and closing lines left
// out, signed by its area digit.
Mensual CuentaPorMeses(db::Connection& c, const QString& NCuenta);

// What a comparison sums: the area digit followed by "00000000" for a whole
// area, else one subaccount's number. Lines of the area (and of the sector
// when one is given) are counted in lineas even for a subaccount, so that a
// year with lines of the area but none of the subaccount shows zeros and a
// year without lines of the area shows nothing. Regularisation and closing
// lines left out.
bool EsArea(const QString& patron);
Mensual PorMesesPatron(db::Connection& c, const QString& patron, const QString& sector = QString());

// The years of the company's Selan.dat that are four digits, as numbers,
// in file order.
std::vector<int> AniosSelan(const QString& rutaSelan);

// The years y0, y0 + paso ... (n of them) of the company, each read from its
// own file, never through the open year. Each year read is appended to out;
// a year whose file is missing or cannot be opened throws db::Error naming
// the file, out keeping the years before it.
struct MesesAnio {
    int anio = 0;
    Mensual meses;
};
void PorAnios(int y0, int n, int paso, const QString& patron, const QString& sector, std::vector<MesesAnio>& out);

// The comparison grid, 14 rows by 6 columns: row 0 "Año " and each year
// (columns past the years empty), rows 1-12 the months and 13 "TOTAL" in
// column 0, the amounts in the "standard" format for a year with lines of
// the area (empty otherwise). The month rows begin with the month of
// inicio when the open year does not start on 1 January.
using TablaComparacion = std::array<std::array<QString, 6>, 14>;
TablaComparacion Comparacion(const std::vector<MesesAnio>& anios, const QDate& inicio);

// The number of years compared from desde when n are asked and ultimo is
// the company's latest year.
int AniosAComparar(int desde, int n, int ultimo);

}  // namespace analysis
