// Benchmark of opening a year file: a year of N journal lines (default
// 1 000 000) opened as every handler opens it (the file, its key, the schema
// check, a first read), first once in a fresh process, which derives the
// key, then R times more (default 100), which take the key kept from the
// first. Prints the first opening and the mean, least and most of the rest.
//
//   bench_reabrir [--dir FOLDER] [--reusar] [N [R]]
//
// --reusar keeps the year file of an earlier run in the folder.

#include "Medida.h"
#include "platform/db.h"
#include "platform/db_keys.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int kAnio = 2024;

// The year with its chart and n journal lines, put in by one statement.
void Hacer(const QString& ruta, const QString& clave, qint64 n) {
    bench::AnioDePruebas(ruta, clave, kAnio);
    db::Connection c(ruta, clave);
    db::Transaction t(c);
    c.execute(QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
                  "INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, Documento) "
                  "SELECT i / 4 + 1, i % 4 + 1, date(?2, '+' || (i * 366 / ?1) || ' days'), "
                  "'4430' || (10500 + abs(random()) % 270), 'Concepto ' || (i % 8), "
                  "CASE WHEN i % 2 = 0 THEN 1 + (abs(random()) % 300000) / 100.0 ELSE 0 END, "
                  "CASE WHEN i % 2 = 1 THEN 1 + (abs(random()) % 300000) / 100.0 ELSE 0 END, 'D' || (i / 4 + 1) FROM n"),
              {n, QDate(kAnio, 1, 1).toString(Qt::ISODate)});
    t.commit();
}

// The child: the openings, in a process that has derived no key yet.
int Medir(const QString& ruta, const QString& clave, int veces) {
    auto abrir = [&] {
        db::Connection c(ruta, clave);
        dbfiles::ensureSchema(c, dbfiles::Kind::Year);
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Empresa"));
    };
    const double primera = bench::Segundos(abrir);
    std::vector<double> t;
    for (int i = 0; i < veces; ++i) t.push_back(bench::Segundos(abrir));
    double suma = 0;
    for (const double x : t) suma += x;
    std::printf("%.2f\t%.3f\t%.3f\t%.3f\t%d\n", primera * 1000, suma / veces * 1000, *std::min_element(t.begin(), t.end()) * 1000,
                *std::max_element(t.begin(), t.end()) * 1000, db::keyDerivations());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTemporaryDir tmp;
    const bool medir = args.removeAll(QStringLiteral("--medir")) > 0;
    const bench::Opciones o = bench::LeeOpciones(args, tmp.path(), 1000000);
    const qsizetype i = args.indexOf(QStringLiteral("--dir"));
    if (i >= 0) args.remove(i, 2);
    args.removeAll(QStringLiteral("--reusar"));
    const int veces = args.size() > 1 ? std::max(1, args[1].toInt()) : 100;
    const QString ruta = QDir(o.carpeta).filePath(QStringLiteral("Norval%1-%2.mdb").arg(kAnio).arg(o.n));
    const QString clave = Module1::ClaveBD();
    try {
        if (medir) return Medir(ruta, clave, veces);
        if (!o.reusar || !QFile::exists(ruta)) Hacer(ruta, clave, o.n);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 1;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--medir"), QStringLiteral("--dir"), o.carpeta, QString::number(o.n), QString::number(veces)});
    p.waitForFinished(-1);
    const QStringList c = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\t');
    if (p.exitCode() != 0 || c.size() < 5) {
        std::printf("failed\n");
        return 1;
    }
    std::printf("Year file of %lld journal lines (%.0f MB), opened as a handler opens it: file, key, schema check, a read.\n",
                o.n, double(QFileInfo(ruta).size()) / 1048576.0);
    std::printf("first opening %s ms; then %d reopenings: mean %s ms, least %s ms, most %s ms; keys derived %s\n",
                qPrintable(c[0]), veces, qPrintable(c[1]), qPrintable(c[2]), qPrintable(c[3]), qPrintable(c[4]));
    return 0;
}
