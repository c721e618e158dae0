#include "shell/Compactacion.h"

#include "platform/db.h"
#include "platform/db_export.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <vector>

namespace compactacion {

namespace {

QString nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

void borra(const QString& ruta) {
    if (QFileInfo::exists(ruta) && !QFile::remove(ruta))
        throw db::Error(QStringLiteral("No se pudo borrar el archivo ") + nativa(ruta) + u'.');
}

// Removes a target and the journal the engine may have left beside it.
void borraTemporal(const QString& temporal) {
    borra(temporal);
    borra(temporal + QStringLiteral("-journal"));
}

}  // namespace

QStringList BasesAbiertas() {
    return {Module1::RutaEjercicio(), Module1::RutaBavar(), Module1::RutaBavis()};
}

QString CarpetaCopias(const QString& rutaDatos) {
    if (rutaDatos.isEmpty()) throw db::Error(QStringLiteral("No se conoce la carpeta de datos."));
    return QDir(rutaDatos).filePath(QStringLiteral("Copbas"));
}

QString Temporal(const QString& base) {
    const QFileInfo fi(base);
    return fi.dir().filePath(QStringLiteral("Co") + fi.fileName());
}

void Compactar(const QStringList& bases, const QString& copias, const QString& clave,
               const std::function<void()>& eventos) {
    if (!QDir().mkpath(copias)) throw db::Error(QStringLiteral("No se pudo crear la carpeta ") + nativa(copias) + u'.');
    for (const QString& b : bases) borraTemporal(Temporal(b));

    // One connection per database holds its write lock from its safety copy
    // to its replacement: nobody writes what is being copied, nor between
    // the copy and the rename. It writes nothing itself.
    std::vector<std::unique_ptr<db::Connection>> guardas;
    QStringList hechos;
    try {
        for (const QString& b : bases) {
            if (eventos && !guardas.empty()) eventos();
            auto g = std::make_unique<db::Connection>(b, clave);
            // The user was asked to keep everyone out: a writer ends the run
            // at once.
            g->exec(QStringLiteral("PRAGMA busy_timeout = 0"));
            g->exec(QStringLiteral("BEGIN IMMEDIATE"));
            guardas.push_back(std::move(g));

            files::copyOver(b, QDir(copias).filePath(QFileInfo(b).fileName()));
            const QString t = Temporal(b);
            hechos << t;
            db::Connection origen(b, clave);
            db::exportInto(origen, t, clave);
        }
        // Every target must open with the password before anything is
        // replaced.
        for (const QString& t : hechos) db::Connection(t, clave).close();
    } catch (...) {
        guardas.clear();
        for (const QString& t : hechos) {
            try {
                borraTemporal(t);
            } catch (...) {
            }
        }
        throw;
    }
    // A rename that fails leaves the databases before it compacted and the
    // rest as they were; their targets go.
    int i = 0;
    try {
        for (; i < bases.size(); ++i) files::replace(hechos[i], bases[i]);
    } catch (...) {
        guardas.clear();
        for (; i < hechos.size(); ++i) QFile::remove(hechos[i]);
        throw;
    }
    guardas.clear();
}

void mnuCompactar_Click(QWidget* ventana) {
    if (window::isBusy(ventana)) return;
    const int r = msgbox::MsgBox(
        QStringLiteral("Mediante este proceso se compacta la base de datos para que ocupe menos espacio y permitir "
                       "mayor rapidez. Debe hacerse con cierta periodicidad.  Antes de iniciar debe comprobar que "
                       "ningún usuario está accediendo a las bases de datos y que no se acceda mientras se está "
                       "realizando el proceso. Es buena práctica hacer copia de seguridad de los datos previamente. "
                       "Desea realizar el proceso?"),
        msgbox::vbYesNo | msgbox::vbQuestion | msgbox::vbDefaultButton2 | msgbox::vbMsgBoxHelpButton, 1340);
    if (r != msgbox::vbYes) return;
    if (ventana::ConReloj(ventana, [] {
            Compactar(BasesAbiertas(), CarpetaCopias(Module1::RutaDatos), Module1::ClaveBD(),
                      [] { QCoreApplication::processEvents(); });
        }))
        msgbox::MsgBox(QStringLiteral("Proceso terminado"), msgbox::vbInformation);
}

}  // namespace compactacion
