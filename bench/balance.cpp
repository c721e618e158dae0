// Benchmark of the statements of the 2007 model on large closed years:
// the books benchmark's year of 1 000 000 journal lines as year N (2024) and
// a copy of it as year N-1 (2023), both closed with their regularisation and
// closing entries dated the last day; then the same with 10 000 more
// subaccounts with balances. Times the balance-sheet window filled with
// both years and the detail rows, both sides, and its peak memory, in a
// process that does nothing else; rows are the asset side's/the other's.
// Then the same for the profit and loss window (rows of its grid), and
// both windows of the 1990 model on the same years made as 2007 and 2006.
//
//   bench_balance [--dir FOLDER] [--reusar]
//
// The year of the books benchmark is made by bench_books (beside this
// program) in FOLDER, or taken from there with --reusar.

#include "platform/db.h"
#include "platform/msgbox.h"
#include "platform/grid.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"
#include "statements/sme2007/Form105.h"
#include "statements/sme2007/Form106.h"
#include "statements/plan1990/Form81.h"
#include "statements/plan1990/Form82.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <tuple>
#include <vector>

namespace {

const int kAnio = 2024;
const int kAnio1990 = 2007;
const qint64 kLineas = 1000000;

double PicoMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// Closes the year as the year end does: the regularisation of groups 6 and
// 7 into 129, then the closing entry of every balance left, both on the
// last day, all in one transaction.
void Cerrar(db::Connection& c, int anio) {
    const QString fin = QDate(anio, 12, 31).toString(Qt::ISODate);
    db::Transaction t(c);
    c.execute(QStringLiteral("UPDATE Empresa SET FechaIni = ?"), {QDate(anio, 1, 1).toString(Qt::ISODate)});
    qint64 nas = c.scalar(QStringLiteral("SELECT COALESCE(MAX(NAs), 0) FROM Diario")).toLongLong();
    db::Statement linea = c.prepare(QStringLiteral(
        "INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, Clase) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    db::Statement mayor = c.prepare(QStringLiteral("UPDATE Mayor SET SaldoD = SaldoD + ?2, SaldoH = SaldoH + ?3 WHERE NCuenta = ?1"));
    auto asiento = [&](const QString& clase, const QString& concepto, const QString& donde) {
        ++nas;
        int nap = 0;
        std::vector<std::tuple<QString, double, double>> l;
        db::Statement q = c.prepare(QStringLiteral("SELECT NCuenta, SaldoD, SaldoH FROM Mayor WHERE ") + donde);
        double suma = 0;
        while (q.step()) {
            const double s = q.real(1) - q.real(2);
            if (std::abs(s) < 0.005) continue;
            l.emplace_back(q.text(0), s < 0 ? -s : 0, s > 0 ? s : 0);
            suma += s;
        }
        if (clase == u"R" && std::abs(suma) >= 0.005)
            l.emplace_back(QStringLiteral("012900002"), suma > 0 ? suma : 0, suma < 0 ? -suma : 0);
        for (const auto& [cuenta, d, h] : l) {
            linea.reset();
            linea.bindAll({nas, ++nap, fin, cuenta, concepto, d, h, clase});
            linea.step();
            mayor.reset();
            mayor.bindAll({cuenta, d, h});
            mayor.step();
        }
        return nas;
    };
    c.execute(QStringLiteral("INSERT OR IGNORE INTO Mayor (NCuenta, SaldoD, SaldoH) VALUES ('012900002', 0, 0)"));
    const qint64 reg = asiento(QStringLiteral("R"), QStringLiteral("Asiento de regularización"),
                               QStringLiteral("substr(NCuenta, 2, 1) IN ('6', '7')"));
    const qint64 fin2 = asiento(QStringLiteral("F"), QStringLiteral("Asiento Final"),
                                QStringLiteral("substr(NCuenta, 2, 1) NOT IN ('6', '7')"));
    c.execute(QStringLiteral("UPDATE Empresa SET EjCerrado = 1, NAsReg = ?, NAsFin = ?"), {reg, fin2});
    t.commit();
}

// 10 000 subaccounts with a balance each, posted before closing: customers
// against sales, or sales of services (a line of the profit and loss
// account) against a customer.
void MasSubcuentas(db::Connection& c, int anio, bool ventas) {
    db::Transaction t(c);
    qint64 nas = c.scalar(QStringLiteral("SELECT COALESCE(MAX(NAs), 0) FROM Diario")).toLongLong();
    const QString grupo = ventas ? QStringLiteral("3705") : QStringLiteral("4430");
    db::Statement cta = c.prepare(QStringLiteral("INSERT INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES (?1, ?3, ?2)"));
    db::Statement linea = c.prepare(QStringLiteral(
        "INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber) VALUES (?1, ?2, ?3, ?4, 'Venta', ?5, ?6)"));
    db::Statement mayor = c.prepare(QStringLiteral("INSERT INTO Mayor (NCuenta, SaldoD, SaldoH) VALUES (?1, ?2, ?3)"));
    const QString fecha = QDate(anio, 11, 30).toString(Qt::ISODate);
    double total = 0;
    for (int i = 0; i < 10000; ++i) {
        const QString n = grupo + QStringLiteral("%1").arg(20000 + i, 5, 10, QChar(u'0'));
        const double v = 100 + (i * 37) % 5000 + 0.25;
        const double d = ventas ? 0 : v, h = ventas ? v : 0;
        cta.reset();
        cta.bindAll({n, (ventas ? QStringLiteral("Servicio %1") : QStringLiteral("Cliente %1 S.L.")).arg(i, 5, 10, QChar(u'0')),
                     grupo});
        cta.step();
        linea.reset();
        linea.bindAll({++nas, 1, fecha, n, d, h});
        linea.step();
        mayor.reset();
        mayor.bindAll({n, d, h});
        mayor.step();
        total += v;
    }
    const QString otra = ventas ? QStringLiteral("443000004") : QStringLiteral("370000018");
    linea.reset();
    linea.bindAll({++nas, 1, fecha, otra, ventas ? total : 0, ventas ? 0 : total});
    linea.step();
    c.execute(ventas ? QStringLiteral("UPDATE Mayor SET SaldoD = SaldoD + ?1 WHERE NCuenta = ?2")
                     : QStringLiteral("UPDATE Mayor SET SaldoH = SaldoH + ?1 WHERE NCuenta = ?2"),
              {total, otra});
    t.commit();
}

// The company folder with both years made from the books year: Emp001 as it
// is, Emp002 with 10 000 more customers (mas 1), Emp003 with 10 000 more
// sales subaccounts (mas 2); Emp101 and Emp102 the first two as 2007 and
// 2006, for the 1990 model.
QString Empresa(int mas, int anio) {
    return QStringLiteral("Emp%1%2").arg(anio == kAnio ? 0 : 1).arg(mas + 1, 2, 10, QChar(u'0'));
}

void Preparar(const QString& carpeta, bool reusar, int mas, int base) {
    const QString libro = QDir(carpeta).filePath(QStringLiteral("Norval%1-%2.mdb").arg(kAnio).arg(kLineas));
    if (!reusar || !QFile::exists(libro)) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_books")),
                {QStringLiteral("--dir"), carpeta, QStringLiteral("--uno"), QString::number(kLineas)});
        p.waitForFinished(-1);
        if (p.exitCode() != 0) throw db::Error(QStringLiteral("bench_books failed"));
    }
    const QString emp = QDir(carpeta).filePath(Empresa(mas, base));
    QDir().mkpath(emp);
    for (int anio : {base, base - 1}) {
        const QString ruta = QDir(emp).filePath(QStringLiteral("Norval%1.mdb").arg(anio));
        QFile::remove(ruta);
        if (!QFile::copy(libro, ruta)) throw db::Error(QStringLiteral("cannot copy the year"));
        db::Connection c(ruta, Module1::ClaveBD());
        dbfiles::ensureSchema(c, dbfiles::Kind::Year);
        if (anio != kAnio)
            c.exec(QStringLiteral("UPDATE Diario SET Fecha = date(Fecha, '-%1 years')").arg(kAnio - anio));
        if (mas) MasSubcuentas(c, anio, mas == 2);
        Cerrar(c, anio);
    }
}

// One fill of the window, timed; prints seconds, rows and peak MB.
int Llenar(const QString& carpeta, const QString& empresa, const QString& que) {
    const bool pyg = que.startsWith(u'p'), m1990 = que.endsWith(u"1990");
    const int anio = m1990 ? kAnio1990 : kAnio;
    Module1::RutaDatos = carpeta;
    Module1::CarpetaEmpresa = empresa;
    Module1::EjercicioActual = anio;
    Module1::InicioEjercicio = QDate(anio, 1, 1);
    Module1::FinEjercicio = QDate(anio, 12, 31);
    Module1::EjercicioCerrado = true;
    QStringList avisos;
    msgbox::setAnswerer([&](const msgbox::Shown& s) {
        avisos << s.text;
        return int(msgbox::vbOK);
    });
    QElapsedTimer t;
    t.start();
    if (m1990) {
        Form81* b = pyg ? nullptr : new Form81;
        Form82* r = pyg ? new Form82 : nullptr;
        if (b) b->Cargar();
        if (r) r->Cargar();
        QCoreApplication::processEvents();
        const double s = double(t.nsecsElapsed()) / 1e9;
        const plan1990::Ventana1990* w = b ? static_cast<plan1990::Ventana1990*>(b) : r;
        std::printf("%.3f\t%d/%d\t%.0f\t%s\n", s, w->VSF1->Rows(), w->VSF3 ? w->VSF3->Rows() : 0, PicoMB(),
                    qPrintable(avisos.join(QStringLiteral(" | ")).left(200).replace(u'\n', u' ')));
        delete b;
        delete r;
        return 0;
    }
    if (pyg) {
        auto* f = new Form106;
        f->DesglosePG = true;
        f->Cargar();
        QCoreApplication::processEvents();
        const double s = double(t.nsecsElapsed()) / 1e9;
        std::printf("%.3f\t%d\t%.0f\t%s\n", s, f->VSF1->Rows(), PicoMB(),
                    qPrintable(avisos.join(QStringLiteral(" | ")).left(200).replace(u'\n', u' ')));
        delete f;
        return 0;
    }
    auto* f = new Form105;
    f->Desglose = true;
    f->Cargar();
    QCoreApplication::processEvents();
    const double s = double(t.nsecsElapsed()) / 1e9;
    std::printf("%.3f\t%d/%d\t%.0f\t%s\n", s, f->VSF1->Rows(), f->VSF3->Rows(), PicoMB(),
                qPrintable(avisos.join(QStringLiteral(" | ")).left(200).replace(u'\n', u' ')));
    delete f;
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
        args.remove(i, 2);
    }
    QDir().mkpath(carpeta);
    const bool reusar = args.removeAll(QStringLiteral("--reusar")) > 0;
    try {
        if (args.size() == 3 && args[0] == u"--llenar") return Llenar(carpeta, args[1], args[2]);
        std::printf("Balance sheet and profit and loss of 2024 beside 2023, both closed, %lld journal lines a year; "
                    "detail on.\n",
                    kLineas);
        std::printf("%-26s %8s %12s %8s\n", "case", "seconds", "rows", "peakMB");
        // The balance sheet on the first two companies, then the profit and loss
        // account on all three.
        const struct {
            const char* que;
            int mas;
            const char* caso;
        } casos[] = {{"balance", 0, "books year"},
                     {"balance", 1, "+10 000 subaccounts"},
                     {"pyg", 0, "P&L books year"},
                     {"pyg", 1, "P&L +10 000 customers"},
                     {"pyg", 2, "P&L +10 000 on its lines"},
                     {"balance1990", 0, "1990 balance sheet"},
                     {"balance1990", 1, "1990 +10 000 subaccounts"},
                     {"pyg1990", 0, "1990 P&L"},
                     {"pyg1990", 1, "1990 P&L +10 000 customers"}};
        QStringList hechas;
        for (const auto& [que, mas, caso] : casos) {
            const int base = QByteArray(que).endsWith("1990") ? kAnio1990 : kAnio;
            const QString emp = Empresa(mas, base);
            const QString anterior = emp + QStringLiteral("/Norval%1.mdb").arg(base - 1);
            if ((!reusar && !hechas.contains(emp)) || !QFile::exists(QDir(carpeta).filePath(anterior)))
                Preparar(carpeta, reusar || !hechas.isEmpty(), mas, base);
            hechas << emp;
            for (int vez = 0; vez < 3; ++vez) {
                QProcess p;
                p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                p.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--dir"), carpeta, QStringLiteral("--llenar"), emp,
                         QString::fromLatin1(que)});
                p.waitForFinished(-1);
                const QStringList c = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(u'\t');
                if (p.exitCode() != 0 || c.size() < 3) {
                    std::printf("%-26s failed\n", caso);
                    continue;
                }
                std::printf("%-26s %8s %12s %8s  %s\n", caso, qPrintable(c[0]),
                            qPrintable(c[1]), qPrintable(c[2]), c.size() > 3 ? qPrintable(c[3]) : "");
                std::fflush(stdout);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 1;
    }
    return 0;
}
