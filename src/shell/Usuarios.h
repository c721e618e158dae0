#pragma once
// The users of the installation (Usuarios of Bavis.mdb) as the users window
// keeps them. Names are looked up without regard to case or accents and
// stored as typed; passwords are stored in the form of claves.h.

#include "platform/db.h"

#include <QString>
#include <QStringList>

namespace usuarios {

// What is wrong with a name and password typed for setting or adding: the
// first failing check, or Bien.
enum class Fallo { Bien, SinNombre, ClaveCorta, SinRepetir, NoCoinciden };
Fallo CompruebaCampos(const QString& usuario, const QString& clave, const QString& repetida);
inline constexpr int kLargoMinimo = 6;

bool HayOtrosUsuarios(db::Connection& bavis);  // besides "Administrador"
bool Existe(db::Connection& bavis, const QString& usuario);
// Each false when the user is not there (nothing changes).
bool PonerContrasena(db::Connection& bavis, const QString& usuario, const QString& clave);
bool QuitarContrasena(db::Connection& bavis, const QString& usuario);
// False when a user of that name is there already.
bool AnadirUsuario(db::Connection& bavis, const QString& usuario, const QString& clave);
bool EliminarUsuario(db::Connection& bavis, const QString& usuario);
QStringList Lista(db::Connection& bavis);

// "Administrador" in any mix of capitals and small letters.
bool EsAdministrador(const QString& usuario);

}  // namespace usuarios
