/*
 * Keeps the Sectores table and the sector names that other tables hold as text, not as an id. A
 * rename therefore rewrites that text in three company tables together with the sector's row, and
 * the two Uso functions search by name. EliminarSector does not call them, so both must have come
 * back empty before it is used.
 */
#include "accounts/sectores.h"

namespace accounts {

std::vector<Sector> LeerSectores(db::Connection& c) {
    std::vector<Sector> out;
    db::Statement s = c.prepare(QStringLiteral("SELECT IdSector, Sector FROM Sectores"));
    while (s.step()) out.push_back({s.integer(0), s.text(1)});
    return out;
}

// The name is stored as given; any trimming is up to the caller.
qint64 AnadirSector(db::Connection& c, const QString& nombre) {
    c.execute(QStringLiteral("INSERT INTO Sectores (Sector) VALUES (?)"), {nombre});
    return c.lastInsertRowId();
}

QString RenombrarSector(db::Connection& c, const QString& rutaEmpresa, const QString& clave, qint64 id,
                        const QString& viejo, const QString& nuevo) {
    const QString nombre = nuevo.trimmed();
    // Attaching the company file lets one transaction cover both databases. The transaction lives
    // inside the try block, so it has ended before either detach, which SQLite refuses while one
    // is open.
    c.attach(rutaEmpresa, clave, QStringLiteral("emp"));
    try {
        db::Transaction t(c);
        // A table name cannot be a bound parameter, so it is put into the text from this fixed
        // list. viejo must be the name as stored, since rows are found by it.
        for (const char* tabla : {"Vencimientos", "AsPredi", "Periodicos"})
            c.execute(QStringLiteral("UPDATE emp.%1 SET Sector = ?1 WHERE Sector = ?2").arg(QLatin1String(tabla)),
                      {nombre, viejo});
        c.execute(QStringLiteral("UPDATE main.Sectores SET Sector = ? WHERE IdSector = ?"), {nombre, id});
        t.commit();
    } catch (...) {
        c.detach(QStringLiteral("emp"));
        throw;
    }
    c.detach(QStringLiteral("emp"));
    return nombre;
}

QString UsoSectorEmpresa(db::Connection& c, const QString& nombre) {
    const struct {
        const char* tabla;
        const char* donde;
    } usos[] = {{"Vencimientos", "hay Vencimientos"},
                {"AsPredi", "hay asientos Prediseñados"},
                {"Periodicos", "hay asientos Periódicos"}};
    for (const auto& u : usos)
        if (!c.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE Sector = ? LIMIT 1").arg(QLatin1String(u.tabla)), {nombre})
                 .isNull())
            return QStringLiteral("No se puede eliminar el Sector '") + nombre + QStringLiteral("' porque ") +
                   QString::fromUtf8(u.donde) + QStringLiteral(" donde se utiliza.");
    return {};
}

QString UsoSectorEjercicio(db::Connection& c, const QString& nombre) {
    if (c.scalar(QStringLiteral("SELECT 1 FROM DelDia WHERE Sector = ? LIMIT 1"), {nombre}).isNull()) return {};
    return QStringLiteral("No se puede eliminar el Sector '") + nombre +
           QStringLiteral("' porque se está utilizando en algún apunte de la Caja del Día.");
}

bool EliminarSector(db::Connection& c, const QString& nombre) {
    // One id is looked up first, so of two sectors with the same name only the one found is
    // deleted.
    const QVariant id = c.scalar(QStringLiteral("SELECT IdSector FROM Sectores WHERE Sector = ? LIMIT 1"), {nombre});
    if (id.isNull()) return false;
    return c.execute(QStringLiteral("DELETE FROM Sectores WHERE IdSector = ?"), {id}) > 0;
}

}  // namespace accounts
