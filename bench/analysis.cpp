// Benchmark of the income and expense analyses on a large year: 1 000 000
// journal lines on 10 000 subaccounts, of which 3 000 of groups 6 and 7
// carry half the lines, five sectors and a regularisation entry. Times the
// totals of the whole year (every sector and one), the expense list of the
// whole year filled into a grid, and the monthly report, with the peak
// memory.
//
//   bench_analysis [--dir FOLDER] [--reusar] [N]      default N: 1000000

#include "Medida.h"
#include "analysis/Analisis.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const int kAnio = 2024;

// Builds the year file in one transaction that commits at the end. The debit and credit of each
// account are summed in memory while the journal lines go in; the regularisation entry and the
// Mayor table are then written from those sums, without reading the journal back.
void Crear(const QString& ruta, const QString& clave, qint64 n) {
    bench::AnioDePruebas(ruta, clave, kAnio);
    db::Connection c(ruta, clave);
    db::Transaction t(c);
    for (const char* s : {"Norte", "Sur", "Este", "Oeste", "Centro"})
        c.execute(QStringLiteral("INSERT INTO Sectores (Sector) VALUES (?)"), {QString::fromLatin1(s)});
    // 1 500 income and 1 500 expense subaccounts, 7 000 of other groups.
    QStringList ingresos, gastos, otras;
    // A number the generic chart already holds keeps its row, but still joins the list the journal
    // draws from.
    db::Statement cta = c.prepare(QStringLiteral("INSERT OR IGNORE INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES (?1, ?2, ?3)"));
    // Four digits of group plus five of serial: "3700" and 10000 give 370010000. The second digit,
    // 7 here and 6 in "6600", marks income or expense.
    auto alta = [&](const QString& grupo, int i, QStringList& a) {
        const QString n = grupo + QStringLiteral("%1").arg(i, 5, 10, QChar(u'0'));
        cta.reset();
        cta.bind(1, n).bind(2, grupo).bind(3, QStringLiteral("Subcuenta %1").arg(n));
        cta.step();
        a << n;
    };
    for (int i = 0; i < 1500; ++i) alta(QStringLiteral("3700"), 10000 + i, ingresos);
    for (int i = 0; i < 1500; ++i) alta(QStringLiteral("6600"), 10000 + i, gastos);
    // Both groups share one counter, so serials alternate: 157210000, 430010001, 157210002.
    for (int i = 0; i < 7000; ++i) alta(i % 2 ? QStringLiteral("4300") : QStringLiteral("1572"), 10000 + i, otras);

    // The fixed seed gives the same journal for the same n, which keeps runs comparable. Adding or
    // reordering draws in the loop changes all the data after them.
    QRandomGenerator rnd(20240101);
    // The sixth, empty name leaves about a sixth of the entries without a sector.
    const QStringList sectores = {"Norte", "Sur", "Este", "Oeste", "Centro", ""};
    db::Statement ins = c.prepare(QStringLiteral(
        "INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, Sector, Clase) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, '')"));
    QHash<QString, std::pair<double, double>> mayor;
    const QDate inicio(kAnio, 1, 1);
    // Each pass writes a whole entry of two lines, so an odd n yields one line more than asked.
    for (qint64 l = 0, nas = 1; l < n; l += 2, ++nas) {
        const QString fecha = inicio.addDays(int(l * 365 / n)).toString(Qt::ISODate);
        // Whole cents, from 1.00 to 2000.99.
        const double importe = double(100 + rnd.bounded(200000)) / 100.0;
        const bool venta = rnd.bounded(2) == 0;
        const QString a = venta ? ingresos[rnd.bounded(1500)] : gastos[rnd.bounded(1500)];
        const QString b = otras[rnd.bounded(7000)];
        const QString s = sectores[rnd.bounded(6)];
        auto linea = [&](int nap, const QString& cuenta, double debe, double haber) {
            ins.reset();
            ins.bind(1, nas).bind(2, nap).bind(3, fecha).bind(4, cuenta).bind(5, QStringLiteral("Concepto del asiento"))
                .bind(6, debe).bind(7, haber).bind(8, s);
            ins.step();
            auto& m = mayor[cuenta];
            m.first += debe;
            m.second += haber;
        };
        if (venta) {
            linea(1, b, importe, 0);
            linea(2, a, 0, importe);
        } else {
            linea(1, a, importe, 0);
            linea(2, b, 0, importe);
        }
    }
    // The regularisation entry: one line per income and expense account.
    const qint64 reg = n / 2 + 1;
    int nap = 0;
    for (const QString& k : ingresos + gastos) {
        // An account that drew no lines yields a pair of zeros and still gets its line.
        const auto m = mayor.value(k);
        ins.reset();
        // Debit and credit change places to cancel the balance: an account with 0 debit and 500
        // credit gets 500 debit and 0 credit.
        ins.bind(1, reg).bind(2, ++nap).bind(3, QDate(kAnio, 12, 31).toString(Qt::ISODate)).bind(4, k)
            .bind(5, QStringLiteral("Regularización")).bind(6, m.second).bind(7, m.first).bind(8, QString());
        ins.step();
    }
    // The insert statement writes an empty Clase, so the entry is marked afterwards by its number.
    c.execute(QStringLiteral("UPDATE Diario SET Clase = 'R' WHERE NAs = ?"), {reg});
    db::Statement may = c.prepare(QStringLiteral("INSERT INTO Mayor (NCuenta, SaldoD, SaldoH) VALUES (?1, ?2, ?3)"));
    // The regularisation lines did not pass through linea, so these balances are those from before
    // it.
    for (auto it = mayor.cbegin(); it != mayor.cend(); ++it) {
        may.reset();
        may.bind(1, it.key()).bind(2, it->first).bind(3, it->second);
        may.step();
    }
    t.commit();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    // Without --dir the folder is a temporary one, deleted on exit, so --reusar only has an effect
    // together with --dir.
    const auto [carpeta, reusar, n] = bench::LeeOpciones(app.arguments().mid(1), tmp.path(), 1000000);
    // The line count is part of the name, so years of different sizes can share a folder and
    // --reusar picks the one of the size asked for.
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("Norval%1-analisis-%2.mdb").arg(kAnio).arg(n));
    const QString clave = Module1::ClaveBD();
    if (!reusar || !QFile::exists(ruta)) {
        const double s = bench::Segundos([&] { Crear(ruta, clave, n); });
        std::printf("year of %lld lines made in %.1f s\n", n, s);
    }
    const QDate inicio(kAnio, 1, 1), fin(kAnio, 12, 31);
    // Called inside each timed block, so every figure includes opening the file.
    auto abrir = [&] { return db::Connection(ruta, clave); };

    analysis::Totales t, ts;
    const double totales = bench::Segundos([&] {
        db::Connection c = abrir();
        t = analysis::LlenarIyG(c, inicio, fin, analysis::kAmbos, {});
    });
    const double totalesSector = bench::Segundos([&] {
        db::Connection c = abrir();
        ts = analysis::LlenarIyG(c, inicio, fin, analysis::kAmbos, QStringLiteral("Norte"));
    });
    qsizetype filas = 0;
    const double lista = bench::Segundos([&] {
        db::Connection c = abrir();
        const analysis::Lista l = analysis::LlenarMovIyG(c, inicio, fin, false, {});
        DataGrid g;
        g.setCols(8);
        g.setRows(1);
        g.setFixedRows(1);
        g.resize(1200, 800);
        g.show();
        g.appendRows(l.filas);
        // Handles the pending show and paint events before the clock stops, so the grid's drawing
        // counts too.
        QApplication::processEvents();
        // Leaves out the fixed heading row.
        filas = g.Rows() - 1;
    });
    analysis::Meses m;
    const double meses = bench::Segundos([&] {
        db::Connection c = abrir();
        m = analysis::LlenarES(c, {}, inicio);
    });
    std::printf("totals, every sector   %6.2f s  (%lld rows, result %s)\n", totales, qint64(t.filas.size()),
                qPrintable(t.Label6));
    std::printf("totals, one sector     %6.2f s  (%lld rows)\n", totalesSector, qint64(ts.filas.size()));
    std::printf("expense list and grid  %6.2f s  (%lld rows)\n", lista, qint64(filas));
    std::printf("monthly report         %6.2f s  (%lld rows)\n", meses, qint64(m.filas.size()));
    // The peak is that of the whole process, including the making of the year if this run made it;
    // with a reused file it reflects the analyses and the grid.
    std::printf("peak memory            %6.0f MB\n", bench::PicoMB());
    return 0;
}
