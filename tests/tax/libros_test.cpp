/*
 * Posts journal entries and VAT records to a test year, builds the tax books from them and
 * compares the resulting tab-separated rows, totals and record counts. The helpers work in order:
 * an entry goes in first, then iva() adds its VAT record and links it to one journal line by entry
 * and line number. The builders then read the same year through a connection and a selection of
 * two dates and a sector. Expected cells are in Spanish format, with a decimal comma and
 * day/month/year, while the line books keep their grand total as whole cents.
 */
#include "tax/Libros.h"
#include "support/Fixture.h"

#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// QString, which these macros open when Qt is built inside one.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using testsupport::Line;

namespace {

// Empty cells are kept by split, so an index always means the same column: a row of nine tabs
// gives ten cells even when all are blank.
QStringList celdas(const QString& fila) { return fila.split(u'\t'); }

class LibrosFiscales : public testsupport::NorvaltaTest {
protected:
    // The base SetUp comes before the accounts are added. The blanks around "Cliente Uno" are
    // deliberate: the expected rows show the name without them.
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount("443000001", "  Cliente Uno ");
        addAccount("443000002", "Cliente Dos");
        addAccount("440000001", "Proveedor Uno");
        addAccount("447700001", "IVA repercutido");
        addAccount("447200001", "IVA soportado");
        addAccount("570000001", "Ventas");
        addAccount("575900001", "Otros ingresos");
        addAccount("660000001", "Compras");
        addAccount("662900001", "Suministros");
        addAccount("157200001", "Banco");
        addAccount("112900001", "Resultado");
        db::Connection c = openYear();
        // Only this customer gets a NIF, so one invoice row can expect it filled and another, of
        // 443000002, can expect an empty cell.
        c.execute("INSERT INTO CliPro (NCuenta, NIF) VALUES ('443000001', 'B12345678')");
    }
    QDate d(int m, int day) { return QDate(kYear, m, day); }

    // A VAT record on line nap of entry nas; returns its key.
    qint64 iva(int nas, int nap, const QString& cp, const QString& cuenta, const QDate& fecha, const QString& factura,
               double base, double tipo, double cuota, const QString& clase = "IVA", int liva = 1) {
        db::Connection c = openYear();
        // Keys run from 1, since COALESCE turns the NULL maximum of an empty table into 0.
        const qint64 id = c.scalar("SELECT COALESCE(MAX(IdIVA), 0) + 1 FROM DatosIVA").toLongLong();
        c.execute("INSERT INTO DatosIVA (IdIVA, NCuenta, CP, Fecha, NFactura, Base, Porcentaje, Cuota, ClaseIVA, LIVA) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {id, cuenta, cp, fecha.toString(Qt::ISODate), factura, base, tipo, cuota, clase, liva});
        // The link is held by the journal line, not by the VAT record. If no line has this NAs and
        // NAp the update touches nothing and the record stays unlinked, so post the entry first.
        c.execute("UPDATE Diario SET IdIVA = ? WHERE NAs = ? AND NAp = ?", {id, nas, nap});
        return id;
    }
    // Marks all the lines of the entry, because the sector is stored per journal line.
    void sector(int nas, const QString& s) {
        db::Connection c = openYear();
        c.execute("UPDATE Diario SET Sector = ? WHERE NAs = ?", {s, nas});
    }
    // A sale: customer, VAT and income lines.
    int venta(const QDate& f, const QString& cliente, double base, double tipo, const QString& factura,
              const QString& cuentaIva = "447700001") {
        // A base of 200 at 7 gives a quota of 14 and a customer debit of 214. A negative base
        // makes a credit note with the signs turned round in the same columns.
        const double cuota = base * tipo / 100;
        const int nas = postEntry(f, {Line(cliente, base + cuota, 0), Line(cuentaIva, 0, cuota),
                                      Line("570000001", 0, base)});
        iva(nas, 2, "C", cliente, f, factura, base, tipo, cuota);
        return nas;
    }
    // The null sector means no filter: entries with and without a sector are both selected.
    tax::Seleccion anio() { return {d(1, 1), d(12, 31), QString()}; }
};

TEST_F(LibrosFiscales, ExpedidasTotalesPorTipoEnOrdenDeAparicion) {
    // A surcharge at 4 dated first, VAT at 16, 7, 16 and 4, a credit note
    // at 7, and two records left out: one not for the books, one received.
    const int r = postEntry(d(1, 10), {Line("443000002", 4, 0), Line("447700001", 0, 4)});
    iva(r, 2, "C", "443000002", d(1, 10), "R-1", 100, 4, 4, "Recargo");
    venta(d(2, 1), "443000001", 100000, 16, "F-1");
    venta(d(3, 1), "443000002", 200, 7, "F-2");
    venta(d(4, 1), "443000001", 23456.78, 16, "F-3");
    venta(d(5, 1), "443000002", 50, 4, "F-4");
    const int abono = venta(d(6, 1), "443000002", -20, 7, "A-1");
    const int fuera = venta(d(7, 1), "443000001", 999, 16, "X-1");
    {
        db::Connection c = openYear();
        c.execute("UPDATE DatosIVA SET LIVA = 0 WHERE NFactura = 'X-1'");
    }
    const int recibida = postEntry(d(8, 1), {Line("660000001", 10, 0), Line("440000001", 0, 10)});
    iva(recibida, 1, "P", "440000001", d(8, 1), "P-1", 10, 16, 1.6);

    db::Connection c = openYear();
    const tax::LibroFacturas l = tax::LlenarFExp(c, anio(), true, true);
    // Six rows remain: R-1, F-1 to F-4 and A-1. They take indexes 0 to 5, so the blank separator
    // is row 6 and the totals start at row 7.
    ASSERT_EQ(l.datos, 6);
    // A surcharge keeps its base in the second base column and shows 0,00 in the first; ordinary
    // VAT does the opposite.
    EXPECT_EQ(celdas(l.filas[0]), QStringList({QString::number(r), "10/01/2024", "R-1", "", "Cliente Dos", "0,00",
                                               "100,00", "4", "4,00", "443000002"}));
    EXPECT_EQ(celdas(l.filas[1]), QStringList({"2", "01/02/2024", "F-1", "B12345678", "Cliente Uno", "100.000,00",
                                               "0,00", "16", "16.000,00", "443000001"}));
    EXPECT_EQ(celdas(l.filas[5])[0], QString::number(abono));
    EXPECT_EQ(celdas(l.filas[5])[5], "-20,00");
    EXPECT_EQ(l.filas[6], QString(9, u'\t'));
    // These are positions within filas, not amounts, so they shift whenever the number of data
    // rows changes.
    ASSERT_EQ(l.totales, std::vector<int>({7, 8, 9, 10}));
    auto total = [&](int i) {
        const QStringList f = celdas(l.filas[i]);
        return QStringList({f[4], f[5], f[6], f[7], f[8]});
    };
    // Double precision to the cent: 100.000,00 + 23.456,78.
    EXPECT_EQ(total(7), QStringList({"Total IVA al 16%", "123.456,78", "", "16", "19.753,08"}));
    // The credit note is subtracted: 200 - 20 = 180 of base and 14 - 1,40 = 12,60 of quota.
    EXPECT_EQ(total(8), QStringList({"Total IVA al 7%", "180,00", "", "7", "12,60"}));
    EXPECT_EQ(total(9), QStringList({"Total IVA al 4%", "50,00", "", "4", "2,00"}));
    // The surcharge is not merged with VAT at the same 4% and comes after the VAT totals, even
    // though its record has the earliest date.
    EXPECT_EQ(total(10), QStringList({"Total Recargo al 4%", "", "100,00", "4", "4,00"}));
    for (const QString& f : l.filas) EXPECT_FALSE(f.contains("X-1") || f.contains("P-1")) << f.toStdString();
    (void)fuera;

    // Without the optional columns their cells are empty; a received book
    // of the same year holds the one supplier record.
    const tax::LibroFacturas sin = tax::LlenarFExp(c, anio(), false, false);
    EXPECT_EQ(celdas(sin.filas[1])[0], "");
    EXPECT_EQ(celdas(sin.filas[1])[3], "");
    const tax::LibroFacturas rec = tax::LlenarFRec(c, anio(), true, true);
    ASSERT_EQ(rec.datos, 1);
    // This layout differs from the issued book: an order number comes first, which moves the
    // entry, date, invoice and name one cell to the right, and there is a single base column.
    EXPECT_EQ(celdas(rec.filas[0]), QStringList({"1", QString::number(recibida), "01/08/2024", "P-1", "",
                                                 "Proveedor Uno", "10,00", "16", "1,60", "440000001"}));
    ASSERT_EQ(rec.totales, std::vector<int>({2}));
    EXPECT_EQ(celdas(rec.filas[2])[5], "Total IVA al 16%");
}

TEST_F(LibrosFiscales, RecibidasSinTotalDeRecargoYPorSector) {
    const int a = postEntry(d(3, 1), {Line("660000001", 105.2, 0), Line("440000001", 0, 105.2)});
    iva(a, 1, "P", "440000001", d(3, 1), "P-1", 100, 21, 21);
    iva(a, 2, "P", "440000001", d(3, 1), "P-1", 100, 5.2, 5.2, "Recargo");
    const int b = postEntry(d(3, 2), {Line("660000001", 10, 0), Line("440000001", 0, 10)});
    iva(b, 1, "P", "440000001", d(3, 2), "P-2", 50, 10.5, 5.25);
    // The apostrophe checks that the sector filter copes with a quote in the value; pasted
    // unescaped into SQL text it would end the literal early.
    sector(b, "Tienda d'Or");
    db::Connection c = openYear();
    const tax::LibroFacturas l = tax::LlenarFRec(c, anio(), false, false);
    ASSERT_EQ(l.datos, 3);
    EXPECT_EQ(celdas(l.filas[1])[6], "0,00");  // the surcharge's base
    // Three records give only two totals, at 21% and 10,5%, because the received book adds none
    // for the surcharge.
    ASSERT_EQ(l.totales.size(), 2u);
    EXPECT_EQ(celdas(l.filas[l.totales[1]])[5], "Total IVA al 10,5%");

    const tax::LibroFacturas s = tax::LlenarFRec(c, {d(1, 1), d(12, 31), "Tienda d'Or"}, true, false);
    ASSERT_EQ(s.datos, 1);
    EXPECT_EQ(celdas(s.filas[0])[3], "P-2");
    // No record in the period: the empty row alone.
    const tax::LibroFacturas nada = tax::LlenarFRec(c, {d(5, 1), d(5, 31), ""}, true, true);
    EXPECT_EQ(nada.filas, QStringList({QString(9, u'\t')}));
}

TEST_F(LibrosFiscales, GastosPorNumeroDeAsientoSinRegularizacion) {
    // Entry 1 dated after entry 2; entry 1 has three expense lines and a
    // VAT record on its supplier line; entry 3 is the regularisation.
    postEntry(d(5, 1), {Line("660000001", 100, 0), Line("662900001", 50, 0), Line("660000001", 0, 30),
                        Line("447200001", 21, 0), Line("440000001", 0, 141)},
              1);
    iva(1, 4, "P", "440000001", d(5, 1), "P-9", 120, 17.5, 21);
    postEntry(d(2, 1), {Line("662900001", 40, 0), Line("157200001", 0, 40)}, 2);
    // The last argument of Line is the class, and "R" keeps this expense line out of the book.
    postEntry(d(12, 31), {Line("112900001", 160, 0), Line("660000001", 0, 160, "Regularización", "R")}, 3);
    postEntry(d(12, 31), {Line("660000001", 1, 0, "Sin clase", "I"), Line("157200001", 0, 1)}, 4);
    {
        db::Connection c = openYear();
        // In SQL a comparison such as Clase <> 'R' is not true for NULL, so a plain filter would
        // lose this entry. Its row is expected below.
        c.execute("UPDATE Diario SET Clase = NULL WHERE NAs = 2");
    }
    db::Connection c = openYear();
    const tax::LibroLineas g = tax::LlenarGastos(c, anio());
    ASSERT_EQ(g.filas.size(), 5);
    EXPECT_EQ(celdas(g.filas[0]), QStringList({"1", "1", "01/05/2024", "Proveedor Uno", "Compras", "100,00",
                                               "660000001"}));
    EXPECT_EQ(celdas(g.filas[2]), QStringList({"3", "1", "01/05/2024", "Proveedor Uno", "Compras", "-30,00",
                                               "660000001"}));
    // Entry 2 follows entry 1 despite its earlier date, and its name cell is empty because it has
    // no VAT record.
    EXPECT_EQ(celdas(g.filas[3]), QStringList({"4", "2", "01/02/2024", "", "Suministros", "40,00", "662900001"}));
    EXPECT_EQ(celdas(g.filas[4])[1], "4");
    // In cents: 100 + 50 - 30 + 40 + 1 = 161,00.
    EXPECT_EQ(g.total, 16100);
}

TEST_F(LibrosFiscales, IngresosPorFechaConSuFacturaYSector) {
    const int a = venta(d(3, 1), "443000001", 100, 21, "F-7");
    // Posted after the sale but dated earlier, so it must come first. The debit on an income
    // account counts as negative, and the two bank lines make the entry balance without appearing
    // in the book.
    const int b = postEntry(d(1, 15), {Line("570000001", 25, 0, "Devolución"), Line("575900001", 0, 5),
                                       Line("157200001", 20, 0), Line("157200001", 0, 40)});
    sector(b, "Norte");
    db::Connection c = openYear();
    const tax::LibroLineas l = tax::LlenarIng(c, anio());
    ASSERT_EQ(l.filas.size(), 3);
    EXPECT_EQ(celdas(l.filas[0]), QStringList({"1", QString::number(b), "15/01/2024", "", "Ventas", "-25,00",
                                               "570000001"}));
    EXPECT_EQ(celdas(l.filas[1])[4], "Otros ingresos");
    EXPECT_EQ(celdas(l.filas[2]), QStringList({"3", QString::number(a), "01/03/2024", "F-7", "Ventas", "100,00",
                                               "570000001"}));
    // In cents: -25 + 5 + 100 = 80,00.
    EXPECT_EQ(l.total, 8000);
    const tax::LibroLineas n = tax::LlenarIng(c, {d(1, 1), d(12, 31), "Norte"});
    EXPECT_EQ(n.filas.size(), 2);
    // Both days of the period count.
    EXPECT_EQ(tax::LlenarIng(c, {d(3, 1), d(3, 1), ""}).filas.size(), 1);
}

}  // namespace
