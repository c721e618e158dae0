/*
 * Asks a version service what it offers and brings the files of a new version into a folder.
 * UrlServicio turns a configured text into the base address that Consultar and Descargar work
 * from; TextoRespuesta and LeeOferta take the fetched page apart. Descargar gathers and checks the
 * files in a temporary folder before they take their final names. Transfers go through trae, which
 * picks the https code here or the function set with setTransporte, kept in one static for the
 * whole process.
 */
#include "shell/Actualizacion.h"

#include "platform/digests.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "updater/Lista.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>

namespace actualizacion {

// what() joins both parts, as in "404:Not Found"; codigo is 0 for the refusals raised in this code
// itself.
ErrorRed::ErrorRed(int c, const QString& t)
    : std::runtime_error(QStringLiteral("%1:%2").arg(c).arg(t).toStdString()), codigo(c), texto(t) {}

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");

// Byte limits for one transfer: 1 MiB for the page, 4 MiB for the list and for its digests, 1 GiB
// for a listed file.
constexpr qint64 kPagina = 1 << 20;
constexpr qint64 kListas = 4 << 20;
constexpr qint64 kArchivo = qint64(1) << 30;

// Blocks the caller in a local event loop while the handlers write the body to destino piece by
// piece. After a throw destino may hold part of the body, so the caller must discard it.
void traerHttps(const QUrl& url, QIODevice& destino, qint64 limite) {
    if (url.scheme() != u"https") throw ErrorRed(0, QStringLiteral("Solo se admiten direcciones https"));
    QNetworkAccessManager red;
    QNetworkRequest peticion(url);
    // With this policy Qt follows a redirect after redirectAllowed is emitted, so each hop has to
    // pass the handler below.
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    peticion.setTransferTimeout(60000);
    QNetworkReply* r = red.get(peticion);
    // Keeps the reason for an abort made here; the reply itself would report just a cancelled
    // operation.
    QString rechazo;
    qint64 total = 0;
    QObject::connect(r, &QNetworkReply::redirected, r, [&](const QUrl& hacia) {
        // Compared with the address first asked for, not with the previous hop, so a chain of
        // redirects cannot drift away from it.
        if (RedireccionPermitida(url, hacia)) {
            emit r->redirectAllowed();
        } else {
            rechazo = QStringLiteral("El servicio redirige a otra dirección: ") + hacia.toDisplayString();
            r->abort();
        }
    });
    QObject::connect(r, &QNetworkReply::readyRead, r, [&] {
        const QByteArray b = r->readAll();
        total += b.size();
        // Counted before writing: with a limit of 1024 and 1000 bytes written, a further 100 make
        // 1100 and are refused unwritten.
        if (total > limite) {
            rechazo = QStringLiteral("La respuesta del servicio es demasiado grande");
            r->abort();
        } else if (destino.write(b) != b.size()) {
            rechazo = destino.errorString();
            r->abort();
        }
    });
    QEventLoop espera;
    QObject::connect(r, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, and exec would wait
    // forever.
    if (!r->isFinished()) espera.exec();
    const int estado = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const auto fallo = r->error();
    const QString texto = r->errorString();
    // The handlers above hold this call's locals.
    QObject::disconnect(r, nullptr, nullptr, nullptr);
    r->deleteLater();
    if (!rechazo.isEmpty()) throw ErrorRed(0, rechazo);
    // An HTTP refusal gives its status, such as 404; without any HTTP answer the status is 0 and
    // Qt's error number is used.
    if (fallo != QNetworkReply::NoError) throw ErrorRed(estado ? estado : int(fallo), texto);
}

Transporte& transporte() {
    static Transporte t;
    return t;
}

void trae(const QUrl& url, QIODevice& destino, qint64 limite) {
    if (transporte())
        transporte()(url, destino, limite);
    else
        traerHttps(url, destino, limite);
}

QByteArray traeBytes(const QUrl& url, qint64 limite) {
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    trae(url, b, limite);
    // A transport put in with setTransporte may not apply the limit itself.
    if (bytes.size() > limite) throw ErrorRed(0, QStringLiteral("La respuesta del servicio es demasiado grande"));
    return bytes;
}

void escribe(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    // The flush makes a full disk show here; left to the destructor, the error would be lost.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
        throw Error(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(QDir::toNativeSeparators(ruta), f.errorString()));
}

}  // namespace

QString Direccion() {
    return settings::GetSetting(kApp, QStringLiteral("Datos"), QStringLiteral("ServicioVersiones")).trimmed();
}

QString ClavePublica() { return norvupd::ClavePublica(); }

// The fallback keeps the result readable for CompararVersiones, which throws on an empty text.
QString VersionActual() {
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral("1.0") : v;
}

QUrl UrlServicio(const QString& direccion) {
    QUrl u(direccion.trimmed(), QUrl::StrictMode);
    if (!u.isValid() || u.scheme().compare(u"https", Qt::CaseInsensitive) != 0 || u.host().isEmpty() ||
        !u.userInfo().isEmpty())
        throw Error(QStringLiteral("La dirección del servicio de actualizaciones no es una dirección https válida: ") +
                    direccion);
    u.setScheme(QStringLiteral("https"));
    u.setQuery(QString());
    u.setFragment(QString());
    // Without the final slash, resolving "a.txt" against "/pro" would give "/a.txt" instead of
    // "/pro/a.txt".
    if (!u.path().endsWith(u'/')) u.setPath(u.path() + u'/');
    return u;
}

QUrl UrlDe(const QUrl& servicio, const QString& nombre) {
    if (!paths::isPlainName(nombre) || nombre.contains(u':'))
        throw Error(QStringLiteral("El nombre de archivo no es válido: ") + nombre);
    QUrl rel;
    // setPath takes the name as plain text, so a '?', '#' or '%' stays part of it and starts no
    // query, fragment or escape.
    rel.setPath(nombre);
    const QUrl u = servicio.resolved(rel);
    // Checks the resolved result as well as the name: ".." under "/pro/" would give "/", which
    // does not begin with "/pro/".
    if (!RedireccionPermitida(servicio, u) || !u.path().startsWith(servicio.path()))
        throw Error(QStringLiteral("El nombre de archivo no es válido: ") + nombre);
    return u;
}

// An address without a port counts as port 443, so it matches one that spells out 443 but not one
// with 8443.
bool RedireccionPermitida(const QUrl& desde, const QUrl& hacia) {
    return hacia.isValid() && hacia.scheme() == u"https" && hacia.userInfo().isEmpty() &&
           hacia.host().compare(desde.host(), Qt::CaseInsensitive) == 0 && hacia.port(443) == desde.port(443);
}

QString TextoRespuesta(const QString& pagina) {
    const qsizetype i = pagina.indexOf(QStringLiteral("<BODY>"));
    const qsizetype j = pagina.indexOf(QStringLiteral("</BODY>"));
    if (i < 0 || j < 0) return QString();
    // Offsets count from the start of each tag: "<BODY>" takes six characters, so three more are
    // skipped after it. In "<BODY>abc12.5", a CR LF and "</BODY>", i is 0 and j is 15, and
    // characters 9 to 12 give "12.5". The test below also covers tags in reverse order.
    const qsizetype desde = i + 9, hasta = j - 2;
    return hasta > desde ? pagina.mid(desde, hasta - desde) : QString();
}

bool RespuestaValida(const QString& texto) { return texto.startsWith(u'1'); }

Oferta LeeOferta(const QString& texto) {
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const qsizetype salto = t.indexOf(u'\n');
    Oferta o;
    // The first character is dropped unseen, so RespuestaValida must have accepted the text
    // before. "12.5" offers version "2.5".
    o.version = (salto < 0 ? t : t.left(salto)).mid(1).trimmed();
    o.notas = salto < 0 ? QString() : t.mid(salto + 1);
    if (o.version.isEmpty()) throw Error(QStringLiteral("La respuesta del servicio no indica ninguna versión."));
    CompararVersiones(o.version, o.version);  // throws for no version
    return o;
}

// Numbers are compared, not text: "1.10" is above "1.9", and "2" equals "2.0". An empty part, as
// in "1..2", throws.
int CompararVersiones(const QString& a, const QString& b) {
    auto partes = [](const QString& v) {
        std::vector<qulonglong> out;
        for (const QString& p : v.trimmed().split(u'.')) {
            bool digitos = !p.isEmpty();
            for (QChar c : p) digitos = digitos && c >= u'0' && c <= u'9';
            bool ok = false;
            const qulonglong n = p.toULongLong(&ok);
            // The digit test refuses signs that the conversion could accept; ok catches a number
            // too large for 64 bits.
            if (!digitos || !ok) throw Error(QStringLiteral("La versión no es válida: ") + v);
            out.push_back(n);
        }
        return out;
    };
    const auto x = partes(a), y = partes(b);
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        const qulonglong p = i < x.size() ? x[i] : 0, q = i < y.size() ? y[i] : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}

void setTransporte(Transporte t) { transporte() = std::move(t); }

QString Consultar(const QUrl& servicio) { return QString::fromUtf8(traeBytes(servicio, kPagina)); }

void Descargar(const QUrl& servicio, const QString& documentos, const QString& clave) {
    if (clave.trimmed().isEmpty())
        throw Error(QStringLiteral("No está configurada la clave pública del editor del programa: no se descarga nada."));
    const QByteArray key = digests::publicKey(clave);
    const QByteArray lista = traeBytes(UrlDe(servicio, norvupd::kLista), kListas);
    const QByteArray resumenes = traeBytes(UrlDe(servicio, norvupd::kResumenes), kListas);
    const QByteArray firma = traeBytes(UrlDe(servicio, norvupd::kFirma), 1024);
    const digests::SignedList firmada(resumenes, firma, key);
    // The signature covers the digests and these cover the list, so the list is checked before any
    // name in it is used.
    firmada.check(norvupd::kLista, QCryptographicHash::hash(lista, QCryptographicHash::Sha256));

    // Everything waits in a hidden folder of the documents folder until it is
    // all there and checked.
    const QDir docs(documentos);
    // Lies inside documentos so that the final moves stay on one volume; its destructor removes it
    // with its contents, also after a throw.
    QTemporaryDir espera(docs.filePath(QStringLiteral(".norvalta-descarga-XXXXXX")));
    if (!espera.isValid())
        throw Error(QStringLiteral("No se pudo escribir en la carpeta ") + QDir::toNativeSeparators(documentos));
    const QDir tmp(espera.path());
    escribe(tmp.filePath(norvupd::kLista), lista);
    escribe(tmp.filePath(norvupd::kResumenes), resumenes);
    escribe(tmp.filePath(norvupd::kFirma), firma);
    const QStringList nombres = norvupd::ArchivosDeLista(norvupd::LeerLista(tmp.filePath(norvupd::kLista)));
    for (const QString& n : nombres) {
        // Such a name would overwrite the copies saved just above.
        if (n == norvupd::kResumenes || n == norvupd::kFirma)
            throw Error(QStringLiteral("La lista de la versión nombra un archivo no permitido: ") + n);
        const QUrl url = UrlDe(servicio, n);
        QFile f(tmp.filePath(n));
        if (!f.open(QIODevice::WriteOnly))
            throw Error(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
        trae(url, f, kArchivo);
        // Closing writes out what is still buffered, so the error is looked at afterwards and the
        // digest is taken from the complete file.
        f.close();
        if (f.error() != QFileDevice::NoError)
            throw Error(QStringLiteral("No se pudo escribir el archivo %1: %2").arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
        firmada.checkFile(n, f.fileName());
    }
    // The list last: the updater finds a list only with its files beside it.
    for (const QString& n : nombres) files::replace(tmp.filePath(n), docs.filePath(n));
    for (const QString& n : {norvupd::kResumenes, norvupd::kFirma, norvupd::kLista})
        files::replace(tmp.filePath(n), docs.filePath(n));
}

}  // namespace actualizacion
