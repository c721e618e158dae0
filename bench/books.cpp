// Benchmark of the books on a large year: makes a company year with N
// journal lines (2 to 6 lines an entry, a few hundred subaccounts, VAT on a
// fifth of the entries), then times the posting, the whole-year journal
// (fill and grid), the movements of the busiest subaccount, and the trial
// balance whole-year and by period, with the peak memory of each run.
// It also writes the same journal as a plain-text ledger file.
//
//   bench_books [--dir FOLDER] [N ...]      default N: 10000 100000 1000000
//
// Each N runs in a child process of its own, so that its peak memory is its
// own; the parent prints one table.

#include "books/Libros.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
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

double PicoMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

double Segundos(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e9;
}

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
    double posting = 0, diario = 0, diarioGrid = 0, mayor = 0, mayorPeriodo = 0, sysAnual = 0, sysPeriodoAnual = 0,
           sysTrimestre = 0, apertura = 0, pico = 0, archivoMB = 0;
    int filasMayor = 0;
};

// Writes the journal straight into Diario, Mayor and DatosIVA in one
// transaction (the posting engine is not yet part of the build).
qint64 Contabilizar(db::Connection& c, qint64 n, const std::vector<Cuenta>& cuentas, QTextStream& ledger) {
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

    db::Transaction t(c);
    db::Statement diario = c.prepare(QStringLiteral(
        "INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, Documento, Sector, IdIVA, Clase) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, '', ?9, '')"));
    db::Statement mayorUpd = c.prepare(QStringLiteral("UPDATE Mayor SET SaldoD = SaldoD + ?2, SaldoH = SaldoH + ?3 WHERE NCuenta = ?1"));
    db::Statement mayorIns = c.prepare(QStringLiteral("INSERT INTO Mayor (NCuenta, SaldoD, SaldoH) VALUES (?1, ?2, ?3)"));
    db::Statement iva = c.prepare(QStringLiteral(
        "INSERT INTO DatosIVA (IdIVA, NCuenta, CP, Fecha, NFactura, Base, Porcentaje, Cuota, ClaseIVA, LIVA, L347) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 21, ?7, 'IVA', 1, 1)"));

    struct Apunte {
        const Cuenta* cuenta;
        qint64 debe, haber;  // cents
        bool conIva;
    };
    qint64 lineas = 0;
    int nas = 0, idIva = 0;
    const QDate inicio(kAnio, 1, 1);
    while (lineas < n) {
        ++nas;
        const QDate fecha = inicio.addDays(int((lineas * 366) / n));
        const QString fechaIso = fecha.toString(Qt::ISODate);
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
        int nap = 0;
        ledger << fechaIso << ' ' << concepto << '\n';
        for (const Apunte& l : a) {
            int id = 0;
            if (l.conIva) {
                id = ++idIva;
                iva.reset();
                const qint64 cuota = l.debe + l.haber;
                iva.bind(1, id).bind(2, a.back().cuenta->numero).bind(3, l.debe ? QStringLiteral("P") : QStringLiteral("C"));
                iva.bind(4, fechaIso).bind(5, QStringLiteral("F-%1").arg(nas)).bind(6, double(cuota * 100 / 21) / 100.0);
                iva.bind(7, double(cuota) / 100.0);
                iva.step();
            }
            const double debe = double(l.debe) / 100.0, haber = double(l.haber) / 100.0;
            diario.reset();
            diario.bind(1, nas).bind(2, ++nap).bind(3, fechaIso).bind(4, l.cuenta->numero).bind(5, concepto);
            diario.bind(6, debe).bind(7, haber).bind(8, QStringLiteral("D%1").arg(nas)).bind(9, id);
            diario.step();
            mayorUpd.reset();
            mayorUpd.bind(1, l.cuenta->numero).bind(2, debe).bind(3, haber);
            mayorUpd.step();
            if (c.changes() == 0) {
                mayorIns.reset();
                mayorIns.bind(1, l.cuenta->numero).bind(2, debe).bind(3, haber);
                mayorIns.step();
            }
            const qint64 v = l.debe - l.haber;
            ledger << "    " << l.cuenta->numero << ' ' << l.cuenta->nombre << "  "
                   << QString::asprintf("%s%lld.%02lld EUR", v < 0 ? "-" : "", qAbs(v) / 100, qAbs(v) % 100) << '\n';
            ++lineas;
        }
        ledger << '\n';
    }
    t.commit();
    return lineas;
}

Resultado Ejecutar(qint64 n, const QString& carpeta) {
    Resultado r;
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("Norval%1-%2.mdb").arg(kAnio).arg(n));
    QFile::remove(ruta);
    const QString clave = Module1::ClaveBD();
    dbfiles::create(ruta, dbfiles::Kind::Year, clave);
    const QDate inicio(kAnio, 1, 1), fin(kAnio, 12, 31);
    {
        db::Connection c(ruta, clave);
        dbfiles::loadGenericChart(c, kAnio);
        c.execute(QStringLiteral("INSERT INTO Empresa (Nombre, FechaIni) VALUES ('Banco de pruebas', ?)"),
                  {inicio.toString(Qt::ISODate)});
        const std::vector<Cuenta> cuentas = Subcuentas(c);
        QFile f(QDir(carpeta).filePath(QStringLiteral("diario-%1.journal").arg(n)));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw db::Error(QStringLiteral("no se puede escribir el diario"));
        QTextStream ledger(&f);
        r.posting = Segundos([&] { r.lineas = Contabilizar(c, n, cuentas, ledger); });
    }
    r.archivoMB = double(QFileInfo(ruta).size()) / 1048576.0;

    // Each book as a window fills it: open the file, read, make the rows.
    r.apertura = Segundos([&] { db::Connection c(ruta, clave); c.scalar(QStringLiteral("SELECT COUNT(*) FROM Empresa")); });
    books::Diario d;
    r.diario = Segundos([&] {
        db::Connection c(ruta, clave);
        d = books::LlenarDiario(c, {false, 0, 0, inicio, fin});
    });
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
        db::Connection c(ruta, clave);
        busiest = c.scalar(QStringLiteral("SELECT NCuenta FROM Diario GROUP BY NCuenta ORDER BY COUNT(*) DESC LIMIT 1")).toString();
    }
    r.mayor = Segundos([&] {
        db::Connection c(ruta, clave);
        r.filasMayor = int(books::LlenarMayor(c, {busiest, inicio, fin, QString(), inicio}).filas.size());
    });
    r.mayorPeriodo = Segundos([&] {
        db::Connection c(ruta, clave);
        books::LlenarMayor(c, {busiest, QDate(kAnio, 7, 1), fin, QString(), inicio});
    });
    r.sysAnual = Segundos([&] {
        db::Connection c(ruta, clave);
        books::LlenarSyS(c, inicio, fin, inicio, fin);
    });
    // Period mode over the whole year: the year's end passed as another day
    // so that the journal lines are added up.
    r.sysPeriodoAnual = Segundos([&] {
        db::Connection c(ruta, clave);
        books::LlenarSyS(c, inicio, fin, inicio, fin.addDays(-1));
    });
    r.sysTrimestre = Segundos([&] {
        db::Connection c(ruta, clave);
        books::LlenarSyS(c, QDate(kAnio, 4, 1), QDate(kAnio, 6, 30), inicio, fin);
    });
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

    if (args.size() == 2 && args[0] == u"--uno") {
        try {
            const Resultado r = Ejecutar(args[1].toLongLong(), carpeta);
            std::printf("%lld\t%.2f\t%.2f\t%.2f\t%.2f\t%d\t%.2f\t%.2f\t%.2f\t%.2f\t%.2f\t%.0f\t%.0f\n", r.lineas, r.posting,
                        r.diario, r.diarioGrid, r.mayor, r.filasMayor, r.mayorPeriodo, r.sysAnual, r.sysPeriodoAnual,
                        r.sysTrimestre, r.apertura, r.pico, r.archivoMB);
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "Error: %s\n", e.what());
            return 1;
        }
    }

    if (args.isEmpty()) args = {QStringLiteral("10000"), QStringLiteral("100000"), QStringLiteral("1000000")};
    std::printf("Posting: rows written directly in one transaction (Diario, Mayor, DatosIVA).\n");
    std::printf("Times in seconds, each opening the encrypted file; memory in MB. Files in %s\n\n",
                qPrintable(QDir::toNativeSeparators(carpeta)));
    std::printf("%9s %8s %8s %8s %8s %9s %8s %8s %8s %8s %8s %7s %7s\n", "lines", "posting", "journal", "j.grid", "movem.",
                "mov.rows", "mov.2nd", "tb.year", "tb.per", "tb.qtr", "open", "peakMB", "fileMB");
    for (const QString& n : args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--dir"), carpeta, QStringLiteral("--uno"), n});
        p.waitForFinished(-1);
        const QStringList c = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\t');
        if (p.exitCode() != 0 || c.size() < 13) {
            std::printf("%9s failed\n", qPrintable(n));
            continue;
        }
        std::printf("%9s %8s %8s %8s %8s %9s %8s %8s %8s %8s %8s %7s %7s\n", qPrintable(c[0]), qPrintable(c[1]),
                    qPrintable(c[2]), qPrintable(c[3]), qPrintable(c[4]), qPrintable(c[5]), qPrintable(c[6]),
                    qPrintable(c[7]), qPrintable(c[8]), qPrintable(c[9]), qPrintable(c[10]), qPrintable(c[11]),
                    qPrintable(c[12]));
        std::fflush(stdout);
    }
    std::printf("\njournal: LlenarDiario of the whole year; j.grid: its rows put into the data grid;\n"
                "movem.: LlenarMayor of the busiest subaccount, whole year (mov.rows rows), mov.2nd: from 1 July;\n"
                "tb.year: LlenarSyS whole-year mode; tb.per: period mode over the whole year; tb.qtr: one quarter.\n"
                "The ledger files diario-<N>.journal hold the same entries in plain-text ledger form.\n");
    return 0;
}
