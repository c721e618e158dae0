#include "companies/Copias.h"

#include "companies/Listas.h"
#include "platform/db.h"
#include "platform/files.h"
#include "platform/opjournal.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

// Whether the path is a symbolic link (its last name, not the folders
// above it).
bool esEnlace(const QString& ruta) { return QFileInfo(sinSeparador(ruta)).isSymLink(); }

QString avisoEnlace(const QString& ruta) {
    return QStringLiteral("La carpeta ") + nativa(sinSeparador(ruta)) +
           QStringLiteral(" es un enlace: la copia de seguridad no sigue enlaces.");
}

// The files a backup writes into a company folder, and so the only ones the
// next every-company backup may remove there: ordinary files, no links.
bool escritoPorCopia(const QFileInfo& fi) { return fi.isFile() && !fi.isSymLink() && !fi.isHidden(); }

// ----------------------------------------------------- what a restore takes

// Larger files are refused, so that a folder from outside cannot fill the disk.
constexpr qint64 kMaximoArchivo = qint64(4) << 30;

enum class Clase { Ninguna, Instalacion, Empresa, Ejercicio };

// The kind of database a restored file must be, by its name.
Clase ClaseDe(const QString& nombre) {
    if (nombre == kBavis) return Clase::Instalacion;
    if (nombre == QLatin1String("Bavar.mdb")) return Clase::Empresa;
    static const QRegularExpression ejercicio(QStringLiteral("^Norval[0-9]{4}\\.mdb$"));
    return ejercicio.match(nombre).hasMatch() ? Clase::Ejercicio : Clase::Ninguna;
}

[[noreturn]] void rechaza(const QString& archivo, const QString& motivo) {
    throw db::Error(QStringLiteral("No se ha restaurado nada: el archivo ") + nativa(archivo) + u' ' + motivo + u'.');
}

// A file the restore may take: a regular file, not a link, within the limit.
void compruebaArchivo(const QFileInfo& fi) {
    if (fi.isSymLink()) rechaza(fi.filePath(), QStringLiteral("es un enlace; solo se restauran archivos normales"));
    if (!fi.isFile()) rechaza(fi.filePath(), QStringLiteral("no es un archivo normal"));
    if (fi.size() > kMaximoArchivo)
        rechaza(fi.filePath(), QStringLiteral("ocupa más de %1 MB").arg(kMaximoArchivo >> 20));
}

// The staged copy of a database opens with the key, is whole and is of the
// kind its name says.
void compruebaBase(const QString& copia, const QString& archivo, Clase clase) {
    struct Tipo {
        const char* tabla;
        const char* nombre;
    };
    const Tipo tipo = clase == Clase::Instalacion ? Tipo{"Usuarios", "de instalación"}
                      : clase == Clase::Empresa   ? Tipo{"AsPredi", "de empresa"}
                                                  : Tipo{"Diario", "de ejercicio"};
    // The engine's words name the file of the backup, not its staged copy.
    const auto del = [&](const std::exception& e) {
        return QString::fromUtf8(e.what())
            .replace(nativa(copia), nativa(archivo))
            .replace(QFileInfo(copia).fileName(), QFileInfo(archivo).fileName());
    };
    QString motivo;
    db::Connection c;
    try {
        c.open(copia, Module1::ClaveBD());
    } catch (const std::exception& e) {
        rechaza(archivo, QStringLiteral("no se abre como base de datos (%1)").arg(del(e)));
    }
    try {
        const QString estado = c.scalar(QStringLiteral("PRAGMA quick_check")).toString();
        if (estado != QLatin1String("ok"))
            motivo = QStringLiteral("está dañado (%1)").arg(estado);
        else if (!c.tableExists(QString::fromLatin1(tipo.tabla)))
            motivo = QStringLiteral("no es una base de datos ") + QString::fromUtf8(tipo.nombre);
    } catch (const std::exception& e) {
        motivo = QStringLiteral("está dañado (%1)").arg(del(e));
    }
    if (!motivo.isEmpty()) rechaza(archivo, motivo);
}

}  // namespace

// ------------------------------------------------------------------ backup

QString RechazoCopia(const QString& f, const QString& rutaDatos, const QString& programa, const QString& empresa) {
    if (f.isEmpty()) return QStringLiteral("Tiene que introducir la carpeta donde se va a relizar la copia de seguridad");
    if (files::sameFile(f, rutaDatos) || files::sameFile(f, programa)) return avisoPrograma();
    if (!QFileInfo(f).isDir()) return QStringLiteral("No existe esa carpeta");
    if (destinoEsOrigen(f, rutaDatos, programa, empresa)) return avisoPrograma();
    // Never through a link: what the backup removes or replaces stays inside f.
    if (esEnlace(f)) return avisoEnlace(f);
    for (const QString& n : empresasACopiar(rutaDatos, empresa))
        if (esEnlace(QDir(f).filePath(n))) return avisoEnlace(QDir(f).filePath(n));
    return {};
}

bool CopiaSeguridad(const QString& f, const QString& rutaDatos, const QString& programa, const QString& empresa) {
    // Checked again here, before anything is written: no target is a source.
    if (const QString r = RechazoCopia(f, rutaDatos, programa, empresa); !r.isEmpty()) throw db::Error(r);
    const QStringList empresas = empresasACopiar(rutaDatos, empresa);

    // One set: a kill leaves the backup folder as it was or as it is once
    // the backup has ended (the next start finishes or undoes it).
    opjournal::FileSwap cambio(programa, QStringLiteral("la copia de seguridad en la carpeta ") + nativa(f));
    const QString bavis = QDir(programa).filePath(kBavis);
    if (QFileInfo(bavis).isFile()) cambio.stage(bavis, QDir(f).filePath(kBavis));
    for (const QString& n : empresas) {
        const QString destino = QDir(f).filePath(n);
        if (!QFileInfo(destino).isDir()) cambio.makeFolder(destino);
        QStringList nuevos;
        for (const QFileInfo& fi : ordinarios(QDir(rutaDatos).filePath(n))) {
            cambio.stage(fi.filePath(), QDir(destino).filePath(fi.fileName()));
            nuevos << fi.fileName();
        }
        if (!empresa.isEmpty()) continue;
        // The old backup of this company goes with the new one.
        for (const QFileInfo& fi : QDir(destino).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            if (escritoPorCopia(fi) && !nuevos.contains(fi.fileName())) cambio.remove(fi.filePath());
    }
    cambio.commit();
    return !empresas.isEmpty();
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
    if (esEnlace(b))
        return QStringLiteral("La carpeta ") + nativa(sinSeparador(b)) +
               QStringLiteral(" es un enlace: solo se restauran carpetas y archivos normales.");
    return {};
}

bool Restaurar(const QString& b, const QString& rutaDatos, const QString& programa) {
    if (const QString r = RechazoRestauracion(b, rutaDatos); !r.isEmpty()) throw db::Error(r);
    const QString n = UltimoNombre(b);

    // What the backup brings, every file checked before anything is written.
    struct Archivo {
        QFileInfo origen;
        QString destino;
        Clase clase;
    };
    std::vector<Archivo> archivos;
    const QFileInfo bavisOrigen(QFileInfo(sinSeparador(b)).absoluteDir().filePath(kBavis));
    const QString bavis = QDir(programa).filePath(kBavis);
    if (bavisOrigen.isSymLink()) compruebaArchivo(bavisOrigen);
    if (bavisOrigen.isFile() && !files::sameFile(bavisOrigen.filePath(), bavis)) {
        compruebaArchivo(bavisOrigen);
        archivos.push_back({bavisOrigen, bavis, Clase::Instalacion});
    }
    QString destino = CarpetaDestino(rutaDatos, n);
    // Named as every company folder is named, whatever the backup's case.
    const bool nueva = destino.isEmpty();
    if (nueva) destino = QDir(rutaDatos).filePath(QStringLiteral("Emp") + n.mid(3));
    int deEmpresa = 0;
    for (const QFileInfo& fi : QDir(b).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (fi.isDir() && !fi.isSymLink()) continue;  // sub-folders stay out
        if (!fi.isSymLink() && !fi.isFile()) continue;  // system files too
        compruebaArchivo(fi);
        archivos.push_back({fi, QDir(destino).filePath(fi.fileName()), ClaseDe(fi.fileName())});
        ++deEmpresa;
    }

    // Staged beside their targets, checked there, then swapped as one set; a
    // kill is finished or undone by the next start.
    opjournal::FileSwap cambio(programa, QStringLiteral("la restauración de la empresa ") + n);
    if (nueva) cambio.makeFolder(destino);
    std::vector<QString> copias;
    for (const Archivo& a : archivos) copias.push_back(cambio.stage(a.origen.filePath(), a.destino).path);
    for (size_t i = 0; i < archivos.size(); ++i)
        if (archivos[i].clase != Clase::Ninguna) compruebaBase(copias[i], archivos[i].origen.filePath(), archivos[i].clase);
    cambio.commit();
    return deEmpresa > 0;
}

}  // namespace companies
