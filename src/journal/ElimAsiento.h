#pragma once
// Removing whole journal entries: the lines, their amounts in Mayor and
// their VAT records, as the exact inverse of a posting.

#include "platform/db.h"

#include <functional>
#include <vector>

namespace journal {

// Removes entry nas: every Diario line, its Debe and Haber (signs kept)
// taken off the account's Mayor row, and the DatosIVA rows of its keys.
// All of it or nothing (a savepoint when the caller holds a transaction).
// Returns the lines removed; 0 when the entry has none. Throws db::Error.
int EliminarAsiento(db::Connection& c, int nas);

// Entries desde to hasta in one transaction, skipping numbers that have no
// lines. tras runs after each number (the caller lets windows repaint).
// Returns the numbers that were removed.
std::vector<int> EliminarAsientos(db::Connection& c, int desde, int hasta, const std::function<void()>& tras = {});

// The procedure other windows call on the open year: -1 when done (also for
// a number without lines), 0 after "Error: " + description, nothing changed.
int ElimAsiento(int NAs);

}  // namespace journal
