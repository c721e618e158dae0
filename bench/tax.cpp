// Benchmark of the tax books on a tax year: 2010, about a million journal
// lines and 200 000 VAT records posted through the posting engine (sales
// and purchases at 16/7/4 % until June and 18/8/4 % from July, some with
// equivalence surcharge, in a few sectors, between collections and
// payments), then times the VAT check of the data check, each invoice book
// of the whole year with its check, and the income and expense books, with
// the peak memory.
//
//   bench_tax [--dir FOLDER] [--reusar] [LINES]      default LINES: 1000000
//
// --reusar keeps the year file of an earlier run and times only the books.

#include "Medida.h"
#include "books/Libros.h"
#include "journal/Posting.h"
#include "journal/Reorganizar.h"
#include "platform/db.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"
#include "tax/Libros.h"
#include "tax/Modelo115.h"
#include "tax/Modelo130.h"
#include "tax/Modelo303.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const int kAnio = 2010;

struct Cuenta {
    QString numero, nombre;
};

// serie runs on across the calls, so no two of these accounts share their last five digits.
// Starting from 500, the clients take 00501 to 00900 and the suppliers 00901 to 01200. The output
// VAT and surcharge accounts share group 4477, and only serie keeps their numbers apart.
std::vector<Cuenta> Alta(db::Connection& c, const char* grupo, const char* nombre, int cuantas, int& serie) {
    db::Statement ins =
        c.prepare(QStringLiteral("INSERT OR IGNORE INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES (?1, ?2, ?3)"));
    std::vector<Cuenta> out;
    for (int i = 1; i <= cuantas; ++i) {
        Cuenta k{QString::fromLatin1(grupo) + QStringLiteral("%1").arg(++serie, 5, 10, QChar(u'0')),
                 QStringLiteral("%1 %2").arg(QString::fromUtf8(nombre)).arg(i)};
        ins.reset();
        ins.bind(1, k.numero).bind(2, QString::fromLatin1(grupo)).bind(3, k.nombre);
        ins.step();
        out.push_back(k);
    }
    return out;
}

// Zero gives an empty string, so the side of a line that has no amount stays blank.
QString Texto(qint64 cents) { return cents ? books::Estandar(double(cents) / 100.0) : QString(); }

// Posts the year entry by entry as the posting window does, inside one
// outer transaction. Returns the number of lines.
qint64 Contabilizar(db::Connection& c, qint64 n) {
    int serie = 500;
    const auto clientes = Alta(c, "4430", "Cliente", 400, serie);
    const auto proveedores = Alta(c, "4400", "Proveedor", 300, serie);
    const auto ventas = Alta(c, "5700", "Ventas", 8, serie);
    const auto gastos = Alta(c, "6600", "Compras", 20, serie);
    const auto bancos = Alta(c, "1572", "Banco", 4, serie);
    const auto ivaR = Alta(c, "4477", "IVA repercutido", 3, serie);
    const auto ivaS = Alta(c, "4472", "IVA soportado", 3, serie);
    const auto recargo = Alta(c, "4477", "Recargo de equivalencia", 3, serie);
    c.execute(QStringLiteral("INSERT INTO Sectores (Sector) VALUES ('Norte'), ('Sur'), ('Centro')"));
    // substr counts from 1, so the tax number is B plus the last five digits: 443000501 gets
    // B00501.
    c.execute(QStringLiteral("INSERT INTO CliPro (NCuenta, NIF) SELECT NCuenta, 'B' || substr(NCuenta, 5) FROM Cuentas "
                             "WHERE NGrupo IN ('4430', '4400')"));
    const QStringList sectores = {QString(), QStringLiteral("Norte"), QStringLiteral("Sur"), QStringLiteral("Centro")};

    QRandomGenerator rnd(20100101);
    auto elige = [&](const std::vector<Cuenta>& v) -> const Cuenta& { return v[size_t(rnd.bounded(int(v.size())))]; };
    // One fixed moment serves all the entries, so the clock does not enter into the data.
    const QDateTime momento(QDate(kAnio, 12, 31), QTime(12, 0));
    const QDate inicio(kAnio, 1, 1);
    db::Transaction t(c);
    qint64 lineas = 0;
    int nas = 0;
    double idIva = 0;
    // Entries have two, three or four lines and the last one is posted whole, so the year can end
    // up to three lines over n.
    while (lineas < n) {
        ++nas;
        // The date follows the lines written, so it never goes back. The offset stays at 364 or
        // less, 31 December in this year of 365 days; at 500000 of 1000000 lines it is 182, 2
        // July.
        const QDate fecha = inicio.addDays(int((lineas * 365) / n));
        const QString fechaCorta = books::FechaCorta(fecha);
        const bool julio = fecha.month() >= 7;
        journal::Lineas l;
        Module1::TablaIVAPend iva;
        // Amounts come in whole cents, so an entry's totals add up exactly. Each call leaves one
        // of the two sides at 0.
        auto linea = [&](const Cuenta& k, qint64 debe, qint64 haber) {
            journal::Linea x;
            x[journal::kFecha] = fechaCorta;
            x[journal::kSubcuenta] = k.nombre;
            x[journal::kConcepto] = QStringLiteral("Asiento %1").arg(nas);
            x[journal::kDebe] = Texto(debe);
            x[journal::kHaber] = Texto(haber);
            x[journal::kNCuenta] = k.numero;
            l.anadir(x);
        };
        auto registro = [&](const Cuenta& contra, bool venta, qint64 base, double tipo, qint64 cuota,
                            const char* clase) {
            // The record hangs on the line added last, whose number is l.n(). A call to registro
            // must therefore come straight after the linea of the VAT or surcharge account it
            // describes.
            Module1::LineaIVAPend& d = iva.Linea(l.n());
            d.IdIVA = ++idIva;
            d.NCuenta = contra.numero;
            d.CP = venta ? QStringLiteral("C") : QStringLiteral("P");
            // The VAT and surcharge records of one sale share this invoice number, built from the
            // entry's.
            d.NFactura = QStringLiteral("F-%1").arg(nas);
            d.Base = double(base) / 100.0;
            d.Porcentaje = tipo;
            d.Cuota = double(cuota) / 100.0;
            d.ClaseIVA = QString::fromLatin1(clase);
            d.LIVA = d.L347 = true;
        };
        // Invoices every other entry; half sales, half purchases; one sale
        // in ten with a surcharge record as well.
        if (nas % 2 != 0) {
            // Entries go in fours: 1 is a sale, 2 a payment, 3 a purchase, 4 a collection, and so
            // on again.
            const bool venta = nas % 4 == 1;
            const int r = int(rnd.bounded(3));
            // r picks the VAT rate, the surcharge rate that goes with it and, further down, the
            // subaccounts for both, so the order of all these must stay the same.
            const double tipo = julio ? (r == 0 ? 18 : r == 1 ? 8 : 4) : (r == 0 ? 16 : r == 1 ? 7 : 4);
            const double tipoRecargo = r == 0 ? 4 : r == 1 ? 1 : 0.5;
            // Sales are entries 1, 5, 9 and so on; 1, 41 and 81 are every tenth of them.
            const bool conRecargo = venta && nas % 40 == 1;
            const qint64 base = 100 + rnd.bounded(500000);
            // VAT and surcharge are each rounded to whole cents and the client's total is added up
            // from the rounded parts, so the entry balances. A base of 123.45 at 16 and 4 % gives
            // 19.75 and 4.94, and the client is debited 148.14.
            const qint64 cuota = std::llround(double(base) * tipo / 100.0);
            const qint64 re = conRecargo ? std::llround(double(base) * tipoRecargo / 100.0) : 0;
            const Cuenta& contra = venta ? elige(clientes) : elige(proveedores);
            if (venta) {
                linea(contra, base + cuota + re, 0);
                linea(ivaR[size_t(r)], 0, cuota);
                registro(contra, true, base, tipo, cuota, "IVA");
                if (conRecargo) {
                    linea(recargo[size_t(r)], 0, re);
                    registro(contra, true, base, tipoRecargo, re, "Recargo");
                }
                linea(elige(ventas), 0, base);
            } else {
                linea(elige(gastos), base, 0);
                linea(ivaS[size_t(r)], cuota, 0);
                registro(contra, false, base, tipo, cuota, "IVA");
                linea(contra, 0, base + cuota);
            }
        } else {
            const qint64 importe = 100 + rnd.bounded(500000);
            const bool cobro = nas % 4 == 0;
            const Cuenta& contra = cobro ? elige(clientes) : elige(proveedores);
            // A collection debits the bank and credits the client; a payment debits the supplier
            // and credits the bank. Neither makes a VAT record.
            linea(cobro ? elige(bancos) : contra, importe, 0);
            linea(cobro ? contra : elige(bancos), 0, importe);
        }
        journal::Campos campos;
        campos.fechaTexto = fechaCorta;
        campos.fecha = fecha;
        campos.concepto = QStringLiteral("Asiento %1").arg(nas);
        // The sector changes every four entries: 1 to 3 have none, 4 to 7 Norte, 8 to 11 Sur, 12
        // to 15 Centro, and 16 starts again with none. The surcharge sales 1, 41, 81 and 121 fall
        // by turns on none and Sur.
        campos.sector = sectores[(nas / 4) % 4];
        journal::EscribirAsiento(c, l, campos, iva, l.n(), momento);
        // This count drives both the end of the loop and the date of the next entry.
        lineas += l.n();
    }
    t.commit();
    return lineas;
}

// The timed checks, books and returns each open the year anew through here, so their figures
// include opening the file and the schema check.
db::Connection Abrir(const QString& ruta, const QString& clave) {
    db::Connection c(ruta, clave);
    dbfiles::ensureSchema(c, dbfiles::Kind::Year);
    return c;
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
    const qint64 n = args.isEmpty() ? 1000000 : args[0].toLongLong();
    // The name carries the year and n, so --reusar only finds a year made for the same count.
    // Without --dir the folder is temporary and goes at the end of the run.
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("Norval%1-%2.mdb").arg(kAnio).arg(n));
    const QString clave = Module1::ClaveBD();
    const QDate inicio(kAnio, 1, 1), fin(kAnio, 12, 31);
    try {
        if (!reusar || !QFile::exists(ruta)) {
            // A file left by an earlier run is removed first, so that posting starts from a new
            // year.
            QFile::remove(ruta);
            dbfiles::create(ruta, dbfiles::Kind::Year, clave);
            db::Connection c(ruta, clave);
            dbfiles::loadGenericChart(c, kAnio);
            c.execute(QStringLiteral("INSERT INTO Empresa (Nombre, FechaIni) VALUES ('Banco de pruebas', '2010-01-01')"));
            qint64 lineas = 0;
            // Only the posting is timed; creating the file and loading the chart come before the
            // clock starts.
            const double s = bench::Segundos([&] { lineas = Contabilizar(c, n); });
            std::printf("posted %lld lines in %.1f s\n", lineas, s);
        }
        {
            db::Connection c = Abrir(ruta, clave);
            std::printf("%lld journal lines, %lld VAT records, %.0f MB file\n",
                        c.scalar(QStringLiteral("SELECT COUNT(*) FROM Diario")).toLongLong(),
                        c.scalar(QStringLiteral("SELECT COUNT(*) FROM DatosIVA")).toLongLong(),
                        double(QFileInfo(ruta).size()) / 1048576.0);
        }
        // The data check's VAT pass, as Form20 runs it.
        auto comprobar = [&] {
            db::Connection c = Abrir(ruta, clave);
            (void)journal::ComprobarRegistrosIVA(c);
        };
        std::printf("%-34s %8s %8s %8s\n", "", "seconds", "rows", "peakMB");
        // f returns the rows to show, and steps without a list of rows return 0. The targets in
        // the labels are for the reader: nothing compares them with the result.
        auto mide = [&](const char* que, const std::function<qsizetype()>& f) {
            qsizetype filas = 0;
            const double s = bench::Segundos([&] { filas = f(); });
            std::printf("%-34s %8.2f %8lld %8.0f\n", que, s, qlonglong(filas), bench::PicoMB());
        };
        mide("VAT check (target 0.5)", [&] {
            comprobar();
            return qsizetype(0);
        });
        const tax::Seleccion anio{inicio, fin, QString()};
        // The check runs inside the timing, on a connection of its own that is closed before the
        // book's opens, so the figure covers both.
        mide("issued-invoice book (target 1.5)", [&] {
            comprobar();
            db::Connection c = Abrir(ruta, clave);
            return tax::LlenarFExp(c, anio, true, true).filas.size();
        });
        mide("received-invoice book (target 1.5)", [&] {
            comprobar();
            db::Connection c = Abrir(ruta, clave);
            return tax::LlenarFRec(c, anio, true, true).filas.size();
        });
        mide("income book (target 2)", [&] {
            db::Connection c = Abrir(ruta, clave);
            return tax::LlenarIng(c, anio).filas.size();
        });
        mide("expense book (target 2)", [&] {
            db::Connection c = Abrir(ruta, clave);
            return tax::LlenarGastos(c, anio).filas.size();
        });
        // The check is not run here, so this figure is for the book alone, unlike that of the
        // whole-year book.
        mide("issued-invoice book, sector Sur", [&] {
            db::Connection c = Abrir(ruta, clave);
            return tax::LlenarFExp(c, {inicio, fin, QStringLiteral("Sur")}, true, true).filas.size();
        });
        mide("income book, March", [&] {
            db::Connection c = Abrir(ruta, clave);
            return tax::LlenarIng(c, {QDate(kAnio, 3, 1), QDate(kAnio, 3, 31), QString()}).filas.size();
        });
        // Return 303: the fill, which runs the computation, as the period dialog does.
        auto mod303 = [&](const QDate& desde, const QDate& hasta) {
            db::Connection c = Abrir(ruta, clave);
            modelo303::Datos303 d;
            (void)modelo303::LlenarMod303(c, desde, hasta, d);
            return qsizetype(0);
        };
        mide("return 303, year (target 0.5)", [&] { return mod303(inicio, fin); });
        // This quarter lies wholly under the rates that start in July, while the year mixes both
        // sets.
        mide("return 303, 3rd quarter (target 0.2)", [&] { return mod303(QDate(kAnio, 7, 1), QDate(kAnio, 9, 30)); });
        // Return 130 of the 4th quarter, both kinds, two sectors left out; 115 of a quarter.
        mide("return 130, 4th quarter (target 1.5)", [&] {
            db::Connection c = Abrir(ruta, clave);
            modelo130::Opciones o;
            o.CC = 3;
            // Per1 is the start of the year and not of the quarter, which Per2 marks.
            o.Per1 = inicio;
            o.Per2 = QDate(kAnio, 10, 1);
            o.PerF = fin;
            // With these two named, the entries of Centro and those without a sector remain.
            o.Sector1 = QStringLiteral("Norte");
            o.Sector2 = QStringLiteral("Sur");
            modelo130::Datos130 d;
            (void)modelo130::LlenarMod130(c, o, d);
            return qsizetype(0);
        });
        mide("return 115, 3rd quarter (target 0.2)", [&] {
            db::Connection c = Abrir(ruta, clave);
            modelo115::Datos115 d;
            modelo115::LlenarMod115(c, QDate(kAnio, 7, 1), QDate(kAnio, 9, 30), d);
            return qsizetype(0);
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 1;
    }
    return 0;
}
