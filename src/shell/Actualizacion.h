#pragma once
// The version service and the download of a new version, without a window.
// The service is the one configured address (https only); every request goes
// there, and what comes back is checked against the publisher's signature
// before it stays in the documents folder.

#include <QString>
#include <QUrl>
#include <functional>
#include <stdexcept>

class QIODevice;

namespace actualizacion {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// A transfer the service refused or that failed: its code (the HTTP status,
// else the transfer's error number) and text.
class ErrorRed : public std::runtime_error {
public:
    ErrorRed(int codigo, const QString& texto);
    int codigo;
    QString texto;
};

// The settings: NorvaltaPro/Datos/ServicioVersiones (the service's address,
// a folder; empty: no service) and the key of the updater's list.
QString Direccion();
QString ClavePublica();
// The running version.
QString VersionActual();

// The service's address checked: https, a host, no user or password; a
// folder address (a final "/" added). Throws Error.
QUrl UrlServicio(const QString& direccion);
// A file of the service: a plain name under the service's folder. Throws Error.
QUrl UrlDe(const QUrl& servicio, const QString& nombre);
// A redirect stays on the service: https to the same host and port.
bool RedireccionPermitida(const QUrl& desde, const QUrl& hacia);

// The answer text of the service's page: from nine characters after the
// first "<BODY>" to two characters before the first "</BODY>"; "" when a
// tag is missing.
QString TextoRespuesta(const QString& pagina);
// A usable answer begins with the digit 1.
bool RespuestaValida(const QString& texto);
// The offered version (the rest of the answer's first line) and its notes
// (the lines after it). Throws Error when the version is no version.
struct Oferta {
    QString version;
    QString notas;
};
Oferta LeeOferta(const QString& texto);
// Dot-separated numbers compared number by number (a missing one is 0):
// <0, 0, >0. Throws Error for a text that is no such version.
int CompararVersiones(const QString& a, const QString& b);

// The transfer of one address into destino, at most limite bytes; throws
// ErrorRed. The https transfer unless a test put another one in its place
// (an empty function brings it back).
using Transporte = std::function<void(const QUrl& url, QIODevice& destino, qint64 limite)>;
void setTransporte(Transporte t);

// The service's page as text.
QString Consultar(const QUrl& servicio);
// Brings versionPRO.txt, its signed digests and every file it lists into
// documentos. Everything is checked first (the signature with the key, each
// digest, each name of the list); only then do the files take their names
// there. Throws Error, ErrorRed or another std::exception; nothing is left
// in documentos then.
void Descargar(const QUrl& servicio, const QString& documentos, const QString& clave);

}  // namespace actualizacion
