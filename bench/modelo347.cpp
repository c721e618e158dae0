// Benchmark of the return 347 gathering on a tax year: 2010, about a million
// journal lines of which 200 000 carry a VAT record (sales and purchases of
// 400 customers and 300 suppliers, one in twenty not marked for the 347, a
// few leases and insurance records), then times the gathering of the whole
// year at the default limit, with the peak memory.
//
//   bench_modelo347 [--dir FOLDER] [--reusar] [LINES]      default LINES: 1000000
//
// --reusar keeps the year file of an earlier run and times only the gathering.

#include "Medida.h"
#include "platform/db.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"
#include "tax/Modelo347.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Fills a tax year with entries that each carry one VAT record, then times the gathering of the
// return over the whole year, three times. Llenar writes customers and suppliers first and draws
// on them for the entries. main reports the size of the file and the cost of opening it alone,
// because each gathering opens its own connection and includes that cost. A database error ends
// the program with code 1.
const int kAnio = 2010;

// One transaction holds the whole filling, so a failure halfway leaves none of these rows behind.
void Llenar(db::Connection& c, qint64 lineas) {
    db::Transaction t(c);
    auto cuenta = c.prepare(QStringLiteral("INSERT OR IGNORE INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES (?1, ?2, ?3)"));
    // The province is picked by its position in the table. An offset past the last row makes the
    // subquery return null, and the party is still added.
    auto tercero = c.prepare(QStringLiteral(
        "INSERT OR IGNORE INTO CliPro (NCuenta, NIF, Provincia) VALUES (?1, ?2, "
        "(SELECT Provincia FROM Provincias ORDER BY rowid LIMIT 1 OFFSET ?3))"));
    QStringList clientes, proveedores;
    for (int i = 1; i <= 700; ++i) {
        // Numbers 1 to 400 are customers and 401 to 700 suppliers. The number is also the end of
        // the subaccount, so 443000400 is followed by 240000401.
        const bool cliente = i <= 400;
        const QString grupo = cliente ? QStringLiteral("4430") : QStringLiteral("2400");
        const QString n = grupo + QStringLiteral("%1").arg(i, 5, 10, QChar(u'0'));
        cuenta.reset();
        cuenta.bind(1, n).bind(2, grupo).bind(3, QStringLiteral("%1 %2").arg(cliente ? "Cliente" : "Proveedor").arg(i));
        cuenta.step();
        tercero.reset();
        // Every fiftieth party, 14 in all, has no NIF, so the gathering also meets parties that
        // lack one.
        tercero.bind(1, n).bind(2, i % 50 ? QVariant(QStringLiteral("B%1").arg(i, 8, 10, QChar(u'0'))) : QVariant());
        tercero.bind(3, i % 53);
        tercero.step();
        (cliente ? clientes : proveedores) << n;
    }
    auto iva = c.prepare(QStringLiteral(
        "INSERT INTO DatosIVA (IdIVA, NCuenta, CP, Fecha, NFactura, Base, Porcentaje, Cuota, ClaseIVA, LIVA, L347, TipOp) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, 18, ?7, 'IVA', 1, ?8, ?9)"));
    auto diario = c.prepare(QStringLiteral(
        "INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, IdIVA) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    QRandomGenerator rnd(20100101);
    const QDate inicio(kAnio, 1, 1);
    qint64 id = 0;
    // Five lines make an entry, so a million lines give 200 000 entries and as many VAT records:
    // about 250 for each customer and 333 for each supplier. A count that is not a multiple of
    // five is rounded up.
    for (qint64 l = 0; l < lineas; l += 5) {
        const qint64 nas = l / 5 + 1;
        const QString fecha = inicio.addDays(int((l * 365) / lineas)).toString(Qt::ISODate);
        const bool venta = nas % 2;
        const QStringList& lista = venta ? clientes : proveedores;
        const QString contra = lista[int(rnd.bounded(int(lista.size())))];
        const double base = double(100 + rnd.bounded(500000)) / 100.0;
        // Rounds 18 per cent to the cent: a base of 123.45 gives 2222.1, then 2222, then 22.22.
        const double cuota = std::round(base * 18.0) / 100.0;
        const qint64 idIva = ++id;
        iva.reset();
        iva.bind(1, idIva).bind(2, contra).bind(3, venta ? "C" : "P").bind(4, fecha).bind(5, QStringLiteral("F-%1").arg(nas));
        // The mark is 0 when nas is a multiple of 20. Those are even numbers, and even entries are
        // purchases, so the 10 000 unmarked records all belong to suppliers.
        iva.bind(6, base).bind(7, cuota).bind(8, nas % 20 ? 1 : 0);
        // The first test wins: entry 8633, a multiple of both 97 and 89, gets A.
        iva.bind(9, nas % 97 == 0 ? "A" : nas % 89 == 0 ? "S" : "N");
        iva.step();
        for (int ap = 1; ap <= 5; ++ap) {
            diario.reset();
            // The first line carries the party, the full amount and the link to the VAT record;
            // the other four share the opposite side. A base of 100 with 18 of tax gives a debit
            // of 118.00 and four credits of 29.50.
            diario.bind(1, nas).bind(2, ap).bind(3, fecha).bind(4, ap == 1 ? contra : QStringLiteral("570000001"));
            diario.bind(5, QStringLiteral("Asiento %1").arg(nas)).bind(6, ap == 1 ? base + cuota : 0.0);
            diario.bind(7, ap == 1 ? 0.0 : (base + cuota) / 4).bind(8, ap == 1 ? idIva : 0);
            diario.step();
        }
    }
    t.commit();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    const bench::Opciones o = bench::LeeOpciones(app.arguments().mid(1), tmp.path(), 1000000);
    const qint64 n = o.n;
    // The number of lines is part of the name, so --reusar never takes up a year made with another
    // size.
    const QString ruta = QDir(o.carpeta).filePath(QStringLiteral("Norval%1-347-%2.mdb").arg(kAnio).arg(n));
    const QString clave = Module1::ClaveBD();
    try {
        if (!o.reusar || !QFile::exists(ruta)) {
            QFile::remove(ruta);
            dbfiles::create(ruta, dbfiles::Kind::Year, clave);
            db::Connection c(ruta, clave);
            dbfiles::loadGenericChart(c, kAnio);
            c.execute(QStringLiteral("INSERT INTO Empresa (Nombre, NIF, FechaIni) VALUES ('Banco de pruebas', 'B00000000', '2010-01-01')"));
            const double s = bench::Segundos([&] { Llenar(c, n); });
            std::printf("wrote the year in %.1f s\n", s);
        }
        {
            db::Connection c(ruta, clave);
            std::printf("%lld journal lines, %lld VAT records, %.0f MB file\n",
                        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Diario")).toLongLong(),
                        c.scalar(QStringLiteral("SELECT COUNT(*) FROM DatosIVA")).toLongLong(),
                        double(QFileInfo(ruta).size()) / 1048576.0);
        }
        std::printf("%-34s %8s %8s %8s\n", "", "seconds", "parties", "peakMB");
        // Run before the gatherings, so anything the schema still lacks is added here and not
        // within their times.
        const double abrir = bench::Segundos([&] {
            db::Connection c(ruta, clave);
            dbfiles::ensureSchema(c, dbfiles::Kind::Year);
        });
        std::printf("%-34s %8.2f\n", "opening the year alone", abrir);
        modelo347::Declaracion d;
        // Each round is printed on its own line, so a slower first round stays visible.
        for (int vez = 0; vez < 3; ++vez) {
            const double s = bench::Segundos([&] {
                db::Connection c(ruta, clave);
                dbfiles::ensureSchema(c, dbfiles::Kind::Year);
                modelo347::LlenarMod347(c, {kAnio, 1, 1}, {kAnio, 12, 31}, 3005.06, d);
            });
            std::printf("%-34s %8.2f %8d %8.0f\n", "gathering, whole year (target 1)", s, d.NDeclarados, bench::PicoMB());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 1;
    }
    return 0;
}
