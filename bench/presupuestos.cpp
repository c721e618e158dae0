// Benchmark of the budget against actual: a budget of 500 lines over a
// year of 1 000 000 journal lines on 300 income and 300 expense subaccounts
// (half the lines) and 2 000 others, five sectors and a regularisation
// entry. Times the window's whole fill (the budget file read once, one pass
// over the period's lines, the grid) for the year, for March to May and for
// one sector, with the peak memory.
//
//   QT_QPA_PLATFORM=offscreen bench_presupuestos [--dir FOLDER] [--reusar] [N]   default N: 1000000

#include "Medida.h"
#include "budgets/Form49.h"
#include "budgets/Presupuesto.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const int kAnio = 2024;

// Hands back in ingresos and gastos the numbers it creates, because main picks the budget's
// subaccounts from those lists. All the inserts after the base year share one transaction.
void Crear(const QString& ruta, const QString& clave, qint64 n, QStringList& ingresos, QStringList& gastos) {
    bench::AnioDePruebas(ruta, clave, kAnio);
    db::Connection c(ruta, clave);
    db::Transaction t(c);
    for (const char* s : {"Norte", "Sur", "Este", "Oeste", "Centro"})
        c.execute(QStringLiteral("INSERT INTO Sectores (Sector) VALUES (?)"), {QString::fromLatin1(s)});
    QStringList otras;
    db::Statement cta = c.prepare(QStringLiteral("INSERT OR IGNORE INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES (?1, ?2, ?3)"));
    // The number is the group plus five digits: group 3700 with i 10000 gives 370010000. OR IGNORE
    // leaves a subaccount that is already there as it is, and its number still goes into the list.
    auto alta = [&](const QString& grupo, int i, QStringList& a) {
        const QString k = grupo + QStringLiteral("%1").arg(i, 5, 10, QChar(u'0'));
        cta.reset();
        cta.bind(1, k).bind(2, grupo).bind(3, QStringLiteral("Subcuenta %1").arg(k));
        cta.step();
        a << k;
    };
    for (int i = 0; i < 300; ++i) alta(QStringLiteral("3700"), 10000 + i, ingresos);
    for (int i = 0; i < 300; ++i) alta(QStringLiteral("6600"), 10000 + i, gastos);
    for (int i = 0; i < 2000; ++i) alta(i % 2 ? QStringLiteral("4300") : QStringLiteral("1572"), 10000 + i, otras);

    QRandomGenerator rnd(20240101);
    // The empty string is the sixth choice, so about one entry in six has no sector. The fixed
    // seed above draws the same entries for the same n.
    const QStringList sectores = {"Norte", "Sur", "Este", "Oeste", "Centro", ""};
    db::Statement ins = c.prepare(QStringLiteral(
        "INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, Sector, Clase) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"));
    const QDate inicio(kAnio, 1, 1);
    auto linea = [&](qint64 nas, int nap, const QString& fecha, const QString& cuenta, double debe, double haber,
                     const QString& s, const QString& clase) {
        ins.reset();
        ins.bind(1, nas).bind(2, nap).bind(3, fecha).bind(4, cuenta).bind(5, QStringLiteral("Concepto del asiento"))
            .bind(6, debe).bind(7, haber).bind(8, s).bind(9, clase);
        ins.step();
    };
    for (qint64 l = 0, nas = 1; l < n; l += 2, ++nas) {
        const QString fecha = inicio.addDays(int(l * 365 / n)).toString(Qt::ISODate);
        const double importe = double(100 + rnd.bounded(200000)) / 100.0;
        const bool venta = rnd.bounded(2) == 0;
        const QString a = venta ? ingresos[rnd.bounded(300)] : gastos[rnd.bounded(300)];
        const QString b = otras[rnd.bounded(2000)];
        const QString s = sectores[rnd.bounded(6)];
        // A sale debits the other account and credits income; otherwise the expense is debited and
        // the other account credited. One line of each pair thus lands on an income or expense
        // subaccount.
        if (venta) {
            linea(nas, 1, fecha, b, importe, 0, s, {});
            linea(nas, 2, fecha, a, 0, importe, s, {});
        } else {
            linea(nas, 1, fecha, a, importe, 0, s, {});
            linea(nas, 2, fecha, b, 0, importe, s, {});
        }
    }
    // These 600 lines come on top of n, one for each income and expense subaccount. With n 1000000
    // the loop used entries 1 to 500000 and this one is 500001. Debit and credit are both 1, so no
    // balance changes.
    int nap = 0;
    for (const QString& k : ingresos + gastos)
        linea(n / 2 + 1, ++nap, QDate(kAnio, 12, 31).toString(Qt::ISODate), k, 1, 1, {}, QStringLiteral("R"));
    t.commit();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    // Without --dir the year goes to the temporary folder, deleted with tmp at the end, so
    // --reusar only helps together with --dir.
    const auto [carpeta, reusar, n] = bench::LeeOpciones(app.arguments().mid(1), tmp.path(), 1000000);
    QDir().mkpath(carpeta + QStringLiteral("/Emp001"));
    Module1::RutaDatos = carpeta;
    Module1::CarpetaEmpresa = QStringLiteral("Emp001");
    const QString ruta = Module1::RutaEjercicio(kAnio);
    const QString clave = Module1::ClaveBD();
    QStringList ingresos, gastos;
    if (!reusar || !QFile::exists(ruta)) {
        const double s = bench::Segundos([&] { Crear(ruta, clave, n, ingresos, gastos); });
        std::printf("year of %lld lines made in %.1f s\n", n, s);
    } else {
        // The lists must match those of Crear, so the numbers are rebuilt by the same pattern,
        // 370010000 to 370010299 for income. N has no effect on a reused year.
        for (int i = 0; i < 300; ++i) ingresos << QStringLiteral("3700%1").arg(10000 + i, 5, 10, QChar(u'0'));
        for (int i = 0; i < 300; ++i) gastos << QStringLiteral("6600%1").arg(10000 + i, 5, 10, QChar(u'0'));
    }

    // 500 budget lines: 250 income and 250 expense subaccounts, a few of them twice.
    std::vector<presupuestos::PartidaPresupuesto> partidas;
    for (int i = 0; i < 500; ++i) {
        presupuestos::PartidaPresupuesto p;
        const bool ing = i % 2 == 0;
        // i / 2 runs from 0 to 249 and wraps at 240, so the first ten subaccounts of each kind
        // come twice: i 480 takes income number 0 again, as i 0 did.
        p.NCuenta = (ing ? ingresos : gastos)[(i / 2) % 240];
        p.Año = QString::number(kAnio);
        p.Tipo = ing ? QStringLiteral("I") : QStringLiteral("G");
        // Slot 0 holds 12 and the amounts sit in slots 1 to 12, by month number. The first line
        // has 1000 a month and 12000 a year.
        p.Meses[0] = 12;
        for (int m = 1; m <= 12; ++m) p.Meses[size_t(m)] = 1000 + i;
        p.ImporteAnual = 12 * (1000 + i);
        partidas.push_back(p);
    }
    const QString prt = presupuestos::RutaPresupuesto(QStringLiteral("Banco"));
    presupuestos::Guardar(prt, partidas);

    auto llenar = [&](const QDate& d1, const QDate& d2, float per, const QString& sector) {
        if (!sector.isEmpty()) {
            // The sector is written into the shared lines and saved before the clock starts. It
            // stays there for later calls, so the run with a sector has to come last.
            for (auto& p : partidas) p.Sector = sector;
            presupuestos::Guardar(prt, partidas);
        }
        Form49& v = forms::form<Form49>();
        v.Nom = QStringLiteral("Banco");
        v.Ruta = prt;
        v.FOrden1 = d1;
        v.FOrden2 = d2;
        v.Per = per;
        int filas = 0;
        const double s = bench::Segundos([&] {
            v.LlenarAño();
            // Pending events are handled inside the timing, so painting that the fill has queued
            // counts too.
            QApplication::processEvents();
            filas = v.MSFlexGrid1->Rows();
        });
        return std::make_pair(s, filas);
    };
    const auto anual = llenar(QDate(kAnio, 1, 1), QDate(kAnio, 12, 31), 12, {});
    const auto meses = llenar(QDate(kAnio, 3, 1), QDate(kAnio, 5, 31), 3, {});
    const auto sector = llenar(QDate(kAnio, 1, 1), QDate(kAnio, 12, 31), 12, QStringLiteral("Norte"));
    std::printf("whole year            %6.2f s  (%d rows)\n", anual.first, anual.second);
    std::printf("March to May          %6.2f s  (%d rows)\n", meses.first, meses.second);
    std::printf("whole year, a sector  %6.2f s  (%d rows)\n", sector.first, sector.second);
    std::printf("peak memory           %6.0f MB\n", bench::PicoMB());
    // Done while app still exists, since Qt widgets must not outlive it.
    forms::unloadAll();
    return 0;
}
