#pragma once
// The update list versionPRO.txt that the main program leaves in the
// documents folder: 64-byte records, the first of which is not an entry.
// Every name it holds is checked before anything is fetched or installed.

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace norvupd {

inline const QString kLista = QStringLiteral("versionPRO.txt");
// The publisher's signed digests of the list and of every file it brings.
inline const QString kResumenes = QStringLiteral("versionPRO.sha256");
inline const QString kFirma = QStringLiteral("versionPRO.sig");

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct RegistroVersion {
    int numero = 0;  // record number in the list, from 2
    QString ArchivoDescarga;
    QString ArchivoInstalado;
    QString CarpetaDestino;

    bool esZip() const { return ArchivoDescarga.endsWith(QStringLiteral("zip")); }
    // The file of the documents folder the entry installs.
    QString origen() const { return esZip() ? ArchivoInstalado : ArchivoDescarga; }
    bool esParche() const { return CarpetaDestino == u"Parche"; }
    bool esMisDoc() const { return CarpetaDestino == u"MisDoc"; }
    // An entry the first pass copies into the program folder (when its
    // source is there).
    bool copia() const;
};

// The entries (records 2 to N, fields without their padding); a missing
// list has none and a partial last record is left out. Throws Error for a
// list that cannot be read and for the first entry that names anything but
// a plain name (no separator, "..", drive or absolute path).
std::vector<RegistroVersion> LeerLista(const QString& ruta);
void CompruebaRegistro(const RegistroVersion& r);

// The files of the documents folder that the entries use, in list order and
// once each: what the download must bring besides the list.
QStringList ArchivosDeLista(const std::vector<RegistroVersion>& registros);

// The publisher's public key, 64 hexadecimal digits: the setting
// NorvaltaPro/Datos/ClaveVersiones (empty: nothing is installed).
QString ClavePublica();

}  // namespace norvupd
