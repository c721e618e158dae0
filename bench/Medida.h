#pragma once
// What every benchmark measures: wall time of a piece of work and the peak
// resident memory of the process so far.

#include "platform/db.h"
#include "platform/settings.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QStringList>
#include <functional>
#include <sys/resource.h>

namespace bench {

inline double PicoMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

inline double Segundos(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

// The usual command line of a benchmark: [--dir FOLDER] [--reusar] [N];
// the folder is made when missing.
struct Opciones {
    QString carpeta;
    bool reusar = false;
    qint64 n = 0;
};
inline Opciones LeeOpciones(QStringList args, const QString& carpetaTemporal, qint64 nDefecto) {
    Opciones o{carpetaTemporal, false, nDefecto};
    if (const qsizetype i = args.indexOf(QStringLiteral("--dir")); i >= 0 && i + 1 < args.size()) {
        o.carpeta = args[i + 1];
        args.remove(i, 2);
    }
    QDir().mkpath(o.carpeta);
    o.reusar = args.removeAll(QStringLiteral("--reusar")) > 0;
    if (!args.isEmpty()) o.n = args[0].toLongLong();
    return o;
}

// Company Emp001 and its year 2024 (from 1 January) under that folder, with
// the settings kept beside them.
inline void EmpresaDePruebas(const QString& carpeta) {
    settings::setStoreFolder(QDir(carpeta).filePath(QStringLiteral("ajustes")));
    QDir().mkpath(QDir(carpeta).filePath(QStringLiteral("Emp001")));
    Module1::RutaDatos = carpeta;
    Module1::CarpetaEmpresa = QStringLiteral("Emp001");
    Module1::EjercicioActual = 2024;
    Module1::InicioEjercicio = QDate(2024, 1, 1);
    Module1::FinEjercicio = QDate(2024, 12, 31);
}

// A new year file at that path with the generic chart and its company row
// (the year from 1 January), in place of any file there.
inline void AnioDePruebas(const QString& ruta, const QString& clave, int anio) {
    QFile::remove(ruta);
    dbfiles::create(ruta, dbfiles::Kind::Year, clave);
    db::Connection c(ruta, clave);
    dbfiles::loadGenericChart(c, anio);
    c.execute(QStringLiteral("INSERT INTO Empresa (Nombre, FechaIni) VALUES ('Banco de pruebas', ?)"),
              {QDate(anio, 1, 1).toString(Qt::ISODate)});
}

}  // namespace bench
