#pragma once
// A two-line entry written without the posting window: the posting of a due
// date and the transfer of the daily cash book.

#include "platform/db.h"

#include <QDate>
#include <QString>

namespace journal {

struct DosApuntes {
    QDate fecha;
    QString concepto;
    QString documento;
    QString sector;      // "" keeps the table's default
    QString cuentaDebe;  // the account of the debit line
    QString cuentaHaber;
    bool debePrimero = true;  // line 1 is the debit line
    double importe = 0;       // rounded to cents
    bool positivo = true;     // refuse 0 and negative amounts
};

// Writes both Diario lines (NAp 1 and 2) with entry number MAX(NAs) + 1 read
// inside the transaction, and adds each amount to its account's Mayor row
// (made when missing). Runs inside the caller's transaction when there is
// one (as a savepoint), else in one of its own. Returns the entry number;
// throws db::Error, leaving the file as it was, for an amount beyond the
// limit (or not positive, when positivo asks it) or an account left empty.
int EscribirDosApuntes(db::Connection& c, const DosApuntes& a);

}  // namespace journal
