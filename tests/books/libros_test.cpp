/*
 * Checks the functions that fill the accounting books from a test year: the movements of a
 * subaccount, the journal, the trial balance and the general ledger, and the formatting they rest
 * on. The tests add accounts and post entries through the fixture, set further columns by SQL and
 * compare the rows that come back. A row is one string with tab-separated cells, so the order of
 * the columns is checked too. A balance takes its sign from the subaccount's area, and a period
 * that starts after the year does can bring an opening row.
 */
#include "books/Libros.h"
#include "platform/format.h"
#include "support/Fixture.h"

#include <QRandomGenerator>

#include <ostream>

// GoogleTest finds PrintTo by the namespace of its argument, so the function has to be in the one
// QString lives in, which differs when Qt is built with its own. It makes a failed comparison show
// readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace books;
using testsupport::Line;

namespace {

// Empty cells are kept, so an index is a column number even in a row with blanks.
QStringList celdas(const QString& fila) { return fila.split(u'\t'); }

class Libros : public testsupport::NorvaltaTest {
protected:
    QDate d(int m, int day) { return QDate(kYear, m, day); }
    QDate inicio() { return d(1, 1); }
    QDate fin() { return d(12, 31); }
};

TEST(LibrosFormatos, EstandarYAsiento) {
    EXPECT_EQ(Estandar(0), "0,00");
    // A negative amount that rounds to zero must lose its sign.
    EXPECT_EQ(Estandar(-0.001), "0,00");
    EXPECT_EQ(Estandar(1234567.005), "1.234.567,01");
    EXPECT_EQ(Estandar(-1250.5), "-1.250,50");
    EXPECT_EQ(Estandar(999.995), "1.000,00");
    // Blanks and the thousands point are dropped before reading the number. Empty text and
    // headings give 0, so a row without an entry needs no separate check.
    EXPECT_EQ(NumeroAsiento(" 1.234 "), 1234);
    EXPECT_EQ(NumeroAsiento(""), 0);
    EXPECT_EQ(NumeroAsiento("Subcuenta : Caja"), 0);
    EXPECT_EQ(FechaCorta(QStringLiteral("2024-03-05")), "05/03/2024");
}

// The quick rounding of amounts must round as the decimal reading does,
// near a half cent above all (sums of amounts land there).
TEST(LibrosFormatos, EstandarRedondeaComoLaLecturaDecimal) {
    // Many of these have no exact binary form: 1.005 is stored slightly below itself, so rounding
    // the stored value would give 1,00 where the decimal reading gives 1,01. The others try both
    // signs, amounts around 1e9 and the smallest positive double.
    std::vector<double> valores = {0.005, 1.005, 2.675, -0.125, -2.675, 1.115, 10.075, 0.285, 1e9 - 0.005,
                                   1e9 + 0.005, 123456789.125, -987654.3249999, 0.0049999999, 5e-324};
    // The seed is fixed, so a failure comes back with the same values on the next run.
    QRandomGenerator g(7);
    for (int i = 0; i < 20000; ++i) {
        // Whole cents from -1e9 up to just under 1e9, that is, amounts of up to ten million either
        // way.
        const double cents = double(qint64(g.bounded(2000000000)) - 1000000000);
        valores.push_back(cents / 100.0);
        valores.push_back((cents + 0.5) / 100.0);  // a half cent
        // Adding 0.1 and 0.2 separately leaves the small binary error that sums of amounts gather.
        valores.push_back(cents / 100.0 + 0.1 + 0.2);
        valores.push_back(cents / 100.0 * 3.0 / 7.0);
    }
    for (double v : valores) ASSERT_EQ(Estandar(v), Estandar(fmt::roundCents(v))) << v;
}

TEST(LibrosFormatos, DigitoDelArea) {
    // Imagenes takes the first digit of the subaccount and Plan the second, so 157200003 is in
    // area 1 or in area 5. The lists of areas differ too: 0 to 6 against 1 to 7.
    EXPECT_EQ(DigitoArea("157200003", "Imagenes"), "1");
    EXPECT_EQ(DigitoArea("157200003", "Plan"), "5");
    EXPECT_EQ(ListaAreas("Imagenes"), QStringList({"0", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(ListaAreas("Plan").first(), "1");
    EXPECT_EQ(ListaAreas("Plan").last(), "7");
}

// Opening credit 50 before the period, then a credit of 100 inside it.
TEST_F(Libros, SaldoAcumuladoConElSignoDelArea) {
    // Areas 0, 2 and 3 count credit less debit, the other four debit less credit. The same credits
    // of 50 and 100 therefore give 150,00 in the first group and -150,00 in the second.
    const struct {
        const char* cuenta;
        const char* saldo1;
        const char* saldo2;
    } casos[] = {
        {"010000090", "50,00", "150,00"},  {"240000090", "50,00", "150,00"},  {"370000090", "50,00", "150,00"},
        {"157000090", "-50,00", "-150,00"}, {"443000090", "-50,00", "-150,00"}, {"520000090", "-50,00", "-150,00"},
        {"600000090", "-50,00", "-150,00"},
    };
    for (const auto& k : casos) {
        const QString n = QString::fromLatin1(k.cuenta);
        addAccount(n, QStringLiteral("Cuenta ") + n);
        // The counterpart has the same number with a leading 9, which keeps it out of the areas
        // tested.
        addAccount(QStringLiteral("9") + n.mid(1), QStringLiteral("Contrapartida"));
        postEntry(d(2, 1), {Line(QStringLiteral("9") + n.mid(1), 50, 0), Line(n, 0, 50)});
        postEntry(d(3, 1), {Line(QStringLiteral("9") + n.mid(1), 100, 0), Line(n, 0, 100)});
        db::Connection c = openYear();
        // The last date is where the opening sums begin: they run from 1 January up to the day
        // before the period, which takes in the February entry.
        const Movimientos m = LlenarMayor(c, {n, d(3, 1), fin(), QString(), inicio()});
        ASSERT_EQ(m.filas.size(), 2) << k.cuenta;
        EXPECT_EQ(celdas(m.filas[0]), QStringList({"", "01/03/2024", "Saldo Inicial", "0,00", "50,00", k.saldo1}));
        EXPECT_EQ(celdas(m.filas[1])[5], k.saldo2) << k.cuenta;
        EXPECT_EQ(m.Label10, k.saldo2);
        EXPECT_EQ(m.Label9, "150,00");
        EXPECT_EQ(m.Label14, "100,00");
        // Label12 is the balance of the period alone, 100,00 without the opening 50,00, and
        // follows the same sign as the accumulated one.
        EXPECT_EQ(m.Label12, QString::fromLatin1(k.saldo2[0] == '-' ? "-100,00" : "100,00"));
    }
}

TEST_F(Libros, MovimientosPorAsientoSectorYSinApertura) {
    addAccount("157000091", "Caja B");
    db::Connection c = openYear();
    c.execute("INSERT INTO Sectores (Sector) VALUES ('Tienda')");
    // Entry 2 dated before entry 1: rows follow the entry number.
    postEntry(d(2, 10), {Line("157000091", 10, 0), Line("370000018", 0, 10)}, 1);
    postEntry(d(2, 5), {Line("157000091", 0, 4), Line("660000019", 4, 0)}, 2);
    c.execute("UPDATE Diario SET Sector = 'Tienda' WHERE NAs = 2");

    Movimientos m = LlenarMayor(c, {"157000091", inicio(), fin(), QString(), inicio()});
    ASSERT_EQ(m.filas.size(), 2);
    // The period starts with the year, so there is nothing before it: no opening row, and no
    // accumulated balance in Label10.
    EXPECT_FALSE(m.apertura);
    EXPECT_EQ(celdas(m.filas[0]).mid(0, 2), QStringList({"1", "10/02/2024"}));
    EXPECT_EQ(celdas(m.filas[1])[5], "6,00");
    EXPECT_EQ(m.Label12, "6,00");
    EXPECT_TRUE(m.Label10.isEmpty());

    // A sector narrows the period's lines, not the opening sums.
    m = LlenarMayor(c, {"157000091", d(2, 7), fin(), QStringLiteral("tienda"), inicio()});
    ASSERT_EQ(m.filas.size(), 1);
    EXPECT_EQ(celdas(m.filas[0])[3], "0,00");  // entry 2 (5 Feb) is before the period; entry 1 not in the sector
    EXPECT_EQ(m.Label13, "0,00");

    m = LlenarMayor(c, {"157000091", d(2, 7), fin(), QStringLiteral("Tienda"), d(1, 1)});
    // Entry 2 lies before 7 February and goes into the opening row with its credit of 4,00. Area 1
    // counts debit less credit, hence -4,00.
    EXPECT_EQ(celdas(m.filas[0]).mid(3), QStringList({"0,00", "4,00", "-4,00"}));

    EXPECT_THROW(LlenarMayor(c, {QString(), inicio(), fin(), QString(), inicio()}), db::Error);
}

TEST_F(Libros, DiarioPorAsientosOFechas) {
    db::Connection c = openYear();
    postEntry(d(1, 15), {Line("660000019", 1250, 0, "Semana de PANADERIA"), Line("157000001", 0, 1250)});
    postEntry(d(6, 1), {Line("157200003", 99.5, 0), Line("370000018", 0, 99.5)});
    c.execute("INSERT INTO DatosIVA (IdIVA, NCuenta, NFactura, Base, Cuota) VALUES (7, '443000004', 'F-1', 1000, 210)");
    c.execute("UPDATE Diario SET IdIVA = 7, Documento = 'D1' WHERE NAs = 2 AND NAp = 2");

    Diario j = LlenarDiario(c, {true, 1, 2, inicio(), fin()});
    ASSERT_EQ(j.filas.size(), 4);
    EXPECT_EQ(celdas(j.filas[0]), QStringList({"1", "1", "15/01/2024", "Compras de mercaderías", "Semana de PANADERIA",
                                              "1.250,00", "0,00", "660000019", "", "", "", "", "", ""}));
    EXPECT_EQ(celdas(j.filas[3]).mid(9), QStringList({"D1", "1.000,00", "210,00", "Clientes", "F-1"}));
    EXPECT_DOUBLE_EQ(j.debe, 1349.5);
    EXPECT_DOUBLE_EQ(j.haber, 1349.5);

    // With the flag at false the numbers are ignored and the dates decide, which leaves out the
    // January entry.
    j = LlenarDiario(c, {false, 0, 0, d(2, 1), d(12, 31)});
    ASSERT_EQ(j.filas.size(), 2);
    EXPECT_EQ(celdas(j.filas[0])[0], "2");
    EXPECT_TRUE(LlenarDiario(c, {true, 5, 9, inicio(), fin()}).filas.isEmpty());
}

// Lines written out of entry order come out by entry and line, whether the
// selection reads the whole table (most of it) or goes through an index
// (a small part of a longer journal).
TEST_F(Libros, DiarioEnOrdenDeAsientoYApunte) {
    db::Connection c = openYear();
    for (int nas : {4, 2, 3}) postEntry(d(3, nas), {Line("660000019", nas, 0), Line("157000001", 0, nas)}, nas);
    postEntry(d(3, 1), {Line("660000019", 1, 0), Line("157000001", 0, 1)}, 1);
    // These entries make the journal long enough for numbers 1 to 4 to be a small part of it, 4
    // entries out of 24.
    for (int i = 0; i < 20; ++i) postEntry(d(9, 1), {Line("660000019", 5, 0), Line("157000001", 0, 5)}, 10 + i);
    c.execute("UPDATE Diario SET NAp = 3 - NAp WHERE NAs = 3");

    auto claves = [](const Diario& j) {
        QStringList l;
        for (const QString& f : j.filas) l << celdas(f)[0] + u'/' + celdas(f)[1];
        return l;
    };
    const QStringList esperado = {"1/1", "1/2", "2/1", "2/2", "3/1", "3/2", "4/1", "4/2"};
    EXPECT_EQ(claves(LlenarDiario(c, {true, 1, 29, inicio(), fin()})).mid(0, 8), esperado);
    EXPECT_EQ(claves(LlenarDiario(c, {true, 1, 4, inicio(), fin()})), esperado);
    EXPECT_EQ(claves(LlenarDiario(c, {false, 0, 0, inicio(), fin()})).mid(0, 8), esperado);
    EXPECT_EQ(claves(LlenarDiario(c, {false, 0, 0, d(3, 1), d(3, 4)})), esperado);
    // The amounts stay with their lines.
    EXPECT_EQ(celdas(LlenarDiario(c, {true, 3, 3, inicio(), fin()}).filas[0])[6], "3,00");
}

// The same data give the same figures whole-year and over a period that
// holds every line, and a shorter period leaves lines out.
TEST_F(Libros, SumasYSaldosAnualYDePeriodo) {
    addAccount("157200099", "Banco B");
    postEntry(d(1, 2), {Line("157200003", 100.004, 0), Line("370000018", 0, 100.004)});
    postEntry(d(3, 2), {Line("157200099", 50, 0), Line("370000018", 0, 50)});
    postEntry(d(12, 31), {Line("660000019", 7, 0), Line("157200003", 0, 7)});
    db::Connection c = openYear();

    const SumasYSaldos anual = LlenarSyS(c, inicio(), fin(), inicio(), fin());
    // The year is said to end on 30 December, so the period no longer equals it and is summed as a
    // period, although it takes in the same lines.
    const SumasYSaldos periodo = LlenarSyS(c, d(1, 1), d(12, 31), d(1, 1), d(12, 30));  // forced period mode
    EXPECT_EQ(anual.filas, periodo.filas);
    EXPECT_EQ(anual.negritas, periodo.negritas);
    EXPECT_DOUBLE_EQ(anual.debe, periodo.debe);

    // The account rows stand above their subaccounts, in account order.
    QStringList primeras;
    for (const QString& f : anual.filas) primeras << celdas(f)[0] + u'|' + celdas(f)[1];
    // Subaccounts follow their number and not their name: 157200003 comes before 157200099,
    // although Banco B would sort first by name.
    EXPECT_EQ(primeras, QStringList({"572|BANCOS E INSTITUCIONES DE CREDITO C/C VISTA, EUROS", "|Bancos c/c",
                                     "|Banco B", "600|COMPRAS DE MERCADERIAS", "|Compras de mercaderías",
                                     "700|VENTAS DE MERCADERIAS", "|Ventas de mercaderías"}));
    EXPECT_EQ(anual.negritas, std::vector<int>({0, 3, 5}));
    EXPECT_EQ(celdas(anual.filas[0]).mid(2, 3), QStringList({"150,00", "7,00", "143,00"}));
    EXPECT_EQ(celdas(anual.filas[6]).mid(2), QStringList({"0,00", "150,00", "-150,00", "370000018", "700"}));
    // The total adds unrounded amounts, 100.004 + 50 + 7, and only the cells are rounded. The
    // account rows are not added again to their subaccounts.
    EXPECT_NEAR(anual.debe, 157.004, 1e-9);

    const SumasYSaldos marzo = LlenarSyS(c, d(2, 1), d(3, 31), inicio(), fin());
    // Only the March entry falls in the period: two subaccounts, each under its account row, and
    // nothing for those without movements.
    ASSERT_EQ(marzo.filas.size(), 4);
    EXPECT_EQ(celdas(marzo.filas[1]).mid(1, 3), QStringList({"Banco B", "50,00", "0,00"}));
    EXPECT_DOUBLE_EQ(marzo.debe, 50);

    // A period that ends before it begins gives an empty result and no error.
    EXPECT_TRUE(LlenarSyS(c, d(12, 1), d(2, 1), inicio(), fin()).filas.isEmpty());
}

TEST_F(Libros, MayorGeneral) {
    addAccount("240000091", "Proveedor X");
    postEntry(d(1, 10), {Line("660000019", 30, 0), Line("240000091", 0, 30)});
    postEntry(d(2, 10), {Line("240000091", 30, 0), Line("157200003", 0, 30)});
    postEntry(d(3, 10), {Line("660000019", 20, 0), Line("240000091", 0, 20)});
    db::Connection c = openYear();

    // Account 400 gathers a subaccount of area 2, so its balance is credit less debit: 30,00 at
    // the opening, 0,00 after the payment and 20,00 after the second purchase.
    Listado l = LlenarMayorGeneral(c, "400", "400", d(2, 1), d(12, 31), inicio());
    QStringList esperado = {
        "400. PROVEEDORES\t400. PROVEEDORES\t400. PROVEEDORES\t400. PROVEEDORES\t400. PROVEEDORES\t400. PROVEEDORES",
        "Subcuenta : Proveedor X\tSubcuenta : Proveedor X\tSubcuenta : Proveedor X\tSubcuenta : Proveedor X\t"
        "Subcuenta : Proveedor X\tSubcuenta : Proveedor X",
        "\t01/02/2024\tSaldo Inicial\t0,00\t30,00\t30,00",
        "2\t10/02/2024\tPrueba\t30,00\t0,00\t0,00",
        "3\t10/03/2024\tPrueba\t0,00\t20,00\t20,00",
        "",
        "",
    };
    EXPECT_EQ(l.filas, esperado);
    EXPECT_EQ(l.negritas, std::vector<int>({0, 1}));

    // A range takes every account in it; a subaccount without lines in the
    // period has no block (572); equal sums before the period still give an
    // opening row, with balance 0.
    l = LlenarMayorGeneral(c, "5", "600", d(3, 1), d(12, 31), inicio());
    ASSERT_EQ(l.filas.size(), 12);
    EXPECT_TRUE(l.filas[0].startsWith("400. "));
    EXPECT_EQ(l.filas[2], "\t01/03/2024\tSaldo Inicial\t30,00\t30,00\t0,00");
    EXPECT_TRUE(l.filas[6].startsWith("600. COMPRAS"));
    EXPECT_EQ(celdas(l.filas[9])[5], "50,00");
    // From the start of the year there is no opening row, so the bank's single movement gives 2 +
    // 1 + 2 rows.
    EXPECT_EQ(LlenarMayorGeneral(c, "570", "572", inicio(), fin(), inicio()).filas.size(), 5);
    EXPECT_THROW(LlenarMayorGeneral(c, "4x", "600", inicio(), fin(), inicio()), db::Error);
}

TEST_F(Libros, SubcuentasAparcadasFueraDeLasListas) {
    addAccount("157000092", "Caja aparcada");
    addAccount("157000093", "Caja aparcada despues");
    addAccount("157000094", "Caja no aparcada");
    db::Connection c = openYear();
    // A parked subaccount leaves the list once the year in Desde has come. One parked from 2025 is
    // still listed, and without the flag an early Desde has no effect.
    c.execute("UPDATE Cuentas SET Aparcada = 1, Desde = 2024 WHERE NCuenta = '157000092'");
    c.execute("UPDATE Cuentas SET Aparcada = 1, Desde = 2025 WHERE NCuenta = '157000093'");
    c.execute("UPDATE Cuentas SET Aparcada = 0, Desde = 2020 WHERE NCuenta = '157000094'");
    QStringList nombres;
    for (const Subcuenta& s : SubcuentasDeArea(c, "1", "Imagenes", kYear)) nombres << s.Cuenta;
    EXPECT_FALSE(nombres.contains("Caja aparcada"));
    EXPECT_TRUE(nombres.contains("Caja aparcada despues"));
    EXPECT_TRUE(nombres.contains("Caja no aparcada"));
    // Plan mode: the second digit.
    for (const Subcuenta& s : SubcuentasDeArea(c, "5", "Plan", kYear)) EXPECT_EQ(s.NCuenta.mid(1, 1), "5");
}

}  // namespace
