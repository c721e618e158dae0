#pragma once
// Access passwords as Usuarios.Contraseña keeps them: the empty text for a
// user without one, else an Argon2id hash string that carries its own salt
// and parameters ("$argon2id$v=19$m=...,t=...,p=...$salt$hash"). A value
// in neither form comes from an earlier database that kept it as typed.

#include "platform/db.h"

#include <QString>

namespace claves {

// Starts the hashing library once; every function below calls it.
void Inicia();

// The stored form of a password: "" for "", else its hash (a new salt each
// time). Throws db::Error when the library fails (out of memory).
QString FormaGuardada(const QString& clave);
// True when the stored value is a hash string.
bool EsHash(const QString& guardada);
// Whether the typed password matches the stored value: an empty stored
// value only the empty password; a hash the password it was made from; any
// other value the same text exactly.
bool Coincide(const QString& guardada, const QString& tecleada);

// The login check against Usuarios: the row of that name (case ignored)
// exists and the password matches. A match against a value kept as typed
// replaces it by its hash. False when the name is not found or the password
// does not match. db::Error passes through.
bool CompruebaUsuario(db::Connection& bavis, const QString& usuario, const QString& clave);

}  // namespace claves
