#pragma once
// The sectors of the open year (Sectores) without a window: listing,
// adding, renaming (carried into the company's due dates, templates and
// periodic entries) and deleting one that nothing uses.

#include "platform/db.h"

#include <QString>
#include <vector>

namespace accounts {

struct Sector {
    qint64 IdSector = 0;
    QString Nombre;
};

// In the order the table yields them.
std::vector<Sector> LeerSectores(db::Connection& ejercicio);
// Adds the name as typed; the key the database gave it.
qint64 AnadirSector(db::Connection& ejercicio, const QString& nombre);
// Renames sector IdSector from 'viejo' to the new name (trimmed) in
// Sectores and, in the company file at rutaEmpresa (attached to the year's
// connection), in Vencimientos, AsPredi and Periodicos: one transaction,
// all of it or nothing. The name stored.
QString RenombrarSector(db::Connection& ejercicio, const QString& rutaEmpresa, const QString& claveEmpresa,
                        qint64 IdSector, const QString& viejo, const QString& nuevo);
// Why the sector cannot be deleted: the company's due dates, templates and
// periodic entries, then the year's daily cash; "" when nothing uses it.
QString UsoSectorEmpresa(db::Connection& empresa, const QString& nombre);
QString UsoSectorEjercicio(db::Connection& ejercicio, const QString& nombre);
// Deletes the first Sectores row of that name; false when there is none.
bool EliminarSector(db::Connection& ejercicio, const QString& nombre);

}  // namespace accounts
