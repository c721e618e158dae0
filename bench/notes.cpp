// Benchmark of the notes document: "&Ver/Imprimir" of a document of 300
// placeholders, each a formula of three group balances (year N and year
// N-1, every period), on a closed year of 1 000 000 journal lines with its
// closed previous year beside it. Prints the time and the peak memory of
// the command in a process that does nothing else, and checks that neither
// year file changed.
//
//   bench_notes [--dir FOLDER] [--reusar]
//
// The year is made by bench_books (beside this program) in FOLDER, or taken
// from there with --reusar.

#include "Medida.h"
#include "notes/Documento.h"
#include "notes/Formulas.h"
#include "platform/db.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Prepares two closed years, a file of formulas and a document that uses them, then starts this
// same program again with --medir to time the notes command. The second process keeps the memory
// used in preparing out of the peak it prints. Preparar and Medir share nothing but the files in
// the folder, so the names of the years, the document and the company folder must agree in both.
// The parent waits for the child and returns its exit code.
const int kAnio = 2024;
const qint64 kLineas = 1000000;
const int kMarcas = 300;

// The regularisation of groups 6 and 7 and the closing of every other
// balance, dated the last day, written as two whole-table statements each.
void Cerrar(db::Connection& c, int anio) {
    const QString fin = QDate(anio, 12, 31).toString(Qt::ISODate);
    db::Transaction t(c);
    c.execute(QStringLiteral("UPDATE Empresa SET FechaIni = ?"), {QDate(anio, 1, 1).toString(Qt::ISODate)});
    // The closing entries follow the last one in the journal; an empty journal gives 0, so they
    // would be 1 and 2.
    const qint64 nas = c.scalar(QStringLiteral("SELECT COALESCE(MAX(NAs), 0) FROM Diario")).toLongLong();
    // Posts one entry that levels each ledger balance chosen by the condition, then raises the
    // ledger to match. With SaldoD 300 and SaldoH 120 the line credits 180 and both totals become
    // 300. The insertion has to come first, because it reads the balances that the update wipes
    // out. The line number is the ledger's rowid, so it is unique within the entry but may skip
    // values.
    auto asiento = [&](qint64 n, const char* clase, const char* donde) {
        c.execute(QStringLiteral("INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, Clase) "
                                 "SELECT ?1, ROW_NUMBER, ?2, NCuenta, 'Cierre', MAX(SaldoH - SaldoD, 0), "
                                 "MAX(SaldoD - SaldoH, 0), ?3 FROM (SELECT rowid AS ROW_NUMBER, * FROM Mayor WHERE ") +
                      QLatin1String(donde) + QStringLiteral(" AND abs(SaldoD - SaldoH) >= 0.005)"),
                  {n, fin, QString::fromLatin1(clase)});
        c.execute(QStringLiteral("UPDATE Mayor SET SaldoD = max(SaldoD, SaldoH), SaldoH = max(SaldoD, SaldoH) WHERE ") +
                  QLatin1String(donde));
    };
    asiento(nas + 1, "R", "substr(NCuenta, 2, 1) IN ('6', '7')");
    asiento(nas + 2, "F", "substr(NCuenta, 2, 1) NOT IN ('6', '7')");
    c.execute(QStringLiteral("UPDATE Empresa SET EjCerrado = 1, NAsReg = ?, NAsFin = ?"), {nas + 1, nas + 2});
    t.commit();
}

// Leaves in Emp001 what Medir reads. The large year file stays untouched beside that folder and is
// copied from there, so a later run with --reusar skips the slow part.
void Preparar(const QString& carpeta, bool reusar) {
    const QString libro = QDir(carpeta).filePath(QStringLiteral("Norval%1-%2.mdb").arg(kAnio).arg(kLineas));
    if (!reusar || !QFile::exists(libro)) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_books")),
                {QStringLiteral("--dir"), carpeta, QStringLiteral("--uno"), QString::number(kLineas)});
        // Waits without a time limit, since making the year can take longer than the default wait
        // of 30 seconds.
        p.waitForFinished(-1);
        if (p.exitCode() != 0) throw db::Error(QStringLiteral("bench_books failed"));
    }
    const QString emp = QDir(carpeta).filePath(QStringLiteral("Emp001"));
    QDir().mkpath(emp);
    QStringList codigos;
    for (int anio : {kAnio, kAnio - 1}) {
        const QString ruta = QDir(emp).filePath(QStringLiteral("Norval%1.mdb").arg(anio));
        // Starts from a new copy even with --reusar: Cerrar would otherwise close a year that is
        // already closed.
        QFile::remove(ruta);
        if (!QFile::copy(libro, ruta)) throw db::Error(QStringLiteral("cannot copy the year"));
        db::Connection c(ruta, Module1::ClaveBD());
        dbfiles::ensureSchema(c, dbfiles::Kind::Year);
        // Has to run before Cerrar, which dates its lines within the right year already; moved
        // afterwards, they would end up on 31 December 2022. SQLite turns 29 February 2024 into 1
        // March 2023.
        if (anio != kAnio) c.exec(QStringLiteral("UPDATE Diario SET Fecha = date(Fecha, '-1 year')"));
        Cerrar(c, anio);
        // Both years are copies of one book, so the codes are read once. A code is digits two to
        // four of the subaccount: 157200001 gives 572.
        if (codigos.isEmpty()) {
            db::Statement q = c.prepare(QStringLiteral("SELECT DISTINCT substr(NCuenta, 2, 3) FROM Mayor ORDER BY 1"));
            while (q.step()) codigos << q.text(0);
        }
    }
    // 300 formulas of three balances each over the year's codes, and a
    // document that shows each once.
    const QString formulas = QDir(emp).filePath(QStringLiteral("Fmemor8np.dat"));
    // Formulas are added one at a time to this file, so those of an earlier run have to go.
    QFile::remove(formulas);
    const char* ejercicios[] = {"Año N", "Año N-1"};
    const char* periodos[] = {"Fecha Final", "Año", "Fecha inicial"};
    QByteArray doc = "{\\rtf1\\ansi\\ansicpg1252 ";
    std::vector<notes::Formula> lista;
    for (int i = 1; i <= kMarcas; ++i) {
        const QString n = QStringLiteral("F%1").arg(i, 3, 10, QChar(u'0'));
        // Every tenth formula also asks the result of the year, read from the whole journal.
        auto cod = [&](int k) { return k == 2 && i % 10 == 0 ? QStringLiteral("129") : codigos[(i * 3 + k) % codigos.size()]; };
        // The year alternates and the period turns every three, so six formulas in a row cover
        // each pairing. Formula F001 asks for year N-1 with "Año" and takes codes 3, 4 and 5 of
        // the list, wrapping round at its end; F010 takes 30 and 31, also wrapped, and then 129.
        notes::AnadirFormula(formulas, notes::Familia::Plan2007,
                             {n, QStringLiteral("Importe"), QString::fromUtf8(ejercicios[i % 2]),
                              QString::fromUtf8(periodos[i % 3]),
                              QStringLiteral("<S%1>+<S%2>-<S%3>").arg(cod(0), cod(1), cod(2))});
        doc += "Linea " + QByteArray::number(i) + ": <" + n.toLatin1() + ">\\par\n";
    }
    doc += "}";
    QFile f(QDir(emp).filePath(QStringLiteral("Memabrev%1.rtf").arg(kAnio)));
    if (!f.open(QIODevice::WriteOnly)) throw db::Error(QStringLiteral("cannot write the document"));
    f.write(doc);
}

// Returns 16 hexadecimal digits of the file's SHA-256, enough to tell whether it changed. The file
// is read through the device and not loaded whole, which keeps it out of the peak memory.
QByteArray Huella(const QString& ruta) {
    QFile f(ruta);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (f.open(QIODevice::ReadOnly)) h.addData(&f);
    return h.result().toHex().left(16);
}

int Medir(const QString& carpeta) {
    Module1::RutaDatos = carpeta;
    Module1::CarpetaEmpresa = QStringLiteral("Emp001");
    Module1::EjercicioActual = kAnio;
    Module1::EjercicioCerrado = true;
    const QString emp = QDir(carpeta).filePath(QStringLiteral("Emp001"));
    // Opening the finished document must not start a real editor: the one configured does nothing,
    // and the interceptor answers the requests to launch programs. The setting goes to the store
    // folder chosen in main, not to the user's own.
    settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Datos"), QStringLiteral("Editor"),
                          QStringLiteral("/bin/true"));
    shell::setInterceptor([](const shell::Request&) { return shell::Answer{}; });
    QStringList avisos;
    // Messages are kept and not printed at once, so that they come out in the last column of the
    // single result line.
    msgbox::setAnswerer([&](const msgbox::Shown& s) {
        avisos << s.text;
        return int(msgbox::vbYes);
    });
    // Both hashes are taken outside the timing. This first reading also tends to leave the year
    // files in the system's disk cache.
    const QByteArray antes = Huella(QDir(emp).filePath("Norval2024.mdb")) + Huella(QDir(emp).filePath("Norval2023.mdb"));
    const double s = bench::Segundos([] { notes::MemVer(); });
    const QByteArray despues = Huella(QDir(emp).filePath("Norval2024.mdb")) + Huella(QDir(emp).filePath("Norval2023.mdb"));
    const QByteArray lleno = [&] {
        QFile f(QDir(emp).filePath(QStringLiteral("Memoria%1.rtf").arg(kAnio)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The colon keeps "Linea 10:" and the like from matching. The text found shows whether the
    // first placeholder was replaced by a figure.
    const int linea = int(lleno.indexOf("Linea 1:"));
    std::printf("%.3f\t%.0f\t%s\t%s\t%s\n", s, bench::PicoMB(), antes == despues ? "unchanged" : "CHANGED",
                qPrintable(QString::fromLatin1(lleno.mid(linea, 40)).simplified()),
                qPrintable(avisos.join(QStringLiteral(" | ")).left(120)));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTemporaryDir tmp;
    QString carpeta = tmp.path();
    if (const qsizetype i = args.indexOf(QStringLiteral("--dir")); i >= 0 && i + 1 < args.size()) {
        carpeta = args[i + 1];
        // The options are taken out of the list as they are read, so that --medir is found in
        // first place below.
        args.remove(i, 2);
    }
    QDir().mkpath(carpeta);
    settings::setStoreFolder(QDir(carpeta).filePath(QStringLiteral("settings")));
    const bool reusar = args.removeAll(QStringLiteral("--reusar")) > 0;
    try {
        // The child leaves here, before Preparar, and so measures the files just as the parent
        // made them.
        if (args.value(0) == u"--medir") return Medir(carpeta);
        Preparar(carpeta, reusar);
        std::printf("Notes document of 2024 (closed, %lld journal lines) beside 2023 (closed): %d placeholders of "
                    "three balances each.\n",
                    kLineas, kMarcas);
        std::printf("%8s %8s  %s\n", "seconds", "peakMB", "year files / first line / boxes");
        std::fflush(stdout);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--dir"), carpeta, QStringLiteral("--medir")});
        // The wait also keeps the parent's temporary folder alive while the child works in it.
        p.waitForFinished(-1);
        return p.exitCode();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
