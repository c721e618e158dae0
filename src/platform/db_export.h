#pragma once
// A whole database written anew into a file of its own: the way to compact
// a file and to move it to the page layout of new files.

#include "platform/db.h"

#include <QString>

namespace db {

// Writes every table, index, view and trigger of the database open in c,
// with its user version, into a new file at path keyed with key and laid
// out as new files are made. path must not exist; on failure what was
// written is removed. c must not be inside a transaction.
void exportInto(Connection& c, const QString& path, const QString& key);

}  // namespace db
