/*
 * Checks files against a list of SHA-256 digests signed by the publisher. A hexadecimal key is
 * decoded by publicKey, the list's constructor verifies the signature before it reads any line,
 * and check then compares a digest, such as one from sha256File, with the entry of that name.
 * Apart from verify, which returns false, failures are thrown as Error.
 */
#include "platform/digests.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <sodium.h>

namespace digests {

Error::Error(const QString& message) : std::runtime_error(message.toStdString()) {}

QByteArray sha256File(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se pudo leer el archivo %1: %2").arg(path, f.errorString()));
    QCryptographicHash h(QCryptographicHash::Sha256);
    // Reads the device to its end in pieces, so the file is never held whole in memory; false
    // means that a read failed.
    if (!h.addData(&f)) throw Error(QStringLiteral("No se pudo leer el archivo %1: %2").arg(path, f.errorString()));
    return h.result();
}

namespace {

bool hexDigits(const QByteArray& s, int count) {
    if (s.size() != count) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

}  // namespace

QByteArray publicKey(const QString& hex) {
    const QByteArray h = hex.trimmed().toLatin1();
    // The digits are checked first because fromHex skips characters that are not hexadecimal
    // instead of reporting them.
    if (!hexDigits(h, 2 * crypto_sign_PUBLICKEYBYTES))
        throw Error(QStringLiteral("La clave pública del editor no es válida: debe tener %1 cifras hexadecimales.")
                        .arg(2 * crypto_sign_PUBLICKEYBYTES));
    return QByteArray::fromHex(h);
}

bool verify(const QByteArray& message, const QByteArray& signature, const QByteArray& key) {
    if (sodium_init() < 0) return false;
    // The libsodium call takes the signature and key as bare pointers, so a shorter array would be
    // read past its end.
    if (signature.size() != crypto_sign_BYTES || key.size() != crypto_sign_PUBLICKEYBYTES) return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char*>(key.constData())) == 0;
}

SignedList::SignedList(const QByteArray& text, const QByteArray& signature, const QByteArray& key) {
    // The signature covers the exact bytes of the text, so even a changed line ending makes it
    // fail.
    if (!verify(text, signature, key))
        throw Error(QStringLiteral("La firma de la lista de resúmenes no es la del editor del programa."));
    int number = 0;
    for (QByteArray line : text.split('\n')) {
        // Blank lines count too, so the number in the error matches the one an editor shows.
        ++number;
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        const QByteArray hex = line.left(64);
        QByteArray rest = line.mid(64);
        bool ok = hexDigits(hex, 64) && rest.startsWith(' ');
        if (ok) {
            // Skips one separator, or two when the second is a space or an asterisk: after the
            // digest, "  a.txt", " *a.txt" and " a.txt" all give "a.txt".
            rest = rest.mid(rest.startsWith("  ") || rest.startsWith(" *") ? 2 : 1);
            ok = !rest.isEmpty();
        }
        const QString name = QString::fromUtf8(rest);
        // A repeated name is refused, even with the same digest, so no entry can replace an
        // earlier one.
        if (!ok || digests_.count(name))
            throw Error(QStringLiteral("La línea %1 de la lista de resúmenes no es válida.").arg(number));
        digests_[name] = QByteArray::fromHex(hex);
    }
}

void SignedList::check(const QString& name, const QByteArray& sha256) const {
    const auto it = digests_.find(name);
    if (it == digests_.end())
        throw Error(QStringLiteral("El archivo %1 no figura en la lista firmada por el editor.").arg(name));
    if (it->second != sha256)
        throw Error(QStringLiteral("El archivo %1 no es el que publicó el editor del programa.").arg(name));
}

}  // namespace digests
