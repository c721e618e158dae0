#pragma once
// An update as the publisher makes it: the list versionPRO.txt, the digest
// list over the list and its files, and its signature with a key of the test.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace testsupport {

struct Entrada {
    QString descarga;
    QString instalado;
    QString carpeta;
};

// Relative path -> bytes of every file under a folder, hidden ones included;
// folders as "<path>/" with no bytes.
std::map<QString, QByteArray> Foto(const QString& carpeta);
void EscribeArchivo(const QString& ruta, const QByteArray& bytes);

class Paquete {
public:
    Paquete();  // a new key pair

    QString clave() const;  // the public key, 64 hexadecimal digits

    // versionPRO.txt in carpeta: record 1 (not an entry), then the entries,
    // then extra bytes (a partial record).
    static void EscribeLista(const QString& carpeta, const std::vector<Entrada>& entradas,
                             const Entrada& primero = {}, const QByteArray& cola = {});
    // versionPRO.sha256 over versionPRO.txt and the named files of carpeta
    // as they are now, and versionPRO.sig, signed with this key.
    void Firma(const QString& carpeta, const QStringList& nombres) const;

private:
    QByteArray publica_;
    QByteArray secreta_;
};

}  // namespace testsupport
