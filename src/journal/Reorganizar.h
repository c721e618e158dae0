#pragma once
// The data check of the open year and the renumbering of its journal, each
// by whole-table statements: unbalanced entries, the balances table rebuilt
// from the journal, VAT records without a line and lines without their
// record; the journal numbered again in date order, or one entry moved.

#include "platform/db.h"

#include <functional>
#include <vector>

namespace journal {

// Told how far a phase has gone (0 to 1) as its rows come; it may let
// window events run. Throwing from it ends the phase like any failure.
using Avance = std::function<void(double fraccion)>;

// Numbers 1 to ultimo of the entries whose lines do not balance: the sum of
// Debe - Haber is more than 0,001 away from 0. In number order.
std::vector<int> AsientosDescuadrados(db::Connection& c, int ultimo, const Avance& avance = {});

// Mayor emptied and written again from Diario in one transaction: a row for
// each subaccount of Cuentas whose lines have a debit or credit total other
// than 0 (totals rounded to cents). With Cuentas empty nothing is touched
// and the result is false. A failure leaves Mayor as it was.
bool RehacerMayor(db::Connection& c, const Avance& avance = {});

// Deletes the VAT records that no journal line references; how many went.
int BorrarIVASinApunte(db::Connection& c);
// The entry number of each journal line whose IdIVA (not 0) names no VAT
// record, one per line, in entry and line order.
std::vector<int> ApuntesSinIVA(db::Connection& c);
// Both, in one transaction: the orphan records deleted, then the lines
// without their record.
std::vector<int> ComprobarRegistrosIVA(db::Connection& c);

// The whole journal numbered 1, 2, 3 ... in the order of each entry's
// earliest date, then its old number, so that the lines of an entry keep
// one number. One transaction; returns the number of entries (0 when the
// journal is empty). movidos, when given, gets how many entries took
// another number.
int RenumerarDiario(db::Connection& c, int* movidos = nullptr);

// Moving one entry to a number not in use, checked against the highest
// number read now. One transaction.
struct Movimiento {
    enum Resultado { NoValido1, NoValido2, FueraDeLimite, MasAlto, NoExiste, Ocupado, Hecho } resultado;
    int ultimo = 0;  // the highest entry number afterwards (before, for MasAlto)
};
// desde and hasta as typed: desde a whole number (0 is looked for like any
// other), hasta one above 0 and at most kMaxAsiento (FueraDeLimite, nothing
// read).
Movimiento MoverAsiento(db::Connection& c, const QString& desde, const QString& hasta);

}  // namespace journal
