/*
 * Builds a signed update in a folder, and takes snapshots of folders to compare. EscribeLista
 * writes the list; Firma then hashes it with the named files and signs the digest text with the
 * key pair made by the constructor. Firma reads from disk, so a file changed afterwards no longer
 * matches its digest.
 */
#include "support/Paquete.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <sodium.h>
#include <stdexcept>

namespace testsupport {

std::map<QString, QByteArray> Foto(const QString& carpeta) {
    std::map<QString, QByteArray> out;
    const QDir base(carpeta);
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QFileInfo fi = it.fileInfo();
        if (fi.isDir()) {
            // The trailing slash tells an empty folder from an empty file, so comparing two
            // snapshots also shows folders made or removed.
            out[base.relativeFilePath(p) + u'/'] = QByteArray();
        } else {
            QFile f(p);
            f.open(QIODevice::ReadOnly);
            out[base.relativeFilePath(p)] = f.readAll();
        }
    }
    return out;
}

void EscribeArchivo(const QString& ruta, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) throw std::runtime_error("write failed");
}

Paquete::Paquete() {
    // sodium_init gives 1 when the library is already initialised, so only a negative result is a
    // failure and several objects can be made.
    if (sodium_init() < 0) throw std::runtime_error("sodium");
    publica_.resize(crypto_sign_PUBLICKEYBYTES);
    secreta_.resize(crypto_sign_SECRETKEYBYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publica_.data()),
                        reinterpret_cast<unsigned char*>(secreta_.data()));
}

QString Paquete::clave() const { return QString::fromLatin1(publica_.toHex()); }

void Paquete::EscribeLista(const QString& carpeta, const std::vector<Entrada>& entradas, const Entrada& primero,
                           const QByteArray& cola) {
    // Pads or cuts to exactly 20 bytes. Three fields and four spaces make a 64-byte record, so the
    // first of entradas starts at byte 64, after primero.
    auto campo = [](const QString& s) { return s.toLatin1().leftJustified(20, ' ', true); };
    QByteArray bytes;
    std::vector<Entrada> todas{primero};
    todas.insert(todas.end(), entradas.begin(), entradas.end());
    for (const Entrada& e : todas) bytes += campo(e.descarga) + campo(e.instalado) + campo(e.carpeta) + "    ";
    EscribeArchivo(QDir(carpeta).filePath(QStringLiteral("versionPRO.txt")), bytes + cola);
}

void Paquete::Firma(const QString& carpeta, const QStringList& nombres) const {
    const QDir d(carpeta);
    QByteArray lista;
    for (const QString& n : QStringList{QStringLiteral("versionPRO.txt")} + nombres) {
        QFile f(d.filePath(n));
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("missing file to sign");
        // One line per file: 64 hexadecimal digits, two spaces, the name and a newline, with
        // versionPRO.txt first.
        lista += QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex() + "  " + n.toUtf8() + "\n";
    }
    QByteArray firma(crypto_sign_BYTES, '\0');
    // The signature covers these exact bytes, so lista is written below unchanged.
    crypto_sign_detached(reinterpret_cast<unsigned char*>(firma.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(lista.constData()), lista.size(),
                         reinterpret_cast<const unsigned char*>(secreta_.constData()));
    EscribeArchivo(d.filePath(QStringLiteral("versionPRO.sha256")), lista);
    EscribeArchivo(d.filePath(QStringLiteral("versionPRO.sig")), firma);
}

}  // namespace testsupport
