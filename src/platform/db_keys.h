#pragma once
// The page keys of the database files, derived once per process (db.cpp).

namespace db {

// How many keys this process has derived from a password: a reopening of a
// file derives none.
int keyDerivations();

}  // namespace db
