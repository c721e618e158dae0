// Benchmark of the asset register on a company of 10 000 elements over a
// year of 10 000 subaccounts: the register filled and shown, and the
// depreciation run over every element, one entry per element and grouped by
// accumulated-depreciation subaccount, with the peak memory.
//
//   bench_inventario [--dir FOLDER]
//
// The files are made once in FOLDER (a temporary folder by default) and kept
// there when FOLDER is given; each run works on fresh copies.

#include "Medida.h"

#include "assets/Amortizacion.h"
#include "assets/Form99.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using bench::PicoMB;
using bench::Segundos;

namespace {

// Makes a year file and an asset register once as base files, then times the register window and
// the depreciation run on working copies of them. Crear ties the two together: the subaccounts
// named by the elements are among those it puts in the year. The copies sit at the paths Module1
// gives for the current year and company, which is where the window and the run find them. They
// are renewed before each depreciation run, since a run posts entries.
void Crear(const QString& ejercicio, const QString& bavar) {
    const QString clave = Module1::ClaveBD();
    dbfiles::create(ejercicio, dbfiles::Kind::Year, clave);
    {
        db::Connection c(ejercicio, clave);
        dbfiles::loadGenericChart(c, 2024);
        c.execute(QStringLiteral("INSERT INTO Empresa (Nombre, FechaIni) VALUES ('Banco de pruebas', '2024-01-01')"));
        db::Transaction t(c);
        db::Statement cta = c.prepare(QStringLiteral("INSERT INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES (?, ?, ?)"));
        // 100 accumulated-depreciation and 20 charge subaccounts among 10 000.
        for (int i = 0; i < 10000; ++i) {
            // The number i goes into the subaccount too, so the ranges are 028100000 to 028100099
            // and 668100100 to 668100119; the remaining 9880 fall in 4300. The elements below
            // depend on these ranges.
            const QString g = i < 100 ? QStringLiteral("0281") : i < 120 ? QStringLiteral("6681") : QStringLiteral("4300");
            cta.reset();
            cta.bindAll({g + QStringLiteral("%1").arg(i, 5, 10, QChar(u'0')), g, QStringLiteral("Subcuenta %1").arg(i)});
            cta.step();
        }
        t.commit();
    }
    dbfiles::create(bavar, dbfiles::Kind::Company, clave);
    db::Connection b(bavar, clave);
    db::Transaction t(b);
    for (int i = 1; i <= 20; ++i)
        b.execute(QStringLiteral("INSERT INTO Centros (Localizacion) VALUES (?)"), {QStringLiteral("Centro %1").arg(i)});
    db::Statement ins = b.prepare(QStringLiteral(
        "INSERT INTO Inventario (NElemento, Nombre, Naturaleza, NCentro, Proveedor, FechaAdq, Importe, Amortizable, "
        "Porcentaje, SubctaAmort, SubctaDota, Amortizado) VALUES (?, ?, 'Material', ?, ?, ?, ?, -1, ?, ?, ?, 0)"));
    for (int i = 1; i <= 10000; ++i) {
        ins.reset();
        // Element 125 is in centre 6, costs 1125.00 at 10 per cent, and uses 028100025 and
        // 668100105. Each accumulated-depreciation subaccount serves 100 elements. The purchase
        // dates run from 1 January 2020 to 8 February 2024, so some elements are bought within the
        // year being depreciated.
        ins.bindAll({i, QStringLiteral("Elemento %1").arg(i), 1 + i % 20, QStringLiteral("Fra %1").arg(i),
                     QDate(2020, 1, 1).addDays(i % 1500).toString(Qt::ISODate), 1000.0 + i, 5.0 + i % 20,
                     QStringLiteral("0281%1").arg(i % 100, 5, 10, QChar(u'0')),
                     QStringLiteral("6681%1").arg(100 + i % 20, 5, 10, QChar(u'0'))});
        ins.step();
    }
    t.commit();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString carpeta = bench::LeeOpciones(app.arguments().mid(1), tmp.path(), 0).carpeta;
    bench::EmpresaDePruebas(carpeta);
    // Nobody is there to press a button, so each message is printed and answered Yes; otherwise a
    // box would stop the run.
    msgbox::setAnswerer([&](const msgbox::Shown& s) {
        std::printf("  mensaje: %s\n", qPrintable(s.text));
        return int(msgbox::vbYes);
    });

    const QString baseAnio = QDir(carpeta).filePath(QStringLiteral("Anio-base.mdb"));
    const QString baseEmpresa = QDir(carpeta).filePath(QStringLiteral("Bavar-base.mdb"));
    // Crear makes the company file second, so its presence stands for both. When it is absent, a
    // year file left from before is removed and the pair is made together.
    if (!QFile::exists(baseEmpresa)) {
        std::printf("Making a year of 10 000 subaccounts and a register of 10 000 elements...\n");
        std::fflush(stdout);
        QFile::remove(baseAnio);
        std::printf("  made in %.1f s\n", Segundos([&] { Crear(baseAnio, baseEmpresa); }));
    }
    // Puts both working files back to their starting state. No connection to them may be open at
    // this point; the two opened at the end close when the lambda returns.
    auto copias = [&] {
        for (const auto& [de, a] : {std::pair{baseAnio, Module1::RutaEjercicio()}, std::pair{baseEmpresa, Module1::RutaBavar()}}) {
            // Needed because QFile::copy refuses to write over an existing file.
            QFile::remove(a);
            QFile::copy(de, a);
        }
        db::Connection c = Module1::ConexionBavar();  // the schema completed once, as the first opening does
        db::Connection y = Module1::ConexionEjercicio();
    };
    copias();

    double llenar = 1e9;
    int filas = 0;
    for (int k = 0; k < 3; ++k) {
        // The timing covers building the window, filling it and painting it. Unloading it after
        // each round makes the next one start from nothing.
        const double s = Segundos([&] {
            Form99& f = forms::form<Form99>();
            f.show();
            QCoreApplication::processEvents();
            // The heading row is not counted.
            filas = f.VSF1->Rows() - 1;
        });
        llenar = std::min(llenar, s);
        forms::unloadAll();
        QCoreApplication::processEvents();
    }
    std::printf("register filled and shown (Todos): %d rows, best of 3 %.3f s (target 1.0)\t%.0f MB\n", filas, llenar,
                PicoMB());

    for (bool agrupar : {false, true}) {
        // Without new copies the grouped run would start from elements the first run had already
        // depreciated.
        copias();
        assets::Resultado r;
        const double s = Segundos([&] {
            db::Connection c = Module1::ConexionEjercicio();
            // A named object, so that it lasts until Amortizar returns and is destroyed before the
            // connection it was given.
            assets::ConBavar enlace(c);
            assets::Opciones o;
            o.fecha = Module1::FinEjercicio;
            o.agrupar = agrupar;
            o.inicioEjercicio = Module1::InicioEjercicio;
            o.finEjercicio = Module1::FinEjercicio;
            r = assets::Amortizar(c, o);
        });
        // Grouping brings 10 000 elements down to the 100 accumulated-depreciation subaccounts,
        // hence the lower target.
        std::printf("run to 31/12 over 10 000 elements, %s: %zu entries in %.3f s (target %.1f)\t%.0f MB\n",
                    agrupar ? "grouped" : "one entry per element", r.asientos.size(), s, agrupar ? 2.0 : 5.0, PicoMB());
    }
    forms::unloadAll();
    return 0;
}
