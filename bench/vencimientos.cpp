// Benchmark of the due-dates register on a company of 100 000 due dates over
// a year of 10 000 subaccounts: the register filled and shown with "Todos"
// and "Vencidos", one posting (files opened included), and the deletion of
// the 50 000 due dates before today, with the peak memory.
//
//   bench_vencimientos [--dir FOLDER]
//
// The files are made once in FOLDER (a temporary folder by default) and kept
// there when FOLDER is given; the deletion works on a copy of the company.

#include "Medida.h"

#include "platform/db.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "treasury/Form89.h"
#include "treasury/Vencimientos.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

using bench::PicoMB;
using bench::Segundos;

namespace {

// A fixed today, so that the same rows are overdue on every run. It lies 182 days after 1 January
// 2024, a leap year, which is where the first half of the due dates stops.
const QDate kHoy(2024, 7, 1);

// Writes the year first and then the company, because the due dates take their subaccounts from
// the list gathered while the year is filled.
void Crear(const QString& ejercicio, const QString& bavar) {
    const QString clave = Module1::ClaveBD();
    dbfiles::create(ejercicio, dbfiles::Kind::Year, clave);
    QStringList terceros;
    {
        db::Connection c(ejercicio, clave);
        dbfiles::loadGenericChart(c, 2024);
        c.execute(QStringLiteral("INSERT INTO Empresa (Nombre, FechaIni) VALUES ('Banco de pruebas', '2024-01-01')"));
        db::Transaction t(c);
        db::Statement cta = c.prepare(QStringLiteral("INSERT INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES (?, ?, ?)"));
        static const char* grupos[] = {"4300", "4000", "4100", "5720"};
        for (int i = 0; i < 10000; ++i) {
            const QString g = QString::fromLatin1(grupos[i % 4]);
            // Four digits of the account and five of the serial: i = 3 gives 572000003, the
            // account that every due date below carries as NCuenta2.
            const QString n = g + QStringLiteral("%1").arg(i, 5, 10, QChar(u'0'));
            cta.reset();
            cta.bindAll({n, g, QStringLiteral("Subcuenta %1").arg(i)});
            cta.step();
            // The 5720 subaccounts are left out, so 7500 of the 10 000 can be drawn as the other
            // party of a due date.
            if (i % 4 != 3) terceros << n;
        }
        t.commit();
    }
    dbfiles::create(bavar, dbfiles::Kind::Company, clave);
    db::Connection b(bavar, clave);
    db::Transaction t(b);
    db::Statement ins = b.prepare(QStringLiteral(
        "INSERT INTO Vencimientos (IdVenc, Tipo, FechaE, FechaV, Forma, NCuenta1, NCuenta2, Concepto, Importe, "
        "Situacion, Documento) VALUES (?,?,?,?,'Efecto',?,?,?,?,?,?)"));
    QRandomGenerator rnd(7);
    // Integer division spreads the rows evenly: the first 50 000 get offsets 0 to 181, 1 January
    // to 30 June, and the rest 0 to 182, 1 July to 30 December. No row of the first half reaches
    // kHoy.
    for (int i = 0; i < 100000; ++i) {
        // Half of them before today, half from today on.
        const QDate v = i < 50000 ? QDate(2024, 1, 1).addDays(i * 182 / 50000) : kHoy.addDays((i - 50000) * 183 / 50000);
        const bool cobro = i % 2 == 0;
        ins.reset();
        // Each due date is issued 30 days before it falls due, for 100 to 1099, and all start as
        // pending, so any row can still be posted.
        ins.bindAll({45000.0 + i / 100000.0, cobro ? QStringLiteral("Cobro") : QStringLiteral("Pago"),
                     v.addDays(-30).toString(Qt::ISODate), v.toString(Qt::ISODate),
                     terceros[int(rnd.bounded(int(terceros.size())))], QStringLiteral("572000003"),
                     QStringLiteral("Factura %1").arg(i), 100.0 + i % 1000, QStringLiteral("Pendiente"),
                     QStringLiteral("D%1").arg(i)});
        ins.step();
    }
    t.commit();
}

}  // namespace

int main(int argc, char** argv) {
    // Without a platform chosen outside, the windows are drawn off screen. Qt reads the variable
    // when the QApplication is built, so this must stay above it.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const QString carpeta = bench::LeeOpciones(app.arguments().mid(1), tmp.path(), 0).carpeta;
    bench::EmpresaDePruebas(carpeta);
    settings::SaveSetting("NorvaltaPro", "Datos", "TipoVenc", "Todos");
    settings::SaveSetting("NorvaltaPro", "Datos", "VerVenc", "SI");
    int mensajes = 0;
    // Nobody is there to click, so each message box is answered with yes. Texts that do not begin
    // with "Desea" are also printed, which brings unexpected messages into the output.
    msgbox::setAnswerer([&](const msgbox::Shown& s) {
        if (!s.text.startsWith(u"Desea")) std::printf("  mensaje: %s\n", qPrintable(s.text));
        ++mensajes;
        return int(msgbox::vbYes);
    });
    // The window must take the same today as the data, or the overdue rows would depend on the day
    // of the run.
    Form89::Hoy = [] { return kHoy; };

    const QString base = QDir(carpeta).filePath(QStringLiteral("Bavar-base.mdb"));
    if (!QFile::exists(base)) {
        std::printf("Making a year of 10 000 subaccounts and a company of 100 000 due dates...\n");
        std::fflush(stdout);
        // The year and the base company belong together, since the due dates name its subaccounts;
        // a missing base therefore remakes both.
        QFile::remove(Module1::RutaEjercicio());
        std::printf("  made in %.1f s\n", Segundos([&] { Crear(Module1::RutaEjercicio(), base); }));
    }
    // Posting and deleting change the company, so the work is done on a copy and the base stays as
    // made for the next run.
    QFile::remove(Module1::RutaBavar());
    QFile::copy(base, Module1::RutaBavar());
    {
        db::Connection c = Module1::ConexionBavar();  // the schema completed once, as the first opening does
        db::Connection y = Module1::ConexionEjercicio();
    }

    double llenar = 1e9;
    int filas = 0;
    for (int k = 0; k < 3; ++k) {
        // The time covers building the window, showing it and the pending events, so the painting
        // is included. The heading row is taken off the count.
        const double s = Segundos([&] {
            Form89& f = forms::form<Form89>();
            f.show();
            QCoreApplication::processEvents();
            filas = f.VSF1->Rows() - 1;
        });
        llenar = std::min(llenar, s);
        // Only the first two windows are unloaded. The third stays open and filled for the
        // postings below.
        if (k < 2) forms::unloadAll();
        QCoreApplication::processEvents();
    }
    std::printf("register filled and shown (Todos, Vencidos): %d rows, best of 3 %.3f s (target 0.5)\t%.0f MB\n", filas,
                llenar, PicoMB());

    Form89& f = forms::form<Form89>();
    double contabilizar = 1e9;
    for (int k = 0; k < 3; ++k) {
        // A different row each round, 50001 to 50003, so that no round meets a due date already
        // posted by the one before.
        const int fila = 50001 + k;
        contabilizar = std::min(contabilizar, Segundos([&] { f.Contabilizar(fila); }));
        // A collection ends as Cobrado and a payment as Pagado; anything else means the posting
        // did not go through.
        if (f.VSF1->TextMatrix(fila, treasury::vSituacion) != u"Cobrado" &&
            f.VSF1->TextMatrix(fila, treasury::vSituacion) != u"Pagado")
            std::printf("  posting of row %d not done\n", fila);
    }
    std::printf("one posting, files opened: best of 3 %.3f s (target 0.3)\t%.0f MB\n", contabilizar, PicoMB());

    int borradas = 0;
    const double borrar = Segundos([&] {
        db::Connection b;
        // The opening is part of the measured time. If it does not return 1, nothing is deleted
        // and the count stays 0.
        if (Module1::AbrirBavar(b) == 1) borradas = treasury::EliminarAnteriores(b, kHoy);
    });
    std::printf("deleting the due dates before today: %d rows in %.3f s (target 1.0)\t%.0f MB\n", borradas, borrar,
                PicoMB());
    // The company is put back from the base, so the window has the same 50 000 rows to delete as
    // the direct call had.
    QFile::remove(Module1::RutaBavar());
    QFile::copy(base, Module1::RutaBavar());
    f.FilaVenc = 1;
    const double ventana = Segundos([&] { f.EliminarVenc(0); });
    std::printf("the same from the window, with the refill: %d rows left, %.3f s\t%.0f MB\n", f.VSF1->Rows() - 1,
                ventana, PicoMB());
    // The windows are unloaded while the QApplication still exists.
    forms::unloadAll();
    return 0;
}
