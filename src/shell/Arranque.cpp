/*
 * Settles what start-up needs before a window opens: the lock of the program folder, repairs after
 * a cut-short operation, the path of the data root and the installation database. The lock sits in
 * a static, so it outlives PrimeraCopia and is held until SueltaCopia or the end of the process.
 * RecuperaOperaciones finds the company folders through LeerNLoc. AseguraBavis puts the database
 * file in place, while QueLogin works on a connection its caller has opened.
 */
#include "shell/Arranque.h"

#include "platform/cp1252.h"
#include "platform/lockfile.h"
#include "platform/msgbox.h"
#include "platform/opjournal.h"
#include "platform/paths.h"
#include "platform/records.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <memory>

namespace arranque {

namespace {
std::unique_ptr<lockfile::HolderLock>& cerrojo() {
    static std::unique_ptr<lockfile::HolderLock> l;
    return l;
}
}  // namespace

bool PrimeraCopia(QString* porque) {
    if (porque) porque->clear();
    auto& l = cerrojo();
    if (l && l->isLocked()) return true;
    // Held by a running copy only: a lock file left by a kill, empty or
    // naming a process gone, is taken over.
    const QString carpeta = paths::programFolder();
    l = std::make_unique<lockfile::HolderLock>(QDir(carpeta).filePath(QStringLiteral("NorvalPro.lock")));
    if (l->tryLock(0)) return true;
    // A false result with porque empty means that another copy holds the lock; a text means that
    // the lock file itself failed.
    if (porque && l->failed())
        *porque = QStringLiteral("No se puede comprobar si ya está cargado el programa: %1.")
                      .arg(lockfile::SinArchivo(carpeta, l->error()));
    l.reset();
    return false;
}

void SueltaCopia() { cerrojo().reset(); }

void RecuperaOperaciones() {
    const opjournal::Outcome r =
        opjournal::Recover({paths::programFolder(), QCoreApplication::applicationDirPath()});
    for (const QString& t : r.done) msgbox::MsgBox(t, msgbox::vbInformation);
    for (const QString& t : r.failed) msgbox::MsgBox(t, msgbox::vbExclamation);
    // A list whose writing a kill cut short left its hidden temporary: the
    // company list here, the year lists in the company folders.
    records::removeLeftovers(paths::programFolder());
    const QString raiz = LeerNLoc();
    // QDir takes an empty path as the current directory, whose folders would then be scanned.
    if (raiz.isEmpty()) return;
    const QDir datos(raiz);
    for (const QString& c : datos.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (Module1::CarpetaEmpresaValida(c)) records::removeLeftovers(datos.filePath(c));
}

QString RutaNLoc() { return QDir(paths::programFolder()).filePath(QStringLiteral("NLoc.dat")); }

QString LeerNLoc() {
    QFile f(RutaNLoc());
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QByteArray bytes = f.readAll();
    // Written in UTF-8; a file of an earlier installation is in Windows-1252.
    auto utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // UTF-8 has to be tried first, because Windows-1252 gives a meaning to nearly any byte. "Año"
    // stored as 41 F1 6F is invalid UTF-8, since F1 needs a continuation byte after it, and so is
    // read as Windows-1252.
    if (utf8.hasError()) text = cp1252::decode(bytes);
    return text.trimmed();
}

void EscribirNLoc(const QString& ruta) {
    QSaveFile f(RutaNLoc());
    // QSaveFile writes to a temporary file and replaces the old one in commit; a failure before
    // that leaves the old path in place.
    if (!f.open(QIODevice::WriteOnly) || f.write(ruta.toUtf8()) < 0 || !f.commit())
        throw db::Error(QStringLiteral("No se puede escribir el archivo ") + QDir::toNativeSeparators(RutaNLoc()) +
                        QStringLiteral(": ") + f.errorString());
}

void AseguraBavis() {
    const QString ruta = Module1::RutaBavis();
    if (QFileInfo::exists(ruta)) return;
    const QString nueva = ruta + QStringLiteral(".nuevo");
    // An earlier start that was killed may have left this file half made.
    QFile::remove(nueva);
    dbfiles::create(nueva, dbfiles::Kind::Installation, Module1::ClaveBD());
    try {
        {
            // The inner block closes the connection before the rename, as Windows does not rename
            // a file held open by SQLite.
            db::Connection c(nueva, Module1::ClaveBD());
            dbfiles::loadInstallationDefaults(c);
        }
        // Whole or not at all: another start never finds half a file.
        if (!QFile::rename(nueva, ruta))
            throw db::Error(QStringLiteral("No se puede crear el archivo ") + QDir::toNativeSeparators(ruta) +
                            QStringLiteral("."));
    } catch (...) {
        QFile::remove(nueva);
        throw;
    }
}

Login QueLogin(db::Connection& bavis) {
    // Any other user decides the answer at once; the administrator's row is then not read, even if
    // it is missing.
    if (bavis.scalar(QStringLiteral("SELECT 1 FROM \"Usuarios\" WHERE \"Usuario\" <> 'Administrador' LIMIT 1")).isValid())
        return Login::Vacio;
    auto q = bavis.prepare(QStringLiteral("SELECT \"Contraseña\" FROM \"Usuarios\" WHERE \"Usuario\" = 'Administrador'"));
    if (!q.step()) throw db::Error(QStringLiteral("Falta el usuario 'Administrador' en la tabla Usuarios."));
    return q.text(0).isEmpty() ? Login::Ninguno : Login::Administrador;
}

}  // namespace arranque
