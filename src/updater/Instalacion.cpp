#include "updater/Instalacion.h"

#include "platform/digests.h"
#include "platform/files.h"
#include "updater/Lista.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <memory>
#include <optional>
#include <vector>

namespace norvupd {

namespace {

std::function<void(const QString&)>& placeHook() {
    static std::function<void(const QString&)> h;
    return h;
}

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

QString junto(const QString& destino, const char* clase) {
    const QFileInfo fi(destino);
    return fi.dir().filePath(QStringLiteral(".%1.%2.%3")
                                 .arg(fi.fileName())
                                 .arg(QRandomGenerator::global()->generate64(), 0, 36)
                                 .arg(QLatin1String(clase)));
}

// The changes to the program folder, undone in reverse unless committed.
class Cambios {
public:
    explicit Cambios(QDir prog) : prog_(std::move(prog)) {}
    ~Cambios() {
        if (!hecho_) deshaz();
    }

    void carpeta(const QString& nombre) {
        const QString ruta = prog_.filePath(nombre);
        if (QFileInfo::exists(ruta)) return;  // a file of that name makes the copy fail
        if (!prog_.mkdir(nombre))
            throw Error(QStringLiteral("No se pudo crear la carpeta %1").arg(QDir::toNativeSeparators(ruta)));
        carpetas_.push_back(ruta);
    }

    void coloca(files::StagedCopy& nueva) {
        const QString destino = nueva.target();
        Puesto p{destino, QString()};
        if (QFileInfo(destino).exists() || QFileInfo(destino).isSymLink()) {
            p.apartado = junto(destino, "old");
            files::replace(destino, p.apartado);
        }
        puestos_.push_back(p);
        if (const auto& h = placeHook()) h(destino);
        nueva.place();
        puestos_.back().puesto = true;
    }

    // The new files stay; the old ones go.
    void confirma() {
        hecho_ = true;
        for (const Puesto& p : puestos_)
            if (!p.apartado.isEmpty()) QFile::remove(p.apartado);
    }

private:
    struct Puesto {
        QString destino;
        QString apartado;  // where the old file waits, "" when there was none
        bool puesto = false;
    };

    // Runs while an error unwinds: a step that fails here cannot be
    // reported, the others still run.
    void deshaz() noexcept {
        for (auto it = puestos_.rbegin(); it != puestos_.rend(); ++it) {
            if (it->puesto && it->apartado.isEmpty()) QFile::remove(it->destino);
            try {
                if (!it->apartado.isEmpty()) files::replace(it->apartado, it->destino);
            } catch (const std::exception&) {
            }
        }
        for (auto it = carpetas_.rbegin(); it != carpetas_.rend(); ++it) QDir().rmdir(*it);
    }

    QDir prog_;
    std::vector<Puesto> puestos_;
    std::vector<QString> carpetas_;
    bool hecho_ = false;
};

}  // namespace

void setPlaceHook(std::function<void(const QString&)> hook) { placeHook() = std::move(hook); }

QString Instalar(const QString& documentos, const QString& programa, const QString& clave) {
    if (documentos.isEmpty()) throw Error(QStringLiteral("No se encuentra la carpeta de documentos del usuario."));
    const QDir docs(documentos);
    const QDir prog(programa);
    const Plan plan = planifica(docs, prog, LeerLista(docs.filePath(kLista)));

    std::optional<digests::SignedList> firmada;
    if (!plan.copias.empty() || !plan.parche.isEmpty()) firmada.emplace(listaFirmada(docs, clave));
    if (!plan.parche.isEmpty()) firmada->checkFile(plan.parche, docs.filePath(plan.parche));

    {
        Cambios cambios(prog);
        std::vector<files::StagedCopy> nuevas;
        nuevas.reserve(plan.copias.size());
        for (const Copia& c : plan.copias) {
            if (!c.carpeta.isEmpty()) cambios.carpeta(c.carpeta);
            if (QFileInfo(c.destino).isDir() && !QFileInfo(c.destino).isSymLink())
                throw Error(QStringLiteral("No se puede poner un archivo en lugar de la carpeta %1")
                                .arg(QDir::toNativeSeparators(c.destino)));
            nuevas.emplace_back(c.origen, c.destino);
            // What goes in is the copy's own bytes, checked after they were written.
            firmada->check(c.nombre, nuevas.back().sha256());
            const QFileInfo viejo(c.destino);
            if (viejo.isFile()) nuevas.back().setPermissions(viejo.permissions());
        }
        for (files::StagedCopy& n : nuevas) cambios.coloca(n);
        cambios.confirma();
    }
    for (const Copia& c : plan.copias)
        if (QFile::exists(c.origen) && !QFile::remove(c.origen))
            throw Error(QStringLiteral("No se pudo borrar el archivo %1").arg(QDir::toNativeSeparators(c.origen)));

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
