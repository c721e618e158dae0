// Benchmark of the database compaction on the books benchmark's year: the
// year file of N journal lines (made by bench_books in the same folder when
// it is not there yet) put into a company folder with a company and an
// installation database, then compacted as the menu command does, in a
// child process of its own so that its peak memory is the compaction's.
//
//   bench_compactar [--dir FOLDER] [N]      default N: 1000000
//
// Prints the time, the peak memory, the file sizes before and after and
// whether every journal line and the page layout came through.

#include "platform/db.h"
#include "shell/Compactacion.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

const int kAnio = 2024;

double PicoMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

double MB(const QString& ruta) { return double(QFileInfo(ruta).size()) / 1048576.0; }

// Lines of the journal and their total, to see that every row came through.
QString Huella(const QString& ruta, const QString& clave) {
    db::Connection c(ruta, clave);
    return c.scalar(QStringLiteral("SELECT COUNT(*) || ' lines, ' || printf('%.2f', TOTAL(Debe)) FROM Diario")).toString();
}

int PaginaCifrada(const QString& ruta, const QString& clave) {
    db::Connection c(ruta, clave);
    return c.scalar(QStringLiteral("PRAGMA cipher_page_size")).toInt();
}

// The child: compacts the three files of the prepared folders.
int Compactar(const QString& carpeta) {
    const QString datos = QDir(carpeta).filePath(QStringLiteral("datos"));
    const QString empresa = QDir(datos).filePath(QStringLiteral("Emp001"));
    const QStringList bases = {QDir(empresa).filePath(QStringLiteral("Norval%1.mdb").arg(kAnio)),
                               QDir(empresa).filePath(QStringLiteral("Bavar.mdb")),
                               QDir(carpeta).filePath(QStringLiteral("programa/Bavis.mdb"))};
    QElapsedTimer t;
    t.start();
    try {
        compactacion::Compactar(bases, compactacion::CarpetaCopias(datos), Module1::ClaveBD());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 1;
    }
    std::printf("%.2f\t%.0f\n", double(t.nsecsElapsed()) / 1e9, PicoMB());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString carpeta;
    QTemporaryDir tmp;
    if (const qsizetype i = args.indexOf(QStringLiteral("--dir")); i >= 0 && i + 1 < args.size()) {
        carpeta = args[i + 1];
        args.remove(i, 2);
    } else {
        carpeta = tmp.path();
    }
    QDir().mkpath(carpeta);
    if (args.size() == 1 && args[0] == u"--hijo") return Compactar(carpeta);
    const QString n = args.isEmpty() ? QStringLiteral("1000000") : args[0];
    const QString clave = Module1::ClaveBD();

    // The books benchmark's year, made once.
    const QString libro = QDir(carpeta).filePath(QStringLiteral("Norval%1-%2.mdb").arg(kAnio).arg(n));
    if (!QFile::exists(libro)) {
        std::printf("Making the %s-line year with bench_books...\n", qPrintable(n));
        std::fflush(stdout);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_books")),
                {QStringLiteral("--dir"), carpeta, QStringLiteral("--uno"), n});
        p.waitForFinished(-1);
        if (p.exitCode() != 0 || !QFile::exists(libro)) {
            std::fprintf(stderr, "bench_books failed\n");
            return 1;
        }
    }

    // A program folder and a data root holding that year as company Emp001's.
    const QString programa = QDir(carpeta).filePath(QStringLiteral("programa"));
    const QString datos = QDir(carpeta).filePath(QStringLiteral("datos"));
    QDir(programa).removeRecursively();
    QDir(datos).removeRecursively();
    const QString empresa = QDir(datos).filePath(QStringLiteral("Emp001"));
    QDir().mkpath(programa);
    QDir().mkpath(empresa);
    const QString anio = QDir(empresa).filePath(QStringLiteral("Norval%1.mdb").arg(kAnio));
    const QString bavar = QDir(empresa).filePath(QStringLiteral("Bavar.mdb"));
    const QString bavis = QDir(programa).filePath(QStringLiteral("Bavis.mdb"));
    if (!QFile::copy(libro, anio)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(libro));
        return 1;
    }
    dbfiles::create(bavar, dbfiles::Kind::Company, clave);
    dbfiles::create(bavis, dbfiles::Kind::Installation, clave);
    {
        db::Connection c(bavis, clave);
        dbfiles::loadInstallationDefaults(c);
    }
    const QString antes = Huella(anio, clave);
    const double mbAntes = MB(anio);
    const int paginaAntes = PaginaCifrada(anio, clave);

    QProcess hijo;
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--dir"), carpeta, QStringLiteral("--hijo")});
    hijo.waitForFinished(-1);
    const QStringList r = QString::fromUtf8(hijo.readAllStandardOutput()).trimmed().split(u'\t');
    if (hijo.exitCode() != 0 || r.size() < 2) {
        std::fprintf(stderr, "compaction failed\n");
        return 1;
    }
    const QString despues = Huella(anio, clave);
    std::printf("Compaction of the year (%s), Bavar.mdb and Bavis.mdb with their safety copies:\n", qPrintable(antes));
    std::printf("  time %s s, peak %s MB (whole child process)\n", qPrintable(r[0]), qPrintable(r[1]));
    std::printf("  year file %.1f MB (%d-byte cipher pages) -> %.1f MB (%d-byte pages)\n", mbAntes, paginaAntes, MB(anio),
                PaginaCifrada(anio, clave));
    std::printf("  journal after: %s (%s)\n", qPrintable(despues), despues == antes ? "every line kept" : "DIFFERENT");
    std::printf("  no target left: %s\n",
                QFileInfo::exists(compactacion::Temporal(anio)) || QFileInfo::exists(compactacion::Temporal(bavar)) ||
                        QFileInfo::exists(compactacion::Temporal(bavis))
                    ? "no"
                    : "yes");
    return despues == antes ? 0 : 1;
}
