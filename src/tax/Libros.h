#pragma once
// The fills of the four tax books, without windows: each reads the open
// year's file on the connection it is given and returns the grid rows as
// tab-joined texts, amounts as "standard" texts, with what the window shows
// beside its grid.

#include "platform/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace tax {

// The period (both days included) and the sector ("" for every sector).
struct Seleccion {
    QDate Fecha1, Fecha2;
    QString ST;
};

// The income or expense book: 7 cells a row (order, entry, date, invoice or
// supplier, account name, amount, account number).
struct LibroLineas {
    QStringList filas;
    qint64 total = 0;  // cents
};

// Lines of chart group 7 (income, credit less debit) in date order.
LibroLineas LlenarIng(db::Connection& c, const Seleccion& s);
// Lines of chart group 6 (expense, debit less credit) in entry order.
LibroLineas LlenarGastos(db::Connection& c, const Seleccion& s);

// An invoice book: 10 cells a row; the data rows, one empty row, then the
// total rows (their indexes in totales).
struct LibroFacturas {
    QStringList filas;
    int datos = 0;  // data rows at the start of filas
    std::vector<int> totales;
};

// The customer side (issued invoices): a total row per VAT rate, then one
// per surcharge rate.
LibroFacturas LlenarFExp(db::Connection& c, const Seleccion& s, bool VerAsiento, bool VerNIF);
// The supplier side (received invoices): a total row per VAT rate.
LibroFacturas LlenarFRec(db::Connection& c, const Seleccion& s, bool VerAsiento, bool VerNIF);

// A rate or sum as the total rows write it: shortest decimal text, ","
// for decimals, no thousands ("16", "0,5").
QString Numero(double v);

}  // namespace tax
