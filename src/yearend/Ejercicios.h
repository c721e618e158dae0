#pragma once
// A company's fiscal years as files: making the next year's database from
// the latest one, and taking a year away. Without windows.

#include <QJsonObject>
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
// record). All or nothing: the file is made under a hidden temporary name
// and renamed in, never over an existing file, and taken away again when the
// list cannot be written; the operations journal covers the rename and the
// list, so that a kill between them is finished by the next start
// (RecuperaCreacion). Throws.
void CrearEjercicio(const QString& carpeta, int plantilla, int anio, const QString& clave);

// The operations journal's kind of a year creation, and its recovery: a year
// whose file is in place is listed, else the temporary file goes. Returns
// what it did for the user; "" when nothing was left to do.
inline const QString kCreacion = QStringLiteral("ejercicio");
QString RecuperaCreacion(const QString& carpeta, const QJsonObject& registro);

// Rewrites Selan.dat without the year, then removes its file (when there).
// Throws, with the list unchanged, when it cannot be written.
void EliminarEjercicio(const QString& carpeta, int anio);

// The years of Selan.dat, in file order.
QStringList EjerciciosDe(const QString& carpeta);

}  // namespace yearend
