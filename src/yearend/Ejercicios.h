#pragma once
// A company's fiscal years as files: making the next year's database from
// the latest one, and taking a year away. Without windows.

#include <QString>
#include <QStringList>

namespace yearend {

// Why the typed year cannot be created in that company folder, or "" when
// it can: not four digits (the first not 0), a year of Selan.dat, or a year
// file already there.
QString MotivoNoCrear(const QString& anio, const QString& carpeta);

// Makes Norval<anio>.mdb of the company folder from the schema with every
// table of the template year's file but the journal, balances, VAT records
// and daily cash, its first day the template's day and month in anio, open,
// and appends the year to Selan.dat (company number and name of its first
// record). All or nothing: the file is made under a temporary name and
// renamed in, never over an existing file, and taken away again when the
// list cannot be written. Throws.
void CrearEjercicio(const QString& carpeta, int plantilla, int anio, const QString& clave);

// Rewrites Selan.dat without the year, then removes its file (when there).
// Throws, with the list unchanged, when it cannot be written.
void EliminarEjercicio(const QString& carpeta, int anio);

// The years of Selan.dat, in file order.
QStringList EjerciciosDe(const QString& carpeta);

}  // namespace yearend
