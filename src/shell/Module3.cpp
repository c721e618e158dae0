/*
 * Walks a folder tree depth first and adds each hit to lists the caller owns, going down only
 * where a folder holds no match.
 */
#include "shell/Module3.h"

#include <QDir>
#include <QFileInfo>

namespace Module3 {

void BuscarArchivo(const QString& Ruta, const QString& Archivo, ArchivosEncontrados& Resultado) {
    QDir dir(Ruta);
    if (Ruta.isEmpty() || !dir.exists()) return;
    const QDir::Filters todo = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QFileInfoList hits = dir.entryInfoList({Archivo}, todo, QDir::Name);
    if (!hits.isEmpty()) {
        const QFileInfo& f = hits.first();
        Resultado.Num += 1;
        Resultado.Carpetas.push_back(Ruta);
        Resultado.Datos.push_back({f.isDir(), f.fileName()});
        return;
    }
    const QFileInfoList subs = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& s : subs) {
        if (s.isSymLink()) continue;
        // The slash keeps each path ready for the next level, as names are simply joined on: /opt/
        // and jre give /opt/jre/.
        BuscarArchivo(Ruta + s.fileName() + QLatin1Char('/'), Archivo, Resultado);
    }
}

}  // namespace Module3
