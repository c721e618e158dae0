#pragma once
// The daily cash book: its lines (DelDia) and their transfer to the journal.

#include "platform/db.h"

#include <QDate>
#include <QString>
#include <vector>

namespace treasury::caja {

struct LineaCaja {
    qint64 numero = 0;  // Nº
    QDate fecha;
    bool cobro = true;  // CP "C", else "P"
    QString NCuenta1, NCuenta2;  // work account, counterpart
    QString cuenta1, cuenta2;    // their names, trimmed
    QString concepto;
    double importe = 0;
    QString sector;
    QString documento;
};

// Every line by Nº, with the names of its accounts.
std::vector<LineaCaja> LeerCaja(db::Connection& c);

// "Cobro del día" or "Pago del día" for an empty concept.
QString ConceptoDe(const QString& concepto, bool cobro);

// A new line numbered MAX(Nº) + 1 (1 in an empty book); returns its number.
qint64 AnadirLinea(db::Connection& c, const LineaCaja& l);
// The line of that number takes the values; false when it is gone.
bool ModificarLinea(db::Connection& c, qint64 numero, const LineaCaja& l);
void EliminarLinea(db::Connection& c, qint64 numero);

// Posts the lines of those numbers, in that order, each as one entry of two
// lines (line 1 the work account, on the debit for a collection and the
// credit for a payment; line 2 the counterpart on the other side), numbered
// on from the journal's highest entry, and deletes them from the book. A
// line of 0,00 goes as every other does; a number no longer in the book
// posts nothing. One transaction: a failure leaves the journal, balances
// and book as they were.
struct Traspaso {
    std::vector<int> asientos;
    std::vector<qint64> traspasadas;
};
Traspaso TraspasarCaja(db::Connection& c, const std::vector<qint64>& numeros);

}  // namespace treasury::caja
