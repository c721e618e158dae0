#include "companies/Copias.h"

#include "companies/Listas.h"
#include "platform/db.h"
#include "platform/files.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace companies {

namespace {

const QString kBavis = QStringLiteral("Bavis.mdb");

QString nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

// The path without the separators it ends with (the root stays "/").
QString sinSeparador(const QString& ruta) {
    QString r = ruta;
    while (r.size() > 1 && r.endsWith(u'/')) r.chop(1);
    return r;
}

QString avisoPrograma() { return QStringLiteral("Tiene que hacer la copia en una carpeta distinta de la del programa."); }

// The ordinary files directly inside a folder: no sub-folders, no hidden
// or system files.
QFileInfoList ordinarios(const QString& carpeta) {
    return QDir(carpeta).entryInfoList(QDir::Files, QDir::Name);
}

// The company folders that a backup copies, as they stand in the data root.
QStringList empresasACopiar(const QString& rutaDatos, const QString& empresa) {
    if (!empresa.isEmpty()) {
        if (!Module1::CarpetaEmpresaValida(empresa))
            throw db::Error(QStringLiteral("La carpeta de empresa '%1' no es válida.").arg(empresa));
        // As the folder stands on disk, whatever its case.
        const QString carpeta = BuscaCarpeta(rutaDatos, empresa);
        if (carpeta.isEmpty())
            throw db::Error(QStringLiteral("No se encuentra la carpeta ") + nativa(QDir(rutaDatos).filePath(empresa)) + u'.');
        return {carpeta};
    }
    return CarpetasEmpresas(rutaDatos).mid(0, 1000);
}

// Whether folder t, or a file in it, is a source: the data root, the program
// folder or a company folder, or one of the files of the folder copied into it.
bool esOrigen(const QString& t, const QString& origen, const QString& rutaDatos, const QString& programa) {
    if (!QFileInfo::exists(t)) return false;
    if (files::sameFile(t, rutaDatos) || files::sameFile(t, programa)) return true;
    for (const QString& n : CarpetasEmpresas(rutaDatos))
        if (files::sameFile(t, QDir(rutaDatos).filePath(n))) return true;
    for (const QFileInfo& fi : ordinarios(origen))
        if (files::sameFile(QDir(t).filePath(fi.fileName()), fi.filePath())) return true;
    return false;
}

// True when one of the backup's targets is one of its sources.
bool destinoEsOrigen(const QString& f, const QString& rutaDatos, const QString& programa, const QString& empresa) {
    const QString bavis = QDir(programa).filePath(kBavis);
    if (files::sameFile(QDir(f).filePath(kBavis), bavis)) return true;
    for (const QString& n : empresasACopiar(rutaDatos, empresa))
        if (esOrigen(QDir(f).filePath(n), QDir(rutaDatos).filePath(n), rutaDatos, programa)) return true;
    return false;
}

// The folder n inside f, made when missing.
QString carpetaEn(const QString& f, const QString& n) {
    const QString t = QDir(f).filePath(n);
    if (!QFileInfo(t).isDir() && !QDir(f).mkdir(n))
        throw db::Error(QStringLiteral("No se pudo crear la carpeta ") + nativa(t) + u'.');
    return t;
}

// Every ordinary file of origen written into destino, then each put in place.
QStringList copiaCarpeta(const QString& origen, const QString& destino) {
    std::vector<files::StagedCopy> copias;
    QStringList nombres;
    for (const QFileInfo& fi : ordinarios(origen)) {
        copias.emplace_back(fi.filePath(), QDir(destino).filePath(fi.fileName()));
        nombres << fi.fileName();
    }
    for (files::StagedCopy& c : copias) c.place();
    return nombres;
}

}  // namespace

// ------------------------------------------------------------------ backup

QString RechazoCopia(const QString& f, const QString& rutaDatos, const QString& programa, const QString& empresa) {
    if (f.isEmpty()) return QStringLiteral("Tiene que introducir la carpeta donde se va a relizar la copia de seguridad");
    if (files::sameFile(f, rutaDatos) || files::sameFile(f, programa)) return avisoPrograma();
    if (!QFileInfo(f).isDir()) return QStringLiteral("No existe esa carpeta");
    if (destinoEsOrigen(f, rutaDatos, programa, empresa)) return avisoPrograma();
    return {};
}

bool CopiaSeguridad(const QString& f, const QString& rutaDatos, const QString& programa, const QString& empresa) {
    // Checked again here, before anything is written: no target is a source.
    if (const QString r = RechazoCopia(f, rutaDatos, programa, empresa); !r.isEmpty()) throw db::Error(r);
    const QStringList empresas = empresasACopiar(rutaDatos, empresa);

    const QString bavis = QDir(programa).filePath(kBavis);
    if (QFileInfo(bavis).isFile()) files::copyOver(bavis, QDir(f).filePath(kBavis));
    if (empresas.isEmpty()) return false;

    for (const QString& n : empresas) {
        const QString destino = carpetaEn(f, n);
        const QStringList nuevos = copiaCarpeta(QDir(rutaDatos).filePath(n), destino);
        if (!empresa.isEmpty()) continue;
        // The old backup of this company goes only now that the new one is
        // whole.
        for (const QFileInfo& fi :
             QDir(destino).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            if (nuevos.contains(fi.fileName())) continue;
            if (!QFile::remove(fi.filePath()))
                throw db::Error(QStringLiteral("No se pudo borrar el archivo ") + nativa(fi.filePath()) + u'.');
        }
    }
    return true;
}

// ----------------------------------------------------------------- restore

bool NombreCarpetaDatos(const QString& nombre) {
    return nombre.size() == 6 && nombre.left(3).toUpper() == QLatin1String("EMP");
}

QString AvisoCarpetaNoValida() {
    return QStringLiteral("No ha seleccionado una carpeta de datos válidas. Las carpeta de datos de Norvalta tienen de "
                          "nombre Emp001, Emp002, etc.");
}

QString UltimoNombre(const QString& ruta) { return QFileInfo(sinSeparador(ruta)).fileName(); }

QString NombreEnCopia(const QString& b) {
    QFile f(QDir(b).filePath(QStringLiteral("Selan.dat")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray primera = f.read(fichas::FichaEjercicio::kLargo);
    if (primera.size() < fichas::FichaEjercicio::kLargo) return {};
    return fichas::LeeFichaEjercicio(primera).Nombre.trimmed();
}

QString CarpetaDestino(const QString& rutaDatos, const QString& n) {
    const QString c = BuscaCarpeta(rutaDatos, n);
    return c.isEmpty() ? QString() : QDir(rutaDatos).filePath(c);
}

QString RechazoRestauracion(const QString& b, const QString& rutaDatos) {
    if (b.trimmed().isEmpty()) return QStringLiteral("Tiene que introducir la carpeta de la empresa que se quiere restaurar.");
    const QString n = UltimoNombre(b);
    if (!NombreCarpetaDatos(n) || !Module1::CarpetaEmpresaValida(n))
        return AvisoCarpetaNoValida();
    if (!QFileInfo(b).isDir()) return QStringLiteral("No existe esa carpeta");
    if (files::sameFile(b, CarpetaDestino(rutaDatos, n)))
        return QStringLiteral("La carpeta seleccionada es la carpeta de datos de la propia empresa ") + n + u'.';
    return {};
}

bool Restaurar(const QString& b, const QString& rutaDatos, const QString& programa) {
    if (const QString r = RechazoRestauracion(b, rutaDatos); !r.isEmpty()) throw db::Error(r);
    const QString n = UltimoNombre(b);
    QString destino = CarpetaDestino(rutaDatos, n);
    bool creada = false;
    if (destino.isEmpty()) {
        // Named as every company folder is named, whatever the backup's case.
        const QString nombre = QStringLiteral("Emp") + n.mid(3);
        destino = QDir(rutaDatos).filePath(nombre);
        if (!QDir(rutaDatos).mkdir(nombre))
            throw db::Error(QStringLiteral("No se pudo crear la carpeta ") + nativa(destino) + u'.');
        creada = true;
    }
    try {
        std::vector<files::StagedCopy> copias;
        const QString bavisOrigen = QFileInfo(sinSeparador(b)).absoluteDir().filePath(kBavis);
        const QString bavis = QDir(programa).filePath(kBavis);
        if (QFileInfo(bavisOrigen).isFile() && !files::sameFile(bavisOrigen, bavis))
            copias.emplace_back(bavisOrigen, bavis);
        const QFileInfoList archivos = ordinarios(b);
        for (const QFileInfo& fi : archivos) copias.emplace_back(fi.filePath(), QDir(destino).filePath(fi.fileName()));
        for (files::StagedCopy& c : copias) c.place();
        return !archivos.isEmpty();
    } catch (...) {
        if (creada) QDir(rutaDatos).rmdir(QFileInfo(destino).fileName());
        throw;
    }
}

}  // namespace companies
