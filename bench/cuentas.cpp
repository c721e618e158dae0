// Benchmark of the chart upkeep on large files: the parking window filled
// with 10 000 subaccounts (read, sorted, area titles placed, grid filled),
// and a subaccount deletion deciding over ten fiscal years whose journals
// hold 1 000 000 lines each (the year list, the journal of every year, the
// open year's and the company's checks, and the deletion).
//
//   bench_cuentas [--dir FOLDER] [--lineas N]      default N: 1000000
//
// The year files are made once in FOLDER (a temporary folder by default)
// and kept there when FOLDER is given, so a second run times only the work.

#include "Medida.h"

#include "accounts/Form21.h"
#include "accounts/eliminar.h"
#include "platform/db.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/DatabaseFiles.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using bench::PicoMB;
using bench::Segundos;

namespace {

// A year file with the generic chart, n subaccounts more over the seven
// areas and n lines of journal over them (none on the subaccount to delete).
void Ejercicio(const QString& ruta, int anio, int subcuentas, qint64 lineas) {
    const QString clave = Module1::ClaveBD();
    bench::AnioDePruebas(ruta, clave, anio);
    db::Connection c(ruta, clave);
    db::Transaction t(c);
    static const char* grupos[] = {"0100", "1572", "2400", "3700", "4430", "5216", "6290"};
    QStringList numeros;
    db::Statement cta = c.prepare(QStringLiteral("INSERT INTO Cuentas (NCuenta, NGrupo, Cuenta, Aparcada, Desde) VALUES (?, ?, ?, ?, ?)"));
    QRandomGenerator rnd(7);
    for (int i = 0; i < subcuentas; ++i) {
        const QString g = QString::fromLatin1(grupos[i % 7]);
        const QString n = g + QStringLiteral("%1").arg(1000 + i, 5, 10, QChar(u'0'));
        const bool aparcada = i % 50 == 0;
        cta.reset();
        cta.bind(1, n).bind(2, g).bind(3, QStringLiteral("Subcuenta %1").arg(rnd.bounded(1000000))).bind(4, aparcada ? 1 : 0).bind(5, aparcada ? anio : 0);
        cta.step();
        numeros << n;
    }
    db::Statement d = c.prepare(QStringLiteral(
        "INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber) VALUES (?, ?, ?, ?, 'Apunte', ?, ?)"));
    for (qint64 i = 0; i < lineas; ++i) {
        const QString fecha = QDate(anio, 1, 1).addDays(int(i * 365 / std::max<qint64>(lineas, 1))).toString(Qt::ISODate);
        d.reset();
        d.bind(1, i / 4 + 1).bind(2, i % 4 + 1).bind(3, fecha).bind(4, numeros[int(rnd.bounded(int(numeros.size())))]);
        d.bind(5, i % 2 ? 0.0 : 10.0).bind(6, i % 2 ? 10.0 : 0.0);
        d.step();
    }
    t.commit();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    QTemporaryDir tmp;
    QString carpeta = tmp.path();
    if (const qsizetype i = args.indexOf(QStringLiteral("--dir")); i >= 0 && i + 1 < args.size()) carpeta = args[i + 1];
    qint64 lineas = 1000000;
    if (const qsizetype i = args.indexOf(QStringLiteral("--lineas")); i >= 0 && i + 1 < args.size()) lineas = args[i + 1].toLongLong();
    QDir().mkpath(carpeta);
    settings::setStoreFolder(QDir(carpeta).filePath(QStringLiteral("ajustes")));
    msgbox::setAnswerer([](const msgbox::Shown& s) {
        std::printf("  mensaje: %s\n", qPrintable(s.text));
        return int(msgbox::vbYes);
    });

    const QString empresa = QDir(carpeta).filePath(QStringLiteral("Emp001"));
    QDir().mkpath(empresa);
    Module1::RutaDatos = carpeta;
    Module1::CarpetaEmpresa = QStringLiteral("Emp001");
    const int ultimo = 2024;
    Module1::EjercicioActual = ultimo;

    // --- The parking window with 10 000 subaccounts.
    const QString ruta = Module1::RutaEjercicio(ultimo);
    const QString base = QDir(carpeta).filePath(QStringLiteral("base-%1.mdb").arg(lineas));
    if (!QFile::exists(base)) {
        std::printf("Making a year with 10 000 subaccounts and %lld journal lines...\n", lineas);
        std::fflush(stdout);
        const double s = Segundos([&] { Ejercicio(base, ultimo, 10000, lineas); });
        std::printf("  made in %.1f s\n", s);
    }
    if (!QFile::exists(Module1::RutaBavar())) dbfiles::create(Module1::RutaBavar(), dbfiles::Kind::Company, Module1::ClaveBD());
    std::vector<fichas::FichaEjercicio> anios;
    for (int a = ultimo - 9; a <= ultimo; ++a) {
        const QString r = Module1::RutaEjercicio(a);
        if (!QFile::exists(r)) QFile::copy(base, r);
        anios.push_back({QString::number(a), QStringLiteral("001"), QStringLiteral("Banco de pruebas")});
    }
    const QString selan = QDir(empresa).filePath(QStringLiteral("Selan.dat"));
    fichas::EscribeEjercicios(selan, anios);
    {
        db::Connection c(ruta, Module1::ClaveBD());  // the schema completed once, as the first opening does
        dbfiles::ensureSchema(c, dbfiles::Kind::Year);
    }

    double mejorF21 = 1e9;
    int filas = 0;
    for (int k = 0; k < 3; ++k) {
        const double s = Segundos([&] {
            Form21& f = forms::form<Form21>();
            filas = f.MSFlexGrid1->Rows();
        });
        mejorF21 = std::min(mejorF21, s);
        forms::unloadAll();
        QCoreApplication::processEvents();
    }
    std::printf("Form21 filled with %d rows (10 000 subaccounts + chart): best of 3 %.3f s\n", filas - 1, mejorF21);

    // --- A deletion deciding over ten years.
    const QString victima = QStringLiteral("629099999");
    double mejor = 1e9, soloDiario = 1e9;
    for (int k = 0; k < 3; ++k) {
        {
            db::Connection c(ruta, Module1::ClaveBD());
            c.execute(QStringLiteral("INSERT OR IGNORE INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES (?, '6290', 'Sin uso')"), {victima});
        }
        bool borrada = false;
        QString uso;
        soloDiario = std::min(soloDiario, Segundos([&] { uso = accounts::UsoEnEjercicios(selan, Module1::CarpetaEmpresa, victima, "Sin uso"); }));
        const double s = Segundos([&] {
            uso = accounts::UsoEnEjercicios(selan, Module1::CarpetaEmpresa, victima, QStringLiteral("Sin uso"));
            db::Connection y;
            if (uso.isEmpty() && Module1::AbrirEjercicio(y)) uso = accounts::UsoEnEjercicioAbierto(y, victima, "Sin uso");
            db::Connection e;
            if (uso.isEmpty() && Module1::AbrirBavar(e)) uso = accounts::UsoEnEmpresa(e, victima, "Sin uso");
            if (uso.isEmpty() && y.isOpen()) borrada = accounts::BorrarSubcuenta(y, victima, false);
        });
        if (!borrada) std::printf("  not deleted: %s\n", qPrintable(uso));
        mejor = std::min(mejor, s);
    }
    std::printf("Subaccount deletion over 10 years of %lld lines each: best of 3 %.3f s (journal of the 10 years %.3f s)\n",
                lineas, mejor, soloDiario);
    std::printf("Peak memory %.0f MB\n", PicoMB());
    return 0;
}
