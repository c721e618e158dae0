// Benchmark of the books on a large year: makes a company year with N
// journal lines (2 to 6 lines an entry, a few hundred subaccounts, VAT on a
// fifth of the entries), then times the posting, the whole-year journal
// (fill and grid), the movements of the busiest subaccount, and the trial
// balance whole-year and by period, with the peak memory of each run.
// It also writes the same journal as a plain-text ledger file.
//
//   bench_books [--dir FOLDER] [--reusar | --posting] [N ...]      default N: 10000 100000 1000000
//
// --reusar keeps the year files of an earlier run and times only the books;
// --posting times only the posting and its floor: the same lines put in by
// the sqlcipher shell in one transaction, measured in the same run.
//
// Each N runs in a child process of its own, so that its peak memory is its
// own; the parent prints one table.

#include "Medida.h"
#include "books/Libros.h"
#include "journal/Posting.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

const int kAnio = 2024;

struct Cuenta {
    QString numero, nombre;
};

using bench::PicoMB;
using bench::Segundos;

// A few hundred subaccounts over the areas, with the VAT accounts of the
// generic chart and customers and suppliers to carry the VAT records.
std::vector<Cuenta> Subcuentas(db::Connection& c) {
    struct Plan {
        const char* grupo;
        const char* nombre;
        int cuantas;
    };
    const Plan planes[] = {{"1570", "Caja", 2},       {"1572", "Banco", 6},       {"4430", "Cliente", 120},
                           {"2400", "Proveedor", 90}, {"6600", "Compras", 12},    {"6290", "Servicios", 20},
                           {"3700", "Ventas", 10},    {"5216", "Inmovilizado", 8}, {"0100", "Capital", 2}};
    std::vector<Cuenta> out;
    int serie = 500;
    db::Statement ins = c.prepare(QStringLiteral("INSERT OR IGNORE INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES (?1, ?2, ?3)"));
    for (const Plan& p : planes) {
        for (int i = 1; i <= p.cuantas; ++i) {
            Cuenta k{QString::fromLatin1(p.grupo) + QStringLiteral("%1").arg(++serie, 5, 10, QChar(u'0')),
                     QStringLiteral("%1 %2").arg(QString::fromUtf8(p.nombre)).arg(i)};
            ins.reset();
            ins.bind(1, k.numero).bind(2, QString::fromLatin1(p.grupo)).bind(3, k.nombre);
            ins.step();
            out.push_back(k);
        }
    }
    return out;
}

struct Resultado {
    qint64 lineas = 0;
    double posting = 0, postingCPU = 0, suelo = -1, sueloCPU = -1, diario = 0, diarioGrid = 0, mayor = 0, mayorPeriodo = 0, sysAnual = 0, sysPeriodoAnual = 0,
           sysTrimestre = 0, apertura = 0, pico = 0, archivoMB = 0;
    int filasMayor = 0;
    QString cifras;  // digest of every book's rows and totals
};

// Posts the journal through the posting engine, entry by entry, as the
// posting window does; the entries go inside one outer transaction (each
// entry's own becomes a savepoint), so the file is written once at the end.
// The processor time of this thread, in seconds: on a busy machine it moves
// far less than the clock.
double CPU() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// *escritor and *cpu: the time and the processor time spent in the writer
// (the entries and the commit), without the making of the lines and of the
// ledger file.
qint64 Contabilizar(db::Connection& c, qint64 n, const std::vector<Cuenta>& cuentas, QTextStream& ledger, double* escritor,
                    double* cpu) {
    QElapsedTimer reloj;
    qint64 ns = 0;
    double cpu0 = 0;
    *cpu = 0;
    QRandomGenerator generador(20240101);  // the same journal on every run
    QRandomGenerator* rnd = &generador;
    std::vector<const Cuenta*> bancos, clientes, proveedores, gastos, ventas, otros;
    for (const Cuenta& k : cuentas) {
        const QString g = k.numero.left(4);
        if (g == u"1570" || g == u"1572") bancos.push_back(&k);
        else if (g == u"4430") clientes.push_back(&k);
        else if (g == u"2400") proveedores.push_back(&k);
        else if (g == u"6600" || g == u"6290") gastos.push_back(&k);
        else if (g == u"3700") ventas.push_back(&k);
        else otros.push_back(&k);
    }
    const Cuenta ivaS{QStringLiteral("447200006"), QStringLiteral("H.P. IVA soportado 21%")};
    const Cuenta ivaR{QStringLiteral("247700012"), QStringLiteral("H.P. IVA repercutido 21%")};
    const QStringList conceptos = {QStringLiteral("Semana de PANADERIA"), QStringLiteral("Factura de luz"),
                                   QStringLiteral("Venta mostrador"),     QStringLiteral("Cobro cliente"),
                                   QStringLiteral("Pago proveedor"),      QStringLiteral("Alquiler del local"),
                                   QStringLiteral("Material de oficina"), QStringLiteral("Transferencia")};
    auto elige = [&](const std::vector<const Cuenta*>& v) { return v[size_t(rnd->bounded(int(v.size())))]; };

    struct Apunte {
        const Cuenta* cuenta;
        qint64 debe, haber;  // cents
        bool conIva;
    };
    auto texto = [](qint64 cents) { return cents ? books::Estandar(double(cents) / 100.0) : QString(); };
    const QDateTime momento(QDate(kAnio, 12, 31), QTime(12, 0));

    db::Transaction t(c);
    qint64 lineas = 0;
    int nas = 0;
    double idIva = 0;
    const QDate inicio(kAnio, 1, 1);
    while (lineas < n) {
        ++nas;
        const QDate fecha = inicio.addDays(int((lineas * 366) / n));
        const QString concepto = conceptos[rnd->bounded(int(conceptos.size()))];
        std::vector<Apunte> a;
        int tam = 2 + int(rnd->bounded(5));
        if (n - lineas < tam) tam = int(std::max<qint64>(2, n - lineas));
        const bool conIva = nas % 5 == 0 && tam >= 3;
        if (conIva) {
            // An invoice: base, 21 % quota and the counterpart, the rest as
            // further base lines.
            const bool compra = rnd->bounded(2) == 0;
            qint64 base = 0;
            for (int i = 0; i < tam - 2; ++i) {
                const qint64 b = 100 + rnd->bounded(200000);
                base += b;
                a.push_back({compra ? elige(gastos) : elige(ventas), compra ? b : 0, compra ? 0 : b, false});
            }
            const qint64 cuota = (base * 21 + 50) / 100;
            a.push_back({compra ? &ivaS : &ivaR, compra ? cuota : 0, compra ? 0 : cuota, true});
            a.push_back({compra ? elige(proveedores) : elige(clientes), compra ? 0 : base + cuota, compra ? base + cuota : 0,
                         false});
        } else {
            qint64 total = 0;
            for (int i = 0; i < tam - 1; ++i) {
                const qint64 b = 100 + rnd->bounded(300000);
                total += b;
                const auto& grupo = i % 3 == 0 ? gastos : i % 3 == 1 ? clientes : otros;
                a.push_back({elige(grupo), b, 0, false});
            }
            a.push_back({elige(bancos), 0, total, false});
        }

        // The lines as the posting window hands them over.
        const QString fechaCorta = books::FechaCorta(fecha);
        const QString documento = QStringLiteral("D%1").arg(nas);
        journal::Lineas l;
        Module1::TablaIVAPend iva;
        for (const Apunte& x : a) {
            journal::Linea k;
            k[journal::kFecha] = fechaCorta;
            k[journal::kSubcuenta] = x.cuenta->nombre;
            k[journal::kConcepto] = concepto;
            k[journal::kDebe] = texto(x.debe);
            k[journal::kHaber] = texto(x.haber);
            k[journal::kNCuenta] = x.cuenta->numero;
            k[journal::kDocum] = documento;
            l.anadir(k);
            if (x.conIva) {
                const qint64 cuota = x.debe + x.haber;
                Module1::LineaIVAPend& d = iva.Linea(l.n());
                d.IdIVA = ++idIva;
                d.NCuenta = a.back().cuenta->numero;
                d.CP = x.debe ? QStringLiteral("P") : QStringLiteral("C");
                d.NFactura = QStringLiteral("F-%1").arg(nas);
                d.Base = double(cuota * 100 / 21) / 100.0;
                d.Porcentaje = 21;
                d.Cuota = double(cuota) / 100.0;
                d.ClaseIVA = QStringLiteral("IVA");
                d.LIVA = d.L347 = true;
            }
        }
        journal::Campos campos;
        campos.fechaTexto = fechaCorta;
        campos.fecha = fecha;
        campos.concepto = concepto;
        campos.documento = documento;
        reloj.start();
        cpu0 = CPU();
        journal::EscribirAsiento(c, l, campos, iva, l.n(), momento);
        *cpu += CPU() - cpu0;
        ns += reloj.nsecsElapsed();

        ledger << fecha.toString(Qt::ISODate) << ' ' << concepto << '\n';
        for (const Apunte& x : a) {
            const qint64 v = x.debe - x.haber;
            ledger << "    " << x.cuenta->numero << ' ' << x.cuenta->nombre << "  "
                   << QString::asprintf("%s%lld.%02lld EUR", v < 0 ? "-" : "", qAbs(v) / 100, qAbs(v) % 100) << '\n';
        }
        ledger << '\n';
        lineas += qint64(a.size());
    }
    reloj.start();
    cpu0 = CPU();
    t.commit();
    *cpu += CPU() - cpu0;
    ns += reloj.nsecsElapsed();
    *escritor = double(ns) / 1e9;
    return lineas;
}

// The floor of the posting: the same number of journal lines put into an
// encrypted file by the engine's own shell in one statement, one
// transaction, with the journal's six indexes and a 400 MB page cache. No
// posting that checks and writes entry by entry can beat it. -1 when the
// shell (Debian package sqlcipher) is not installed.
double Suelo(qint64 n, const QString& carpeta, double* cpu) {
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
    if (shell.isEmpty()) return -1;
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("suelo-%1.mdb").arg(n));
    QFile::remove(ruta);
    // The lines of the posting's journal: 2 to 6 to an entry, a few hundred
    // subaccounts in no order, the dates along the year, VAT on some.
    const QString sql = QStringLiteral(
        "PRAGMA key = 'suelo';\n"
        "PRAGMA cipher_page_size = 4096;\n"
        "PRAGMA cache_size = -409600;\n"
        "CREATE TABLE Diario (IdApunte INTEGER PRIMARY KEY, NAs INTEGER NOT NULL DEFAULT 0, NAp INTEGER DEFAULT 0,"
        " Fecha TEXT, NCuenta TEXT DEFAULT '', Concepto TEXT DEFAULT '', Debe REAL DEFAULT 0, Haber REAL DEFAULT 0,"
        " Documento TEXT DEFAULT '', Sector TEXT DEFAULT '', IdIVA INTEGER DEFAULT 0, Punteo INTEGER DEFAULT 0,"
        " CasacionN INTEGER, CasacionH REAL DEFAULT 0, Clase TEXT DEFAULT '');\n"
        "CREATE INDEX Diario_NAs ON Diario (NAs, NAp);\n"
        "CREATE INDEX Diario_Fecha ON Diario (Fecha);\n"
        "CREATE INDEX Diario_FechaCuenta ON Diario (Fecha, NCuenta, Debe, Haber);\n"
        "CREATE INDEX Diario_NCuenta ON Diario (NCuenta, Fecha);\n"
        "CREATE INDEX Diario_IdIVA ON Diario (IdIVA);\n"
        "CREATE INDEX Diario_CasacionH ON Diario (CasacionH);\n"
        "BEGIN;\n"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1 - 1)\n"
        "INSERT INTO Diario (NAs, Fecha, NAp, Concepto, NCuenta, CasacionN, CasacionH, Sector, IdIVA, Documento, Debe, Haber)\n"
        " SELECT i / 4 + 1, date('%2-01-01', '+' || (i * 366 / %1) || ' days'), i % 4 + 1,"
        " 'Concepto ' || (i % 8), '4430' || (10500 + abs(random()) % 270),"
        " NULL, 0, '', CASE WHEN i % 20 = 2 THEN i ELSE 0 END, 'D' || (i / 4 + 1),"
        " CASE WHEN i % 2 = 0 THEN 1 + (abs(random()) % 300000) / 100.0 ELSE 0 END,"
        " CASE WHEN i % 2 = 1 THEN 1 + (abs(random()) % 300000) / 100.0 ELSE 0 END FROM n;\n"
        "COMMIT;\n"
        "SELECT count(*) FROM Diario;\n")
                            .arg(n)
                            .arg(kAnio);
    QProcess p;
    rusage antes{}, despues{};
    getrusage(RUSAGE_CHILDREN, &antes);
    const double segundos = Segundos([&] {
        p.start(shell, {ruta});
        p.waitForStarted(-1);
        p.write(sql.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(-1);
    });
    getrusage(RUSAGE_CHILDREN, &despues);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    *cpu = s(despues.ru_utime) + s(despues.ru_stime) - s(antes.ru_utime) - s(antes.ru_stime);
    const bool bien = p.exitCode() == 0 && QString::fromUtf8(p.readAllStandardOutput()).trimmed() == QString::number(n);
    QFile::remove(ruta);
    if (!bien) throw db::Error(QStringLiteral("el suelo no se pudo medir: ") + QString::fromUtf8(p.readAllStandardError()));
    return segundos;
}

// The year file opened as the windows open it.
db::Connection Abrir(const QString& ruta, const QString& clave) {
    db::Connection c(ruta, clave);
    dbfiles::ensureSchema(c, dbfiles::Kind::Year);
    return c;
}

Resultado Ejecutar(qint64 n, const QString& carpeta, bool reusar, bool soloPosting) {
    Resultado r;
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("Norval%1-%2.mdb").arg(kAnio).arg(n));
    const QString clave = Module1::ClaveBD();
    const QDate inicio(kAnio, 1, 1), fin(kAnio, 12, 31);
    if (reusar && QFile::exists(ruta)) {
        r.posting = -1;
        db::Connection c(ruta, clave);
        r.lineas = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Diario")).toLongLong();
    } else {
        QFile::remove(ruta);
        dbfiles::create(ruta, dbfiles::Kind::Year, clave);
        db::Connection c(ruta, clave);
        dbfiles::loadGenericChart(c, kAnio);
        c.execute(QStringLiteral("INSERT INTO Empresa (Nombre, FechaIni) VALUES ('Banco de pruebas', ?)"),
                  {inicio.toString(Qt::ISODate)});
        const std::vector<Cuenta> cuentas = Subcuentas(c);
        QFile f(QDir(carpeta).filePath(QStringLiteral("diario-%1.journal").arg(n)));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw db::Error(QStringLiteral("no se puede escribir el diario"));
        QTextStream ledger(&f);
        r.lineas = Contabilizar(c, n, cuentas, ledger, &r.posting, &r.postingCPU);
        r.suelo = Suelo(r.lineas, carpeta, &r.sueloCPU);
    }
    if (soloPosting) {
        r.cifras = QStringLiteral("-");
        r.archivoMB = double(QFileInfo(ruta).size()) / 1048576.0;
        r.pico = PicoMB();
        return r;
    }
    {
        // The schema brought up to date once, as the first opening in the
        // program does (an index added later is built here, untimed).
        db::Connection c(ruta, clave);
        dbfiles::ensureSchema(c, dbfiles::Kind::Year);
    }
    r.archivoMB = double(QFileInfo(ruta).size()) / 1048576.0;

    // Each book as a window fills it: open the file, read, make the rows.
    r.apertura = Segundos([&] { db::Connection c = Abrir(ruta, clave); c.scalar(QStringLiteral("SELECT COUNT(*) FROM Empresa")); });
    // The books' figures, so that a faster posting is seen to write the same.
    QCryptographicHash cifras(QCryptographicHash::Sha1);
    auto anotar = [&](const QStringList& filas, double debe, double haber) {
        for (const QString& f : filas) cifras.addData(f.toUtf8());
        cifras.addData(QString::asprintf("|%.2f|%.2f|", debe, haber).toUtf8());
    };
    books::Diario d;
    r.diario = Segundos([&] {
        db::Connection c = Abrir(ruta, clave);
        d = books::LlenarDiario(c, {false, 0, 0, inicio, fin});
    });
    anotar(d.filas, d.debe, d.haber);
    {
        DataGrid g;
        g.setCols(14);
        g.setRows(1);
        r.diarioGrid = Segundos([&] {
            g.appendRows(d.filas);
            QCoreApplication::processEvents();
        });
    }
    d = {};

    QString busiest;
    {
        db::Connection c = Abrir(ruta, clave);
        busiest = c.scalar(QStringLiteral("SELECT NCuenta FROM Diario GROUP BY NCuenta ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    }
    r.mayor = Segundos([&] {
        db::Connection c = Abrir(ruta, clave);
        const books::Movimientos m = books::LlenarMayor(c, {busiest, inicio, fin, QString(), inicio});
        r.filasMayor = int(m.filas.size());
        anotar(m.filas, m.debePeriodo, m.haberPeriodo);
    });
    r.mayorPeriodo = Segundos([&] {
        db::Connection c = Abrir(ruta, clave);
        const books::Movimientos m = books::LlenarMayor(c, {busiest, QDate(kAnio, 7, 1), fin, QString(), inicio});
        anotar(m.filas, m.debePeriodo, m.haberPeriodo);
    });
    books::SumasYSaldos s;
    r.sysAnual = Segundos([&] {
        db::Connection c = Abrir(ruta, clave);
        s = books::LlenarSyS(c, inicio, fin, inicio, fin);
    });
    anotar(s.filas, s.debe, s.haber);
    // Period mode over the whole year: the year's end passed as another day
    // so that the journal lines are added up.
    r.sysPeriodoAnual = Segundos([&] {
        db::Connection c = Abrir(ruta, clave);
        s = books::LlenarSyS(c, inicio, fin, inicio, fin.addDays(-1));
    });
    anotar(s.filas, s.debe, s.haber);
    r.sysTrimestre = Segundos([&] {
        db::Connection c = Abrir(ruta, clave);
        s = books::LlenarSyS(c, QDate(kAnio, 4, 1), QDate(kAnio, 6, 30), inicio, fin);
    });
    anotar(s.filas, s.debe, s.haber);
    s = {};
    r.cifras = QString::fromLatin1(cifras.result().toHex().left(12));
    r.pico = PicoMB();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
    // --reusar: time the books on the year files already in the folder.
    const bool reusar = args.removeAll(QStringLiteral("--reusar")) > 0;
    // --posting: the posting and its floor alone, without the books.
    const bool soloPosting = args.removeAll(QStringLiteral("--posting")) > 0;

    if (args.size() == 2 && args[0] == u"--uno") {
        try {
            const Resultado r = Ejecutar(args[1].toLongLong(), carpeta, reusar, soloPosting);
            std::printf("%.2f\t%.2f\t%lld\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%d\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.0f\t%.0f\t%s\n", r.postingCPU, r.sueloCPU, r.lineas, r.posting,
                        r.suelo, r.diario, r.diarioGrid, r.mayor, r.filasMayor, r.mayorPeriodo, r.sysAnual, r.sysPeriodoAnual,
                        r.sysTrimestre, r.apertura, r.pico, r.archivoMB, qPrintable(r.cifras));
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Error: %s\n", e.what());
            return 1;
        }
    }

    if (args.isEmpty()) args = {QStringLiteral("10000"), QStringLiteral("100000"), QStringLiteral("1000000")};
    std::printf("Posting: journal::EscribirAsiento entry by entry, all inside one outer transaction; timed are\n"
                "the writer's calls and the commit, not the making of the lines or of the ledger file.\n");
    std::printf("Times in seconds, each opening the encrypted file; memory in MB. Files in %s\n\n",
                qPrintable(QDir::toNativeSeparators(carpeta)));
    std::printf("%9s %8s %6s %6s %8s %8s %8s %9s %8s %8s %8s %8s %8s %7s %7s %13s\n", "lines", "posting", "floor", "xfloor", "journal", "j.grid", "movem.",
                "mov.rows", "mov.2nd", "tb.year", "tb.per", "tb.qtr", "open", "peakMB", "fileMB", "figures");
    for (const QString& n : args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList a = {QStringLiteral("--dir"), carpeta, QStringLiteral("--uno"), n};
        if (reusar) a << QStringLiteral("--reusar");
        if (soloPosting) a << QStringLiteral("--posting");
        p.start(QCoreApplication::applicationFilePath(), a);
        p.waitForFinished(-1);
        QStringList c = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\t');
        if (p.exitCode() != 0 || c.size() < 17) {
            std::printf("%9s failed\n", qPrintable(n));
            continue;
        }
        const double postingCPU = c.takeFirst().toDouble(), sueloCPU = c.takeFirst().toDouble();
        // Not measured: "-".
        auto cifra = [&](int i) { return c[i].startsWith(u'-') || (soloPosting && i > 2 && i < 12) ? QStringLiteral("-") : c[i]; };
        const double posting = c[1].toDouble(), suelo = c[2].toDouble();
        const QString veces = posting > 0 && suelo > 0 ? QString::number(posting / suelo, 'f', 2) : QStringLiteral("-");
        std::printf("%9s %8s %6s %6s %8s %8s %8s %9s %8s %8s %8s %8s %8s %7s %7s %13s\n", qPrintable(c[0]), qPrintable(cifra(1)),
                    qPrintable(cifra(2)), qPrintable(veces), qPrintable(cifra(3)), qPrintable(cifra(4)), qPrintable(cifra(5)),
                    qPrintable(cifra(6)), qPrintable(cifra(7)), qPrintable(cifra(8)), qPrintable(cifra(9)), qPrintable(cifra(10)),
                    qPrintable(cifra(11)), qPrintable(c[12]), qPrintable(c[13]), qPrintable(soloPosting ? QStringLiteral("-") : c[14]));
        if (suelo > 0 && sueloCPU > 0)
            std::printf("%9s processor time: posting %.2f, floor %.2f, xfloor %.2f\n", "", postingCPU, sueloCPU,
                        postingCPU / sueloCPU);
        if (suelo < 0 && posting > 0) std::printf("%9s floor not measured: the sqlcipher shell is not installed\n", "");
        std::fflush(stdout);
    }
    std::printf("\nfloor: the same lines put in by the sqlcipher shell in one statement and one transaction, with\n"
                "the journal's six indexes and a 400 MB page cache; xfloor: posting / floor.\n"
                "journal: LlenarDiario of the whole year; j.grid: its rows put into the data grid;\n"
                "movem.: LlenarMayor of the busiest subaccount, whole year (mov.rows rows), mov.2nd: from 1 July;\n"
                "tb.year: LlenarSyS whole-year mode; tb.per: period mode over the whole year; tb.qtr: one quarter.\n"
                "figures: digest of all those books' rows and totals (the same posting gives the same digest).\n"
                "The ledger files diario-<N>.journal hold the same entries in plain-text ledger form.\n");
    return 0;
}
