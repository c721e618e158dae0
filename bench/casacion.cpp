// Benchmark of the ticking window on a large year: a year of N journal lines
// (default 1 000 000) of which 200 000 lie in 50 000 complete matchings, and
// 20 000 open starts each with one line of the same document waiting to
// join it. Times the ticking window's full view (its load), the
// verification, and "Todos los registros" joining the 20 000 lines, with the
// peak memory.
//
//   bench_casacion [--dir FOLDER] [N]

#include "Medida.h"
#include "matching/Casacion.h"
#include "matching/Form86.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/window.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Fills a fresh year database and then measures the matching code on it, all in one process. The
// shared settings in Module1 are set first, because the later calls find the year's file through
// them. The rows go in through one connection, which closes before the timed steps open their own.
// Those steps run in a fixed order: a bare read, the form's load, the joining by document and the
// verification, which therefore works on the data the joining left.
const int kAnio = 2024;

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform when constructed. A value already
    // set in the environment wins, so the run can also use a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTemporaryDir tmp;
    QString carpeta = tmp.path();
    if (const qsizetype i = args.indexOf(QStringLiteral("--dir")); i >= 0 && i + 1 < args.size()) {
        carpeta = args[i + 1];
        args.remove(i, 2);
    }
    const qint64 n = args.isEmpty() ? 1000000 : args[0].toLongLong();
    const qint64 kCasadas = 200000, kMatchings = 50000, kDoc = 20000;
    // The fixed part takes 200000 + 2 * 20000 = 240000 lines, and at least two more must remain as
    // filler. Text that is not a number converts to 0 and stops here too.
    if (n < kCasadas + 2 * kDoc + 2) {
        std::fprintf(stderr, "N must be at least %lld\n", kCasadas + 2 * kDoc + 2);
        return 1;
    }
    try {
        QDir(carpeta).mkpath(QStringLiteral("Emp001"));
        Module1::RutaDatos = carpeta;
        Module1::CarpetaEmpresa = QStringLiteral("Emp001");
        Module1::EjercicioActual = kAnio;
        const QString ruta = Module1::RutaEjercicio();
        // With --dir, the file of an earlier run may still be there, and its lines would add to
        // the new ones.
        QFile::remove(ruta);
        const QString clave = Module1::ClaveBD();
        dbfiles::create(ruta, dbfiles::Kind::Year, clave);
        {
            db::Connection c(ruta, clave);
            dbfiles::loadGenericChart(c, kAnio);
            c.execute(QStringLiteral("INSERT INTO Empresa (Nombre, FechaIni) VALUES ('Banco de pruebas', '2024-01-01')"));
            // One transaction around all the inserts; otherwise SQLite would commit each line on
            // its own, which is far slower.
            db::Transaction t(c);
            auto cuenta = c.prepare(QStringLiteral("INSERT OR IGNORE INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES (?, '4430', ?)"));
            for (int i = 0; i < 300; ++i) {
                cuenta.reset();
                // The number is padded to five digits, so i = 0 gives 443000100 and i = 299 gives
                // 443000399, the same range that cli produces below.
                cuenta.bindAll({QStringLiteral("4430%1").arg(i + 100, 5, 10, QChar(u'0')), QStringLiteral("Cliente %1").arg(i)});
                cuenta.step();
            }
            auto ins = c.prepare(QStringLiteral(
                "INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, Documento, CasacionN, CasacionH) "
                "VALUES (?, ?, ?, ?, 'Movimiento', ?, ?, ?, ?, ?)"));
            qint64 escritas = 0, nas = 0;
            const double base = 45292;  // 1 January 2024
            // The parameter clave is the matching key and hides the database password of the same
            // name outside.
            const auto linea = [&](const QString& cta, double debe, double haber, const QString& doc, const QVariant& estado,
                                   double clave) {
                ins.reset();
                // The date moves on one day every 2800 lines, so the default million ends on 23
                // December.
                ins.bindAll({nas, escritas % 2 + 1,
                             QDate(kAnio, 1, 1).addDays(int(escritas / 2800)).toString(Qt::ISODate), cta, debe, haber, doc,
                             estado, clave});
                ins.step();
                ++escritas;
            };
            const auto cli = [](qint64 i) { return QStringLiteral("4430%1").arg(i % 300 + 100, 5, 10, QChar(u'0')); };
            // 50 000 complete matchings of four lines: 100 against 30 + 30 + 40.
            for (qint64 m = 0; m < kMatchings; ++m) {
                // Keys lie seven seconds apart as fractions of a day, one per matching. The last
                // is about four days after base, well below the open starts' keys at base + 300.
                const double k = base + double(m) / 86400.0 * 7;
                const QString cta = cli(m);
                ++nas;
                linea(cta, 100, 0, QString(), 2, k);
                for (double h : {30.0, 30.0, 40.0}) linea(cta, 0, h, QString(), 1, k);
            }
            // 20 000 open starts, each with one line of its document to join it.
            for (qint64 d = 0; d < kDoc; ++d) {
                const QString doc = QStringLiteral("D%1").arg(d);
                ++nas;
                linea(cli(d), 50, 0, doc, QVariant(0), base + 300 + double(d) / 86400.0 * 3);
                // The document is in lower case, d5 against D5, so only a comparison that ignores
                // case pairs the two lines.
                linea(cli(d), 0, 50, doc.toLower(), QVariant(), 0);
            }
            while (escritas < n) {
                // The count is even on entering the loop, so each debit opens an entry and the
                // credit after it shares its number.
                if (escritas % 2 == 0) ++nas;
                linea(cli(escritas), escritas % 2 == 0 ? 12.5 : 0, escritas % 2 == 0 ? 0 : 12.5, QString(), QVariant(), 0);
            }
            t.commit();
            dbfiles::ensureSchema(c, dbfiles::Kind::Year);
        }

        double vista = 0, verificar = 0, documentos = 0, lectura = 0;
        lectura = bench::Segundos([&] {
            db::Connection c = Module1::ConexionEjercicio();
            qint64 k = 0;
            matching::LeerVistaSinOrden(c, matching::Vista::Todos, [&](const matching::Apunte&) { ++k; });
        });
        int filas = 0;
        vista = bench::Segundos([&] {
            auto* f = new Form86();
            QCoreApplication::processEvents();
            // Read before the joining, so it counts the rows of the load alone.
            filas = f->VSF1->Rows() - 1;
            documentos = bench::Segundos([&] { f->mnuDocTodos_Click(); });
            delete f;
        });
        // The joining ran inside the outer timing, so its share is taken out; what stays covers
        // building, loading and deleting the form.
        vista -= documentos;
        size_t cambios = 0;
        verificar = bench::Segundos([&] {
            db::Connection c = Module1::ConexionEjercicio();
            cambios = matching::Verificar(c).size();
        });
        db::Connection c = Module1::ConexionEjercicio();
        // The prepared matchings also hold lines in state 1, but without a document, so this
        // condition leaves only the joined ones, 20000 if all were.
        const qint64 completas =
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM Diario WHERE CasacionN = 1 AND Documento <> ''")).toLongLong();
        std::printf("lines %lld, grid rows %d\n", n, filas);
        std::printf("full view (load)       %6.2f s  (its read alone %.2f s)\n", vista, lectura);
        std::printf("verification           %6.2f s  (%zu lines changed)\n", verificar, cambios);
        std::printf("Todos los registros    %6.2f s  (%lld lines joined and completed)\n", documentos, completas);
        std::printf("peak memory            %6.0f MB\n", bench::PicoMB());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 1;
    }
}
