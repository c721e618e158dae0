// Benchmark of the year end on a large year: a 2008 year of N journal lines
// still under the 1990 chart, about a third of them on subaccounts whose
// accounts the 2007 chart moves, with VAT records and daily cash lines.
// Times the chart conversion and checks its trial balance against the one
// before, each old number mapped to its new one; then, on the converted
// year, the closing with transfer into the next year (checked: the three
// entries balance and the target's balances are the closed year's outside
// groups 6 and 7), and the creation of the next year from it (its size
// against a fresh year of the same chart).
//
//   bench_yearend [--dir FOLDER] [N]        default N: 1000000
//
// The year is made once as FOLDER/Norval2008-<N>-1990.mdb; each case works
// on a copy in a company folder of its own, in a child process of its own,
// so that its peak memory is its own.

#include "Medida.h"
#include "platform/db.h"
#include "shell/DatabaseFiles.h"
#include "shell/Module1.h"
#include "shell/Fichas.h"
#include "yearend/Cierre.h"
#include "yearend/Conversion.h"
#include "yearend/Ejercicios.h"

#include <QFileInfo>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <cstdio>
#include <map>

namespace {

using bench::PicoMB;
using bench::Segundos;

const int kAnio = 2008;

// Subaccounts: those under accounts that move, and those that stay.
struct Grupo {
    // The four-digit account: it begins the subaccount's number and is also stored as its NGrupo.
    const char* clave;
    int cuantas;
    // Decides both the serial of the subaccounts and the list, mueven or quedan, from which the
    // journal lines draw them.
    bool mueve;
};
// This makes 44 subaccounts that move and 264 that stay. The second digit tells the group: 6600
// and 3700 fall in groups 6 and 7, which Cerrar leaves out of the carried balances.
const Grupo kGrupos[] = {
    {"0113", 3, true},  {"0117", 3, true},  {"4273", 4, true},  {"5211", 6, true},  {"5228", 6, true},
    {"6680", 2, true},  {"2402", 10, true}, {"4435", 6, true},  {"6643", 4, true},  {"0294", 2, false},
    {"1570", 2, false}, {"1572", 6, false}, {"4430", 120, false}, {"2400", 90, false}, {"6600", 12, false},
    {"6290", 20, false}, {"3700", 10, false}, {"0100", 2, false},
};

void Crear(const QString& ruta, qint64 n, const QString& clave) {
    QFile::remove(ruta);
    dbfiles::create(ruta, dbfiles::Kind::Year, clave);
    db::Connection c(ruta, clave);
    // The chart is asked for 2007 although the year is 2008, so that the file holds the old chart
    // and Convertir has something to convert.
    dbfiles::loadGenericChart(c, 2007);
    c.execute(QStringLiteral("INSERT INTO Empresa (Nombre, FechaIni) VALUES ('Banco de pruebas', '2008-01-01')"));
    std::vector<QString> mueven, quedan;
    db::Transaction t(c);
    {
        db::Statement ins =
            c.prepare(QStringLiteral("INSERT OR IGNORE INTO Cuentas (NCuenta, NGrupo, Cuenta) VALUES (?1, ?2, ?3)"));
        // The serial runs on across all the accounts that stay, from 500, while those that move
        // start again at 100 each. So 011300100 and 011700100 share a serial, and 029400500 shares
        // its own with nobody.
        int serie = 500;
        for (const Grupo& g : kGrupos)
            for (int i = 0; i < g.cuantas; ++i) {
                // Equal serials under accounts that flow into one.
                const QString numero =
                    QString::fromLatin1(g.clave) + QStringLiteral("%1").arg(g.mueve ? 100 + i : serie++, 5, 10, QChar('0'));
                ins.bind(1, numero).bind(2, QString::fromLatin1(g.clave)).bind(3, QStringLiteral("Subcuenta %1").arg(numero));
                ins.step();
                ins.reset();
                (g.mueve ? mueven : quedan).push_back(numero);
            }
    }
    // A fixed seed, so that the same N gives the same entries again.
    QRandomGenerator rnd(42);
    db::Statement linea = c.prepare(QStringLiteral(
        "INSERT INTO Diario (NAs, NAp, Fecha, NCuenta, Concepto, Debe, Haber, IdIVA) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
    db::Statement iva = c.prepare(QStringLiteral("INSERT INTO DatosIVA (IdIVA, NCuenta, Fecha, Base) VALUES (?1, ?2, ?3, ?4)"));
    db::Statement caja =
        c.prepare(QStringLiteral("INSERT INTO DelDia (Fecha, NCuenta1, NCuenta2, Importe) VALUES (?1, ?2, ?3, ?4)"));
    qint64 escritas = 0;
    int nas = 0, idiva = 0;
    // An entry is written whole, two lines at a time, so an odd N ends one line above: 5 gives 6.
    while (escritas < n) {
        ++nas;
        const QString fecha = QDate(kAnio, 1, 1).addDays(int(escritas * 365 / n)).toString(Qt::ISODate);
        // Whole cents from 0.01 to 1999.99, so each amount rounds back to the same cents in
        // Balance.
        const double importe = double(rnd.bounded(1, 200000)) / 100.0;
        // Two lines an entry: two thirds of the entries have one line on a
        // subaccount that moves.
        const bool mueve = rnd.bounded(3) < 2;
        const QString a = mueve ? mueven[rnd.bounded(int(mueven.size()))] : quedan[rnd.bounded(int(quedan.size()))];
        const QString b = quedan[rnd.bounded(int(quedan.size()))];
        int id = 0;
        // Every fifth entry has a VAT record. Its number goes on the first line only; 0 marks a
        // line without one.
        if (nas % 5 == 0) {
            id = ++idiva;
            iva.bindAll({id, a, fecha, importe});
            iva.step();
            iva.reset();
        }
        // The same amount goes to the debit of a and to the credit of b, so each entry balances
        // and the whole journal does too.
        linea.bindAll({nas, 1, fecha, a, QStringLiteral("Asiento %1").arg(nas), importe, 0.0, id});
        linea.step();
        linea.reset();
        linea.bindAll({nas, 2, fecha, b, QStringLiteral("Asiento %1").arg(nas), 0.0, importe, 0});
        linea.step();
        linea.reset();
        escritas += 2;
        // Every fiftieth entry adds a cash line, with a subaccount that may move as NCuenta2, so
        // the conversion meets old numbers in this table too.
        if (nas % 50 == 0) {
            caja.bindAll({fecha, quedan[1], a, importe});
            caja.step();
            caja.reset();
        }
    }
    // The balances are summed from the finished journal, so the two agree before the conversion. A
    // subaccount without lines gets no row.
    c.exec(QStringLiteral("INSERT INTO Mayor (NCuenta, SaldoD, SaldoH) SELECT NCuenta, SUM(Debe), SUM(Haber) FROM Diario "
                          "GROUP BY NCuenta"));
    t.commit();
}

using Saldos = std::map<QString, std::pair<qint64, qint64>>;  // cents

// The query must give the number, the debit and the credit in that order. Amounts become whole
// cents, so two balances can be compared exactly although sums of doubles carry small errors. A
// number that came twice would keep its last row.
Saldos Balance(db::Connection& c, const QString& sql) {
    Saldos s;
    db::Statement q = c.prepare(sql);
    while (q.step()) s[q.text(0)] = {qRound64(q.real(1) * 100), qRound64(q.real(2) * 100)};
    return s;
}

int Convertir(const QString& base, const QString& carpeta) {
    const QString clave = Module1::ClaveBD();
    // What an earlier run left in the folder is removed, since QFile::copy would not replace the
    // old year.
    QDir(carpeta).removeRecursively();
    QDir().mkpath(carpeta);
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("Norval2008.mdb"));
    const QString bavar = QDir(carpeta).filePath(QStringLiteral("Bavar.mdb"));
    QFile::copy(base, ruta);
    dbfiles::create(bavar, dbfiles::Kind::Company, clave);
    Saldos antes;
    // The balances and the line count are taken before the conversion, and the block closes the
    // connection before ConvertirEjercicio is given the path.
    qint64 lineas = 0;
    {
        db::Connection c(ruta, clave);
        dbfiles::ensureSchema(c, dbfiles::Kind::Year);
        antes = Balance(c, QStringLiteral("SELECT NCuenta, SaldoD, SaldoH FROM Mayor"));
        lineas = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Diario")).toLongLong();
    }
    const double pico0 = PicoMB();
    yearend::ResultadoConversion r;
    const double t = Segundos([&] {
        r = yearend::ConvertirEjercicio(ruta, bavar, QDir(carpeta).filePath(QStringLiteral("Transnp.dat")), clave, kAnio,
                                        true);
    });
    // Read before the maps of the check are filled, so that their memory does not count as the
    // conversion's. The earlier reading shows how much the preparation had already taken.
    const double pico = PicoMB();

    std::map<QString, QString> mapa;
    for (const auto& m : r.traslados) mapa[m.antigua] = m.nueva;
    Saldos esperado;
    // A moved number is replaced by its new one and the others keep theirs. Pairs are assigned,
    // not added, so the check relies on each old subaccount having a new number of its own.
    for (const auto& [n, s] : antes) esperado[mapa.count(n) ? mapa.at(n) : n] = s;
    db::Connection c(ruta, clave);
    const Saldos mayor = Balance(c, QStringLiteral("SELECT NCuenta, SaldoD, SaldoH FROM Mayor"));
    const Saldos diario =
        Balance(c, QStringLiteral("SELECT NCuenta, SUM(Debe), SUM(Haber) FROM Diario GROUP BY NCuenta"));
    // Lines on subaccounts whose name begins with "(*) ", where only the % is a wildcard. The
    // count is for the report and does not decide the result.
    const qint64 movidas = c.scalar(QStringLiteral("SELECT COUNT(*) FROM Diario WHERE NCuenta IN "
                                                   "(SELECT NCuenta FROM Cuentas WHERE Cuenta LIKE '(*) %')"))
                               .toLongLong();
    // Both the stored balances and the sums of the journal must match, so a number changed in one
    // table and not in the other shows up. The line count catches lines lost or doubled.
    const bool ok = mayor == esperado && diario == esperado &&
                    c.scalar(QStringLiteral("SELECT COUNT(*) FROM Diario")).toLongLong() == lineas &&
                    yearend::TienePlan2007(c);
    std::printf("convert\t%.2f\t%lld lines, %lld on %zu moved subaccounts, trial balance %s\t%.0f (%.0f before)\n", t,
                lineas, movidas, r.traslados.size(), ok ? "equal" : "DIFFERENT", pico, pico0);
    return ok ? 0 : 1;
}

// The converted year of the first case, copied into a company folder.
QString Preparar(const QString& carpeta) {
    const QString clave = Module1::ClaveBD();
    // The folder is a sibling of Emp001, where Convertir leaves its year. This test comes before
    // the removal, so a missing year leaves the case's folder as it was.
    const QString convertido = QDir::cleanPath(carpeta + QStringLiteral("/../Emp001/Norval2008.mdb"));
    if (!QFile::exists(convertido)) throw db::Error(QStringLiteral("run the convert case first"));
    QDir(carpeta).removeRecursively();
    QDir().mkpath(carpeta);
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("Norval2008.mdb"));
    QFile::copy(convertido, ruta);
    dbfiles::create(QDir(carpeta).filePath(QStringLiteral("Bavar.mdb")), dbfiles::Kind::Company, clave);
    fichas::EscribeEjercicios(QDir(carpeta).filePath(QStringLiteral("Selan.dat")), {{"2008", "002", "Banco"}});
    return ruta;
}

bool Cuadra(const yearend::Asiento& a) {
    qint64 d = 0, h = 0;
    for (const auto& l : a.lineas) {
        d += qRound64(l.Debe * 100);
        h += qRound64(l.Haber * 100);
    }
    return d == h;
}

int Cerrar(const QString& carpeta) {
    const QString clave = Module1::ClaveBD();
    const QString ruta = Preparar(carpeta);
    const QString destino = QDir(carpeta).filePath(QStringLiteral("Norval2009.mdb"));
    // The next year is made before the clock starts, so the time is that of the closing and the
    // transfer alone.
    yearend::CrearEjercicio(carpeta, 2008, 2009, clave);
    Saldos antes;
    {
        db::Connection c(ruta, clave);
        // Read before the closing, while the accounts still hold their balances. The second digit
        // is the group, so 6600 and 3700 are left out and 2400 stays.
        antes = Balance(c, QStringLiteral("SELECT NCuenta, SaldoD, SaldoH FROM Mayor WHERE substr(NCuenta, 2, 1) NOT IN "
                                          "('6', '7')"));
    }
    const double pico0 = PicoMB();
    yearend::ResultadoCierre r;
    const double t = Segundos([&] {
        r = yearend::CerrarEjercicio(ruta, QDate(kAnio, 12, 31), clave, destino, {2009, 0, false});
    });
    const double pico = PicoMB();
    // The target's balances: the closed year's, the result carried over.
    qint64 resultado = 0;
    // The line on 012900002 in the regularisation holds the result in cents, positive on the debit
    // side, which is a loss. Without such a line it stays 0 and nothing is added below.
    for (const auto& l : r.regularizacion.lineas)
        if (l.NCuenta == u"012900002") resultado = qRound64((l.Debe - l.Haber) * 100);
    db::Connection d(destino, clave);
    const Saldos despues = Balance(d, QStringLiteral("SELECT NCuenta, SaldoD, SaldoH FROM Mayor"));
    std::map<QString, qint64> esperado, hay;
    // Net balances are compared, since the opening need not repeat both sums: 1000 debit and 400
    // credit count as 600. Accounts at zero are left out on both sides, so that a missing row and
    // a zero row are equal.
    for (const auto& [n, s] : antes)
        if (s.first != s.second) esperado[n] = s.first - s.second;
    // The result is expected on another account in the new year: a debit of 500.00 adds 50000 to
    // 012100104, a credit goes as a negative amount to 012000103. It is added because the account
    // may already have a balance.
    if (resultado != 0) esperado[resultado > 0 ? QStringLiteral("012100104") : QStringLiteral("012000103")] += resultado;
    for (const auto& [n, s] : despues)
        if (s.first != s.second) hay[n] = s.first - s.second;
    const bool ok = Cuadra(r.regularizacion) && Cuadra(r.cierre) && Cuadra(r.apertura) && esperado == hay;
    std::printf("close\t%.2f\tregularisation %zu lines, closing %zu, opening %zu into 2009, %s\t%.0f (%.0f before)\n",
                t, r.regularizacion.lineas.size(), r.cierre.lineas.size(), r.apertura.lineas.size(),
                ok ? "balanced and carried over" : "WRONG", pico, pico0);
    return ok ? 0 : 1;
}

// This overload with one argument is the timed case; the one with three makes the starting year.
int Crear(const QString& carpeta) {
    const QString clave = Module1::ClaveBD();
    Preparar(carpeta);
    const double pico0 = PicoMB();
    const double t = Segundos([&] { yearend::CrearEjercicio(carpeta, 2008, 2009, clave); });
    const double pico = PicoMB();
    // A fresh year of the same chart, for its size.
    const QString fresco = QDir(carpeta).filePath(QStringLiteral("fresco.mdb"));
    // The year to compare with gets the 2009 chart and the lookups but no entries, so a size close
    // to it means that little else came over from the old year.
    dbfiles::create(fresco, dbfiles::Kind::Year, clave);
    {
        db::Connection c(fresco, clave);
        dbfiles::loadGenericChart(c, 2009);
        dbfiles::loadLookups(c);
    }
    // Both sizes are read once the connection above is closed. They are only printed; the case
    // returns 0 whatever they are.
    const qint64 nuevo = QFileInfo(QDir(carpeta).filePath(QStringLiteral("Norval2009.mdb"))).size();
    const qint64 base = QFileInfo(fresco).size();
    std::printf("create\t%.2f\tnext year from the converted one: %lld KB (fresh year of the chart %lld KB)\t%.0f (%.0f "
                "before)\n",
                t, nuevo / 1024, base / 1024, pico, pico0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString dir = QDir::temp().filePath(QStringLiteral("bench-yearend"));
    if (const qsizetype i = args.indexOf(QStringLiteral("--dir")); i >= 0 && i + 1 < args.size()) {
        dir = args[i + 1];
        args.remove(i, 2);
    }
    QDir().mkpath(dir);
    try {
        // The child's entry. The base path is passed for each case to keep the three arguments,
        // though only convert uses it.
        if (args.size() == 3 && args[0] == u"--caso") {
            if (args[1] == u"convert") return Convertir(args[2], QDir(dir).filePath(QStringLiteral("Emp001")));
            if (args[1] == u"close") return Cerrar(QDir(dir).filePath(QStringLiteral("Emp002")));
            if (args[1] == u"create") return Crear(QDir(dir).filePath(QStringLiteral("Emp003")));
            return 2;
        }
        const qint64 n = args.isEmpty() ? 1000000 : args[0].toLongLong();
        const QString base = QDir(dir).filePath(QStringLiteral("Norval2008-%1-1990.mdb").arg(n));
        // The year is made only when there is none for this N, so later runs start at once with
        // the same data.
        if (!QFile::exists(base)) {
            const double t = Segundos([&] { Crear(base, n, Module1::ClaveBD()); });
            std::printf("made\t%.2f\t%s\n", t, qPrintable(base));
        }
        std::printf("case\tseconds\twhat\tpeak MB\n");
        // The children write to the same output, so the heading must leave this process's buffer
        // before the first one starts.
        std::fflush(stdout);
        int rc = 0;
        // The order matters: close and create copy the year that convert leaves in Emp001.
        for (const char* caso : {"convert", "close", "create"}) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            p.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--dir"), dir, QStringLiteral("--caso"), QString::fromLatin1(caso), base});
            p.waitForFinished(-1);
            // The codes are joined bit by bit, so one failed case makes the whole run fail while
            // the ones after it still run.
            rc |= p.exitCode();
        }
        return rc;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 1;
    }
}
