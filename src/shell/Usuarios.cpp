/*
 * Checks typed names and passwords and keeps the user rows with SQL on the caller's connection.
 * CompruebaCampos touches no database, and the writing functions don't call it, so its rules hold
 * only where a caller applies them. New passwords pass through claves::FormaGuardada before they
 * are stored.
 */
#include "shell/Usuarios.h"

#include "shell/Claves.h"

namespace usuarios {

Fallo CompruebaCampos(const QString& usuario, const QString& clave, const QString& repetida) {
    // The order decides which failure is told: "abc" with an empty repetition gives ClaveCorta,
    // not SinRepetir.
    if (usuario.isEmpty()) return Fallo::SinNombre;
    if (clave.size() < kLargoMinimo) return Fallo::ClaveCorta;
    if (repetida.isEmpty()) return Fallo::SinRepetir;
    if (clave != repetida) return Fallo::NoCoinciden;
    return Fallo::Bien;
}

bool HayOtrosUsuarios(db::Connection& bavis) {
    return bavis.scalar(QStringLiteral("SELECT 1 FROM \"Usuarios\" WHERE \"Usuario\" <> 'Administrador' LIMIT 1")).isValid();
}

bool Existe(db::Connection& bavis, const QString& usuario) {
    return bavis.scalar(QStringLiteral("SELECT 1 FROM \"Usuarios\" WHERE \"Usuario\" = ?"), {usuario}).isValid();
}

static bool guarda(db::Connection& bavis, const QString& usuario, const QString& guardada) {
    // The count of updated rows is the answer: 0 means no such user.
    return bavis.execute(QStringLiteral("UPDATE \"Usuarios\" SET \"Contraseña\" = ? WHERE \"Usuario\" = ?"),
                         {guardada, usuario}) > 0;
}

bool PonerContrasena(db::Connection& bavis, const QString& usuario, const QString& clave) {
    return Existe(bavis, usuario) && guarda(bavis, usuario, claves::FormaGuardada(clave));
}

bool QuitarContrasena(db::Connection& bavis, const QString& usuario) { return guarda(bavis, usuario, QString()); }

bool AnadirUsuario(db::Connection& bavis, const QString& usuario, const QString& clave) {
    // Tested before the insert, so a taken name leaves its stored password untouched.
    if (Existe(bavis, usuario)) return false;
    bavis.execute(QStringLiteral("INSERT INTO \"Usuarios\" (\"Usuario\", \"Contraseña\") VALUES (?, ?)"),
                  {usuario, claves::FormaGuardada(clave)});
    return true;
}

bool EliminarUsuario(db::Connection& bavis, const QString& usuario) {
    // Refused before any SQL runs, whatever the capitals: "ADMINISTRADOR" gives false too.
    if (EsAdministrador(usuario)) return false;
    return bavis.execute(QStringLiteral("DELETE FROM \"Usuarios\" WHERE \"Usuario\" = ?"), {usuario}) > 0;
}

QStringList Lista(db::Connection& bavis) {
    QStringList out;
    // Ordered by rowid, not by name.
    auto q = bavis.prepare(QStringLiteral("SELECT \"Usuario\" FROM \"Usuarios\" ORDER BY rowid"));
    while (q.step()) out << q.text(0);
    return out;
}

bool EsAdministrador(const QString& usuario) {
    return usuario.compare(QLatin1String("Administrador"), Qt::CaseInsensitive) == 0;
}

}  // namespace usuarios
