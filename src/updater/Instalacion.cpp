#include "updater/Instalacion.h"

#include "platform/digests.h"
#include "platform/opjournal.h"
#include "updater/Lista.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <optional>
#include <vector>

namespace norvupd {

namespace {

// A plain file by that name: folders and hidden files do not count.
bool existeArchivo(const QString& ruta) {
    const QFileInfo fi(ruta);
    return fi.isFile() && !fi.isHidden();
}

struct Copia {
    QString nombre;   // the source's name in the documents folder
    QString origen;
    QString destino;
    QString carpeta;  // the subfolder the copy needs, "" for the program folder
};

// What the two passes would do, in list order. A source that an earlier
// entry copies is gone for the later ones, as it would be once deleted.
struct Plan {
    std::vector<Copia> copias;
    QString parche;  // "" when NorvalPro starts
};

Plan planifica(const QDir& docs, const QDir& prog, const std::vector<RegistroVersion>& registros) {
    Plan p;
    QSet<QString> usados;
    auto presente = [&](const QString& n) { return !usados.contains(n) && existeArchivo(docs.filePath(n)); };
    for (const RegistroVersion& r : registros) {
        if (!r.copia() || !presente(r.origen())) continue;
        Copia c;
        c.nombre = r.origen();
        c.origen = docs.filePath(c.nombre);
        c.carpeta = r.CarpetaDestino;
        c.destino = c.carpeta.isEmpty() ? prog.filePath(r.ArchivoInstalado)
                                        : prog.filePath(c.carpeta + u'/' + r.ArchivoInstalado);
        usados.insert(c.nombre);
        p.copias.push_back(c);
    }
    for (const RegistroVersion& r : registros)
        if (r.esParche() && !r.ArchivoDescarga.isEmpty() && presente(r.ArchivoDescarga)) {
            p.parche = r.ArchivoDescarga;
            break;
        }
    return p;
}

QByteArray leeTodo(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se pudo leer el archivo %1: %2").arg(QDir::toNativeSeparators(ruta), f.errorString()));
    return f.readAll();
}

// The signed digests, with the list's own digest checked.
digests::SignedList listaFirmada(const QDir& docs, const QString& clave) {
    if (clave.trimmed().isEmpty())
        throw Error(QStringLiteral("No está configurada la clave pública del editor del programa: no se instala nada."));
    const QByteArray k = digests::publicKey(clave);
    for (const QString& n : {kResumenes, kFirma})
        if (!existeArchivo(docs.filePath(n)))
            throw Error(QStringLiteral("Falta el archivo %1: no se instala nada.").arg(n));
    digests::SignedList l(leeTodo(docs.filePath(kResumenes)), leeTodo(docs.filePath(kFirma)), k);
    l.checkFile(kLista, docs.filePath(kLista));
    return l;
}

// The new file's permissions: the old file's when there is one, else the new
// file's own; the execute bits of the new file always, and the programs'
// own executables are executable whatever the download left.
QFileDevice::Permissions permisos(const Copia& c) {
    using P = QFileDevice;
    const QFileInfo viejo(c.destino), nuevo(c.origen);
    P::Permissions p = viejo.isFile() ? viejo.permissions() : nuevo.permissions() | P::ReadOwner | P::WriteOwner;
    p |= nuevo.permissions() & (P::ExeOwner | P::ExeUser | P::ExeGroup | P::ExeOther);
    const QString n = QFileInfo(c.destino).fileName();
    if (c.carpeta.isEmpty() && (n == u"NorvalPro" || n == u"NorvupdPRO")) {
        p |= P::ExeOwner | P::ExeUser;
        if (p & P::ReadGroup) p |= P::ExeGroup;
        if (p & P::ReadOther) p |= P::ExeOther;
    }
    return p;
}

}  // namespace

QString Instalar(const QString& documentos, const QString& programa, const QString& clave) {
    if (documentos.isEmpty()) throw Error(QStringLiteral("No se encuentra la carpeta de documentos del usuario."));
    const QDir docs(documentos);
    const QDir prog(programa);
    const Plan plan = planifica(docs, prog, LeerLista(docs.filePath(kLista)));

    std::optional<digests::SignedList> firmada;
    if (!plan.copias.empty() || !plan.parche.isEmpty()) firmada.emplace(listaFirmada(docs, clave));
    if (!plan.parche.isEmpty()) firmada->checkFile(plan.parche, docs.filePath(plan.parche));

    {
        // Written down before anything changes: a kill is finished or undone
        // by the next start of the updater or of the program.
        opjournal::FileSwap cambio(programa, QStringLiteral("la instalación de la nueva versión del programa"));
        for (const Copia& c : plan.copias) {
            // A folder (or a link to one) that is there already is used as it is.
            if (!c.carpeta.isEmpty() && !QFileInfo::exists(prog.filePath(c.carpeta)))
                cambio.makeFolder(prog.filePath(c.carpeta));
            // What goes in is the copy's own bytes, checked after they were written.
            firmada->check(c.nombre, cambio.stage(c.origen, c.destino, permisos(c)).sha256);
            cambio.removeAfter(c.origen);
        }
        cambio.commit();
    }

    if (plan.parche.isEmpty()) return prog.filePath(QStringLiteral("NorvalPro"));
    // Executable only now that it is known to be the publisher's.
    const QString parche = docs.filePath(plan.parche);
    QFile::setPermissions(parche, QFile::permissions(parche) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return parche;
}

void BorrarLista(const QString& documentos) {
    const QDir docs(documentos);
    for (const QString& n : {kLista, kResumenes, kFirma}) {
        const QString ruta = docs.filePath(n);
        if (QFileInfo(ruta).isFile() && !QFile::remove(ruta))
            throw Error(QStringLiteral("No se pudo borrar el archivo %1").arg(QDir::toNativeSeparators(ruta)));
    }
}

}  // namespace norvupd
