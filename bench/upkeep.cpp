// Benchmark of the journal's upkeep on the books benchmark's large year:
// the complete data check (unbalanced entries, the balances rebuilt, both
// VAT checks), the whole-journal renumbering in its worst case (every
// number changes), and the colours of the due-date buttons over 100 000 due
// dates, with the peak memory of each.
//
//   bench_upkeep [--dir FOLDER] [N]        default N: 1000000
//
// The year is FOLDER/Norval2024-<N>.mdb as bench_books makes it (run
// "bench_books --dir FOLDER N" first, or this program runs it). Each case
// works on a copy of it, in a child process of its own.

#include "Medida.h"
#include "journal/Reorganizar.h"
#include "platform/db.h"
#include "shell/ColorVenc.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

using bench::PicoMB;
using bench::Segundos;

// The year file opened as the windows open it.
db::Connection Abrir(const QString& ruta) {
    // The schema pass runs on every opening, so each case that opens the year through here pays
    // for it inside its own timing.
    db::Connection c(ruta, Module1::ClaveBD());
    dbfiles::ensureSchema(c, dbfiles::Kind::Year);
    return c;
}

// The outer timer holds the inner ones, so the total also covers what falls between them: the
// query for the highest entry number and the closing of the connection. The parts therefore add up
// to a little less than the total.
int Comprobar(const QString& ruta) {
    double abrir = 0, descuadres = 0, saldos = 0, huerfanos = 0, sinRegistro = 0;
    size_t nDescuadres = 0, nSin = 0;
    int borrados = 0;
    const double total = Segundos([&] {
        db::Connection c;
        // The connection is declared outside this inner timer because the four steps below share
        // it; only its opening is measured here.
        abrir = Segundos([&] { c = Abrir(ruta); });
        const int ultimo = int(c.scalar(QStringLiteral("SELECT MAX(NAs) FROM Diario")).toLongLong());
        descuadres = Segundos([&] { nDescuadres = journal::AsientosDescuadrados(c, ultimo, [](double) {}).size(); });
        saldos = Segundos([&] { journal::RehacerMayor(c, [](double) {}); });
        huerfanos = Segundos([&] { borrados = journal::BorrarIVASinApunte(c); });
        sinRegistro = Segundos([&] { nSin = journal::ApuntesSinIVA(c).size(); });
    });
    // The line has four fields split by tabs: name, seconds, detail and peak. Hijo in the parent
    // drops a line with any other number of fields, so keep tabs out of the detail.
    std::printf("check\t%.2f\t%.2f unbalanced (%zu found), %.2f balances, %.2f VAT without line (%d deleted), "
                "%.2f lines without VAT (%zu found), %.2f opening\t%.0f\n",
                total, descuadres, nDescuadres, saldos, huerfanos, borrados, sinRegistro, nSin, abrir, PicoMB());
    return 0;
}

// Expects a copy that the shift case has already changed. The exit code is 0 only if the highest
// number left equals the number of entries that RenumerarDiario returned.
int Renumerar(const QString& ruta) {
    int n = 0;
    qint64 cambian = 0;
    const double t = Segundos([&] {
        db::Connection c = Abrir(ruta);
        // This counts all the journal lines, not the ones that change. The two agree only because
        // the shift moved every entry number beforehand. The count is part of the measured time.
        cambian = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Diario")).toLongLong();
        n = journal::RenumerarDiario(c);
    });
    // The timed connection is closed by now, so the highest number is read back from the file
    // through a new one, outside the measured time.
    db::Connection c = Abrir(ruta);
    const qint64 max = c.scalar(QStringLiteral("SELECT MAX(NAs) FROM Diario")).toLongLong();
    std::printf("renumber\t%.2f\t%d entries, %lld lines renumbered, highest now %lld\t%.0f\n", t, n, cambian, max,
                PicoMB());
    // Entries 2 to 500001 after the shift should come back as 1 to 500000: 500000 entries, highest
    // 500000. A gap would leave the highest above the count.
    return max == n ? 0 : 1;
}

// Every number one up, so that the renumbering changes every line.
int Desplazar(const QString& ruta) {
    db::Connection c = Abrir(ruta);
    db::Transaction t(c);
    c.exec(QStringLiteral("UPDATE Diario SET NAs = NAs + 1"));
    t.commit();
    return 0;
}

// 100 000 due dates over two years around today; in the worst case every
// collection from today on is settled but the last, so that the scan walks
// half the index before it finds one.
int Colores(const QString& carpeta, bool peor) {
    const QString ruta = QDir(carpeta).filePath(peor ? QStringLiteral("Bavar-peor.mdb") : QStringLiteral("Bavar-venc.mdb"));
    const QDate hoy = QDate::currentDate();
    // An earlier run's file goes first, so that the 100 000 rows go into an empty table and their
    // IdVenc values meet no older ones.
    QFile::remove(ruta);
    dbfiles::create(ruta, dbfiles::Kind::Company, Module1::ClaveBD());
    {
        db::Connection b(ruta, Module1::ClaveBD());
        // A fixed seed gives the same offsets from today on each run, and the same ones in the
        // normal and the worst case.
        QRandomGenerator rnd(7);
        // One transaction around all the inserts, so that they are not committed row by row.
        db::Transaction t(b);
        db::Statement ins = b.prepare(
            QStringLiteral("INSERT INTO Vencimientos (IdVenc, Tipo, FechaV, Situacion, Importe) VALUES (?, ?, ?, ?, ?)"));
        for (int i = 0; i < 100000; ++i) {
            const bool cobro = i % 2 == 0;
            // bounded(730) gives 0 to 729, so the dates run from 365 days before today to 364 days
            // after it.
            const QDate v = hoy.addDays(int(rnd.bounded(730)) - 365);
            // One row in three is settled. The draw is made in the worst case too, where its
            // outcome is replaced below; skipping it there would shift the later draws and change
            // the dates.
            QString situacion = rnd.bounded(3) == 0 ? (cobro ? QStringLiteral("Cobrado") : QStringLiteral("Pagado"))
                                                    : QStringLiteral("Pendiente");
            // The worst case settles both kinds from today on. Only rows 99998 (a collection) and
            // 99999 (a payment) stay pending whatever their date, and so does everything due
            // before today.
            if (peor) situacion = v >= hoy && i < 99998 ? (cobro ? QStringLiteral("Cobrado") : QStringLiteral("Pagado"))
                                                        : QStringLiteral("Pendiente");
            ins.reset();
            // The row number becomes the fraction, which keeps the keys distinct: row 25000 gets
            // 45000.25. The date is bound as ISO text, whose alphabetical order is also date
            // order.
            ins.bind(1, 45000.0 + i / 100000.0)
                .bind(2, cobro ? QStringLiteral("Cobro") : QStringLiteral("Pago"))
                .bind(3, v.toString(Qt::ISODate))
                .bind(4, situacion)
                .bind(5, 100.0);
            ins.step();
        }
        t.commit();
    }
    venc::Proximidad c = venc::Proximidad::Ninguno, p = venc::Proximidad::Ninguno;
    // Starting values far above any real time, so that the first round replaces them. Each minimum
    // is kept on its own, and the two may come from different rounds.
    double consulta = 1e9, conApertura = 1e9;
    for (int r = 0; r < 5; ++r) {  // best of five
        conApertura = std::min(conApertura, Segundos([&] {
                                   // Each round opens its own connection, so the queries do not
                                   // profit from what an earlier connection had cached.
                                   db::Connection b(ruta, Module1::ClaveBD());
                                   dbfiles::ensureSchema(b, dbfiles::Kind::Company);
                                   consulta = std::min(consulta, Segundos([&] {
                                                           c = venc::ProximoVencimiento(b, QStringLiteral("Cobro"), hoy);
                                                           p = venc::ProximoVencimiento(b, QStringLiteral("Pago"), hoy);
                                                       }));
                               }));
    }
    std::printf("colours%s\t%.4f\tboth kinds over 100 000 due dates (%d, %d); %.4f with the file opened\t%.0f\n",
                peor ? " (worst)" : "", consulta, int(c), int(p), conApertura, PicoMB());
    return 0;
}

// Runs this same program as a child with the given arguments and waits for it without a time
// limit. With mostrar false its standard output is read and dropped.
bool Hijo(const QStringList& a, bool mostrar = true) {
    QProcess p;
    // Errors go straight to the console, while standard output stays readable here for the table.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), a);
    p.waitForFinished(-1);
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    if (mostrar) {
        for (const QString& l : out.split(u'\n')) {
            const QStringList c = l.split(u'\t');
            if (c.size() == 4)
                std::printf("%-18s %8s s  peak %5s MB   %s\n", qPrintable(c[0]), qPrintable(c[1]), qPrintable(c[3]),
                            qPrintable(c[2]));
        }
        std::fflush(stdout);
    }
    // An exit code means something only after a normal exit; a crashed child counts as failed
    // whatever code it shows.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString carpeta = QDir::temp().filePath(QStringLiteral("norvalta-bench"));
    // The option and its value are taken out wherever they stand, so the tests below see only the
    // case name and its file, or N.
    if (const qsizetype i = args.indexOf(QStringLiteral("--dir")); i >= 0 && i + 1 < args.size()) {
        carpeta = args[i + 1];
        args.remove(i, 2);
    }
    QDir().mkpath(carpeta);
    try {
        // These are the child's entries: each runs one case and returns its code. Without a match
        // the program goes on as the parent.
        if (args.size() == 2 && args[0] == u"--check") return Comprobar(args[1]);
        if (args.size() == 2 && args[0] == u"--renumber") return Renumerar(args[1]);
        if (args.size() == 2 && args[0] == u"--shift") return Desplazar(args[1]);
        if (args.size() == 1 && args[0] == u"--colours") return Colores(carpeta, false);
        if (args.size() == 1 && args[0] == u"--colours-worst") return Colores(carpeta, true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 1;
    }

    const QString n = args.isEmpty() ? QStringLiteral("1000000") : args[0];
    const QString origen = QDir(carpeta).filePath(QStringLiteral("Norval2024-%1.mdb").arg(n));
    if (!QFile::exists(origen)) {
        std::printf("Making the year with bench_books (%s lines)...\n", qPrintable(n));
        std::fflush(stdout);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_books")),
                {QStringLiteral("--dir"), carpeta, n});
        p.waitForFinished(-1);
        // Success is judged by the file being there, not by the exit code of bench_books.
        if (!QFile::exists(origen)) {
            std::fprintf(stderr, "No year file %s\n", qPrintable(origen));
            return 1;
        }
    }
    const QString copia = QDir(carpeta).filePath(QStringLiteral("Norval2024-upkeep.mdb"));
    auto copiar = [&] {
        // QFile::copy does not overwrite, so the last copy has to go first.
        QFile::remove(copia);
        if (!QFile::copy(origen, copia)) throw std::runtime_error("cannot copy the year file");
    };
    std::printf("Year %s (%.0f MB), encrypted; times in seconds, peak resident memory of each child.\n\n",
                qPrintable(QDir::toNativeSeparators(origen)), double(QFileInfo(origen).size()) / 1048576.0);
    copiar();
    Hijo({QStringLiteral("--dir"), carpeta, QStringLiteral("--check"), copia});
    // A new copy, because the check has rebuilt the balances and may have deleted VAT records in
    // the other one.
    copiar();
    // The shift must come right before the renumbering and on the same copy. In a child of its
    // own, its memory stays out of the renumbering's peak.
    Hijo({QStringLiteral("--dir"), carpeta, QStringLiteral("--shift"), copia}, false);
    Hijo({QStringLiteral("--dir"), carpeta, QStringLiteral("--renumber"), copia});
    QFile::remove(copia);
    Hijo({QStringLiteral("--dir"), carpeta, QStringLiteral("--colours")});
    Hijo({QStringLiteral("--dir"), carpeta, QStringLiteral("--colours-worst")});
    // The targets are printed to be read beside the figures; no code compares them.
    std::printf("\nTargets: check <= 4 s, renumbering <= 10 s, peak < 300 MB each; colours < 50 ms.\n");
    return 0;
}
