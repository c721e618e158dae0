#pragma once
// The three kinds of database file: making them from schema/, completing
// the schema of files made by earlier builds, and the delivered data.

#include "platform/db.h"

#include <QString>

class QDate;

namespace dbfiles {

enum class Kind { Installation, Company, Year };

// Makes a new encrypted file with every table, view and trigger of its kind
// (no data). Throws db::Error; a half-made file is removed.
void create(const QString& path, Kind kind, const QString& key);

// Adds the tables, views, triggers and columns of its kind that the file
// lacks; never drops or rewrites anything. Cheap after the first call for a
// file in this process.
void ensureSchema(db::Connection& c, Kind kind);

// The generic chart: the 2007 chart for small companies when firstYear >= 2008,
// else the 1990 chart; groups, the generic subaccounts and their VAT rates,
// those in force on the first day of the first year (1 January of firstYear).
void loadGenericChart(db::Connection& year, const QDate& firstDay);
void loadGenericChart(db::Connection& year, int firstYear);
// The read-only lookup tables Provincias and Paises.
void loadLookups(db::Connection& year);
// The installation's single user "Administrador" without a password.
void loadInstallationDefaults(db::Connection& installation);

// The street database (street types, provinces, municipalities) with its
// delivered rows, made beside path and renamed onto it once complete.
void createVias(const QString& path, const QString& key);

}  // namespace dbfiles
