// Benchmark of the charts and of the comparison between years: a closed
// year of 1 000 000 journal lines on 10 000 subaccounts (a bank on a
// quarter of them, five sectors, the regularisation and closing entries),
// copied under four earlier year numbers. Times each one-year chart drawn
// in the chart window, the chart of the last five years and the comparison
// grid over the five years (every sector and one), with the peak memory.
//
//   bench_graficos [--dir FOLDER] [--reusar] [N]      default N: 1000000

#include "Medida.h"
#include "analysis/Form40.h"
#include "analysis/Form42.h"
#include "analysis/Graficos.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/settings.h"
#include "shell/DatabaseFiles.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Builds one closed year with a journal whose entries balance and a ledger that agrees with it,
// then drives the real windows over it and prints the time of each drawing. Crear writes the year
// and main copies it under the earlier year numbers, lists the years and sets the current company
// and year in Module1 before a window exists. The chart runs share one Form40, whose fields keep
// their values from one run to the next, so the order of the runs matters. The grid runs share one
// Form42 in the same way.
const int kAnio = 2024;
const QString kBanco = QStringLiteral("157200001");

// Works in one transaction: subaccounts first, then the entries of the year, the two closing
// entries, and last the ledger, which is written from the totals gathered while the journal lines
// went in.
void Crear(const QString& ruta, const QString& clave, qint64 n) {
    bench::AnioDePruebas(ruta, clave, kAnio);
    db::Connection c(ruta, clave);
    db::Transaction t(c);
    for (const char* s : {"Norte", "Sur", "Este", "Oeste", "Centro"})
        c.execute(QStringLiteral("INSERT INTO Sectores (Sector) VALUES (?)"), {QString::fromLatin1(s)});
    QStringList ingresos, gastos, otras;
    db::Statement cta = c.prepare(QStringLiteral("INSERT OR IGNORE INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES (?1, ?2, ?3)"));
    // Adds a subaccount under the group in its first four digits and, when a list is given,
    // records it there so that entries can draw on it.
    auto alta = [&](const QString& n9, QStringList* a) {
        cta.reset();
        cta.bind(1, n9).bind(2, n9.left(4)).bind(3, QStringLiteral("Subcuenta %1").arg(n9));
        cta.step();
        if (a) *a << n9;
    };
    // The list sizes are repeated as the limits of the random draws below (1500, 1500 and 7000).
    // Change them together, or a draw may run past the end of a list or leave subaccounts unused.
    for (int i = 0; i < 1500; ++i) alta(QStringLiteral("3700%1").arg(10000 + i), &ingresos);
    for (int i = 0; i < 1500; ++i) alta(QStringLiteral("6600%1").arg(10000 + i), &gastos);
    for (int i = 0; i < 7000; ++i) alta((i % 2 ? QStringLiteral("4300%1") : QStringLiteral("2400%1")).arg(10000 + i), &otras);
    alta(kBanco, nullptr);
    alta(QStringLiteral("012900002"), nullptr);

    QRandomGenerator rnd(20240101);
    const QStringList sectores = {"Norte", "Sur", "Este", "Oeste", "Centro", ""};
    db::Statement ins = c.prepare(QStringLiteral(
        "INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, Sector, Clase) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"));
    // Debit and credit totals of each subaccount, kept up by linea so that the ledger needs no
    // second pass over the journal.
    QHash<QString, std::pair<double, double>> mayor;
    qint64 nas = 0;
    // Writes one journal line under the current value of nas, which is captured by reference:
    // raise nas before the first line of each entry.
    auto linea = [&](int nap, const QString& fecha, const QString& cuenta, double debe, double haber, const QString& s,
                     const QString& clase) {
        ins.reset();
        ins.bind(1, nas).bind(2, nap).bind(3, fecha).bind(4, cuenta).bind(5, QStringLiteral("Concepto del asiento"))
            .bind(6, debe).bind(7, haber).bind(8, s).bind(9, clase);
        ins.step();
        auto& m = mayor[cuenta];
        m.first += debe;
        m.second += haber;
    };
    const QDate inicio(kAnio, 1, 1);
    // Each turn writes an entry of two lines, so an odd n gives one line more than asked.
    for (qint64 l = 0; l < n; l += 2) {
        ++nas;
        // Spreads the entries evenly over 365 days: with n = 1000000, l = 500000 gives day 182, 1
        // July. The largest offset is 364, 30 December in this leap year, which leaves the 31st to
        // the closing entries.
        const QString fecha = inicio.addDays(int(l * 365 / n)).toString(Qt::ISODate);
        const double importe = double(100 + rnd.bounded(200000)) / 100.0;
        const bool venta = rnd.bounded(2) == 0;
        const QString a = venta ? ingresos[rnd.bounded(1500)] : gastos[rnd.bounded(1500)];
        // About half of the entries take the bank, so with a million lines it gets some 250 000,
        // while one of the other subaccounts gets a few dozen.
        const QString b = rnd.bounded(2) == 0 ? kBanco : otras[rnd.bounded(7000)];
        const QString s = sectores[rnd.bounded(6)];
        // A sale debits b and credits the income subaccount; an expense debits its own subaccount
        // and credits b.
        if (venta) {
            linea(1, fecha, b, importe, 0, s, QString());
            linea(2, fecha, a, 0, importe, s, QString());
        } else {
            linea(1, fecha, a, importe, 0, s, QString());
            linea(2, fecha, b, 0, importe, s, QString());
        }
    }
    // The regularisation and the closing entries, as a closed year has them.
    const QString ultimo = QDate(kAnio, 12, 31).toString(Qt::ISODate);
    const auto antes = mayor;
    const qint64 reg = ++nas;
    int nap = 0;
    double resultado = 0;
    for (const QString& k : ingresos + gastos) {
        const auto m = antes.value(k);
        // Swapping the totals levels the subaccount: debit 0 and credit 500 get a debit of 500. A
        // subaccount without movements still gets a line, of zeros.
        linea(++nap, ultimo, k, m.second, m.first, QString(), QStringLiteral("R"));
        resultado += m.first - m.second;
    }
    // Takes the other side of the whole entry. Income of 500 against expenses of 300 leaves
    // resultado at -200, so 200 goes to the credit; a loss goes to the debit.
    linea(++nap, ultimo, QStringLiteral("012900002"), resultado > 0 ? resultado : 0, resultado < 0 ? -resultado : 0, QString(),
          QStringLiteral("R"));
    const qint64 fin = ++nas;
    nap = 0;
    // The loop walks this copy because linea changes mayor at each call. It is taken after the
    // regularisation, so the result just posted is closed too.
    const auto tras = mayor;
    for (auto it = tras.cbegin(); it != tras.cend(); ++it) {
        // The second digit is the one that tells income and expenses apart (3700..., 6600...); the
        // entry before has already levelled those.
        const QChar g = it.key()[1];
        if (g == u'6' || g == u'7') continue;
        const double s = it->first - it->second;
        // The line goes on the side opposite to the balance: a debit balance of 80 is credited 80.
        // Exact zeros get no line.
        if (s != 0) linea(++nap, ultimo, it.key(), s < 0 ? -s : 0, s > 0 ? s : 0, QString(), QStringLiteral("F"));
    }
    db::Statement may = c.prepare(QStringLiteral("INSERT INTO Mayor (NCuenta, SaldoD, SaldoH) VALUES (?1, ?2, ?3)"));
    for (auto it = mayor.cbegin(); it != mayor.cend(); ++it) {
        may.reset();
        may.bind(1, it.key()).bind(2, it->first).bind(3, it->second);
        may.step();
    }
    // The numbers of both entries are stored with the closed mark, beside the classes R and F on
    // their lines.
    c.execute(QStringLiteral("UPDATE Empresa SET EjCerrado = 1, NAsReg = ?, NAsFin = ?"), {reg, fin});
    t.commit();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const auto [carpeta, reusar, n] = bench::LeeOpciones(app.arguments().mid(1), tmp.path(), 1000000);
    settings::setStoreFolder(QDir(carpeta).filePath(QStringLiteral("ajustes")));
    const QString empresa = QDir(carpeta).filePath(QStringLiteral("Emp001"));
    QDir().mkpath(empresa);
    const QString clave = Module1::ClaveBD();
    const QString ruta = QDir(empresa).filePath(QStringLiteral("Norval%1.mdb").arg(kAnio));
    if (!reusar || !QFile::exists(ruta)) {
        const double s = bench::Segundos([&] { Crear(ruta, clave, n); });
        std::printf("year of %lld lines made in %.1f s\n", n, s);
        const QString selan = QDir(empresa).filePath(QStringLiteral("Selan.dat"));
        // Years are added to this list one by one, so it starts anew together with the files.
        QFile::remove(selan);
        for (int y = kAnio - 4; y <= kAnio; ++y) {
            const QString r = QDir(empresa).filePath(QStringLiteral("Norval%1.mdb").arg(y));
            // Byte copies: their lines keep the dates of the year copied.
            if (y != kAnio) {
                // QFile::copy does not overwrite, so a copy from an earlier run has to go first.
                QFile::remove(r);
                QFile::copy(ruta, r);
            }
            fichas::AnadeEjercicio(selan, {QString::number(y), QStringLiteral("001"), QStringLiteral("Banco de pruebas")});
        }
    }
    // The company's own file, so that the folder opens in the program too.
    const QString bavar = QDir(empresa).filePath(QStringLiteral("Bavar.mdb"));
    if (!QFile::exists(bavar)) dbfiles::create(bavar, dbfiles::Kind::Company, clave);
    Module1::RutaDatos = carpeta;
    Module1::CarpetaEmpresa = QStringLiteral("Emp001");
    Module1::EjercicioActual = kAnio;
    Module1::InicioEjercicio = QDate(kAnio, 1, 1);
    Module1::FinEjercicio = QDate(kAnio, 12, 31);
    Module1::EjercicioCerrado = true;

    Form40 f;
    f.show();
    QApplication::processEvents();
    // Chooses the chart's name in the list before the clock starts. Events are processed inside
    // the timing so that the pending repaint counts as well as the gathering of data.
    auto tema = [&](const char* nombre, const std::function<void()>& dibuja) {
        f.Combo1->setCurrentIndex(f.Combo1->findText(QString::fromUtf8(nombre)));
        const double s = bench::Segundos([&] {
            dibuja();
            QApplication::processEvents();
        });
        std::printf("%-40s %6.2f s  (%zu series)\n", nombre, s, f.dibujo().series.size() + f.dibujo().series2.size());
    };
    tema("Ingresos del ejercicio", [&] { f.Param = 3; f.ClaseChart = 1; f.GenerarC1D(); });
    tema("Gastos del ejercicio", [&] { f.Param = 6; f.ClaseChart = 1; f.GenerarC1D(); });
    tema("Ingresos y Gastos del ejercicio", [&] { f.ClaseChart = 3; f.GenerarIG(); });
    tema("Ingresos y Gastos por meses", [&] { f.ClaseChart = 5; f.GenerarIGM(); });
    tema("Movimientos de una Cuenta por meses", [&] {
        f.ClaseChart = 2;
        f.CuentaDist = kBanco;
        f.NCuentaDist = QStringLiteral("Banco");
        f.GenerarMovC();
    });
    // ClaseChart is still 2 from the run before. This subaccount has about 170 lines in a million,
    // against the bank's 250 000, so the pair shows how the time depends on the lines found.
    tema("Movimientos de una Cuenta por meses", [&] {
        f.CuentaDist = QStringLiteral("370010000");
        f.GenerarMovC();
    });
    tema("Comparación de los últimos años", [&] {
        f.ClaseChart = 6;
        f.AñosMax = kAnio;
        f.AñosCMP = 5;
        f.CuentaDist = QStringLiteral("600000000");
        f.NCuentaDist = QStringLiteral("Gastos/Pérdidas");
        f.GenerarCMP();
    });
    // Keeps the class, last year and number of years set just above; only the account changes.
    tema("Comparación de los últimos años", [&] {
        f.CuentaDist = kBanco;
        f.GenerarCMP();
    });

    {
        // The same gathering without a window, to tell how much of the chart's time is drawing.
        std::vector<analysis::MesesAnio> v;
        const double s = bench::Segundos([&] { analysis::PorAnios(kAnio, 5, -1, QStringLiteral("600000000"), QString(), v); });
        std::printf("%-40s %6.2f s\n", "five years' sums alone", s);
    }
    Form42 g;
    g.show();
    // Makes the choices outside the timing: first year 2020, five years and the sector. Only the
    // command and the repaint are measured, and the cell printed after TOTAL lets the figures of
    // two runs be compared.
    auto comparacion = [&](const char* que, const QString& sector) {
        g.Option1->click();
        g.Combo3->setCurrentIndex(6);
        g.Combo5->setCurrentIndex(g.Combo5->findText(QString::number(kAnio - 4)));
        g.Combo4->setCurrentIndex(g.Combo4->findText(QStringLiteral("5")));
        g.Combo7->setCurrentIndex(g.Combo7->findText(sector));
        const double s = bench::Segundos([&] {
            g.Command3_Click();
            QApplication::processEvents();
        });
        std::printf("%-40s %6.2f s  (TOTAL %s)\n", que, s, qPrintable(g.MSFlexGrid1->TextMatrix(13, 5)));
    };
    comparacion("comparison grid, five years", QString());
    comparacion("comparison grid, five years, one sector", QStringLiteral("Norte"));
    std::printf("peak memory %.0f MB\n", bench::PicoMB());
    return 0;
}
