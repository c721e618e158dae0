/*
 * Hashes access passwords with libsodium and checks them at login. CompruebaUsuario reads the
 * stored value, Coincide compares according to its form, and FormaGuardada supplies the hash that
 * replaces a plain-text value once it has matched.
 */
#include "shell/Claves.h"

#include <sodium.h>

namespace claves {

void Inicia() {
    // The static keeps the first result, so a failed start throws again on each later call. An
    // already started library gives 1, hence only negatives fail.
    static const int ok = sodium_init();
    if (ok < 0) throw db::Error(QStringLiteral("No se pudo iniciar el cifrado de claves."));
}

QString FormaGuardada(const QString& clave) {
    if (clave.isEmpty()) return QString();
    Inicia();
    const QByteArray c = clave.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, c.constData(), c.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw db::Error(QStringLiteral("No hay memoria suficiente para cifrar la clave."));
    return QString::fromLatin1(out);
}

bool EsHash(const QString& guardada) { return guardada.startsWith(QLatin1String("$argon2id$")); }

bool Coincide(const QString& guardada, const QString& tecleada) {
    if (guardada.isEmpty()) return tecleada.isEmpty();
    if (!EsHash(guardada)) return guardada == tecleada;
    // FormaGuardada never hashes an empty password, so there is nothing to verify.
    if (tecleada.isEmpty()) return false;
    Inicia();
    const QByteArray h = guardada.toLatin1();
    const QByteArray c = tecleada.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), c.constData(), c.size()) == 0;
}

bool CompruebaUsuario(db::Connection& bavis, const QString& usuario, const QString& clave) {
    auto q = bavis.prepare(QStringLiteral("SELECT \"Usuario\", \"Contraseña\" FROM \"Usuarios\" WHERE \"Usuario\" = ?"));
    q.bind(1, usuario);
    if (!q.step()) return false;
    // The name as the row spells it, since the typed one may differ in case.
    const QString nombre = q.text(0);
    const QString guardada = q.isNull(1) ? QString() : q.text(1);
    // Ends the read before the UPDATE writes the same table.
    q.reset();
    if (!Coincide(guardada, clave)) return false;
    if (!guardada.isEmpty() && !EsHash(guardada))
        bavis.execute(QStringLiteral("UPDATE \"Usuarios\" SET \"Contraseña\" = ? WHERE \"Usuario\" = ?"),
                      {FormaGuardada(clave), nombre});
    return true;
}

}  // namespace claves
