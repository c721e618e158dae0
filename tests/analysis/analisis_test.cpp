/*
 * Checks the income and expense reports of the analysis module against entries posted to a
 * temporary year: totals with shares and a result, a list of movements, and a table by months.
 * Each test posts its entries first, then opens the year and calls the report functions directly,
 * without a window. The reports return rows as tab-separated text, which the fixture's helpers cut
 * into cells or columns. Regularisation entries, of class "R", are posted among the others to show
 * that they stay out of the figures.
 */
#include "analysis/Analisis.h"

#include "support/Fixture.h"

#include <ostream>

using testsupport::Line;

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload must be in the namespace
// of QString, which a Qt build may have set. Without it a failed comparison would not print the
// string as readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Accounts beginning with 3 are reported as income and those beginning with 6 as expenses. The
// bank belongs to neither group and serves to balance the entries.
class Analisis : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount("370000101", "Ventas tienda");
        addAccount("370500102", "Servicios");
        addAccount("375900103", "Ingresos cruzados");
        addAccount("660000104", "Compras");
        addAccount("662800105", "Suministros");
        addAccount("157200106", "Banco");
    }
    QDate d(int m, int day) { return QDate(kYear, m, day); }
    // Sets the sector on every line of the entry with that number, the bank's line included.
    void sector(int nas, const QString& s) {
        openYear().execute(QStringLiteral("UPDATE Diario SET Sector = ? WHERE NAs = ?"), {s, nas});
    }
    // Columns count from 0: in "Compras\t120,00\t660000104\t80,00" column 3 is "80,00". A column
    // past the end gives an empty string, not an error.
    static QString celda(const QString& fila, int col) { return fila.section(u'\t', col, col); }
    static QStringList col(const QStringList& filas, int c) {
        QStringList l;
        for (const QString& f : filas) l << celda(f, c);
        return l;
    }
};

TEST_F(Analisis, TotalesConSusCuotasElResultadoYLasClases) {
    postEntry(d(1, 1), {Line("157200106", 300, 0), Line("370000101", 0, 300)});
    postEntry(d(6, 30), {Line("157200106", 100, 0), Line("370500102", 0, 100)});
    // A subaccount whose lines cancel still has its row.
    postEntry(d(3, 3), {Line("157200106", 50, 0), Line("375900103", 0, 50)});
    // This undoes the entry before it, 50 - 50, leaving a balance of 0 on an account that does
    // have lines in the period.
    postEntry(d(3, 4), {Line("375900103", 50, 0), Line("157200106", 0, 50)});
    postEntry(d(2, 2), {Line("660000104", 120, 0), Line("157200106", 0, 120)});
    postEntry(d(2, 3), {Line("662800105", 30, 0), Line("157200106", 0, 30)});
    // Out of the period, and the regularisation entry.
    postEntry(d(7, 1), {Line("157200106", 999, 0), Line("370000101", 0, 999)});
    // Dated on the last day of the period, so its class alone keeps it out. Counted, it would
    // bring the sales from 300 down to 0 and the purchases from 120 to -180.
    postEntry(d(6, 30), {Line("370000101", 300, 0, "Reg", "R"), Line("660000104", 0, 300, "Reg", "R")});
    db::Connection c = openYear();

    // Both end dates are included, since entries stand on 1 January and on 30 June. The empty
    // sector means no filter.
    const analysis::Totales t = analysis::LlenarIyG(c, d(1, 1), d(6, 30), analysis::kAmbos, {});
    // The last column is the share of the account in its own group: 300 of 400 is 75,00 and 120 of
    // 150 is 80,00.
    const QStringList esperadas = {
        "INGRESOS\t\t\t",
        "Ventas tienda\t300,00\t370000101\t75,00",
        "Servicios\t100,00\t370500102\t25,00",
        "Ingresos cruzados\t0,00\t375900103\t0,00",
        "Total Ingresos\t400,00\t\t",
        "\t\t\t",
        "GASTOS\t\t\t",
        "Compras\t120,00\t660000104\t80,00",
        "Suministros\t30,00\t662800105\t20,00",
        "Total Gastos\t150,00\t\t",
    };
    EXPECT_EQ(t.filas, esperadas);
    using F = analysis::Fila;
    // The types run parallel to the rows, one for each, so the two lists must keep the same length
    // and order.
    EXPECT_EQ(t.tipos, (std::vector<F>{F::Titulo, F::Cuenta, F::Cuenta, F::Cuenta, F::TotalIngresos, F::Separador,
                                       F::Titulo, F::Cuenta, F::Cuenta, F::TotalGastos}));
    EXPECT_EQ(t.Label5, "RESULTADO POSITIVO");
    // Income less expenses: 400 - 150 = 250.
    EXPECT_EQ(t.Label6, "250,00");

    // Only income: no result line.
    const analysis::Totales i = analysis::LlenarIyG(c, d(1, 1), d(6, 30), analysis::kIngresos, {});
    // A title, three accounts and a total; the separator belongs to the report of both groups.
    EXPECT_EQ(i.filas.size(), 5);
    EXPECT_EQ(i.filas.last(), "Total Ingresos\t400,00\t\t");
    EXPECT_TRUE(i.Label5.isEmpty());
    // A period of a single day. The purchases have no line on it and get no row, unlike the
    // account above whose lines cancel, so the supplies are 100 per cent of the group.
    const analysis::Totales g = analysis::LlenarIyG(c, d(2, 3), d(2, 3), analysis::kGastos, {});
    EXPECT_EQ(g.filas, (QStringList{"GASTOS\t\t\t", "Suministros\t30,00\t662800105\t100,00", "Total Gastos\t30,00\t\t"}));
}

TEST_F(Analisis, ResultadoEnCentimosYUnSector) {
    // 0,10 + 0,20 of income against 0,30 of expenses is no result at all.
    const int a = postEntry(d(1, 5), {Line("157200106", 0.1, 0), Line("370000101", 0, 0.1)});
    const int b = postEntry(d(1, 6), {Line("157200106", 0.2, 0), Line("370500102", 0, 0.2)});
    const int e = postEntry(d(1, 7), {Line("660000104", 0.3, 0), Line("157200106", 0, 0.3)});
    db::Connection c = openYear();
    const analysis::Totales t = analysis::LlenarIyG(c, d(1, 1), d(12, 31), analysis::kAmbos, {});
    // In binary floating point 0.1 + 0.2 - 0.3 leaves a tiny positive remainder, which would read
    // as a positive result if the sums were not taken to cents before their sign is tested.
    EXPECT_EQ(t.Label5, "RESULTADO");
    EXPECT_EQ(t.Label6, "0,00");

    sector(a, "Norte");
    sector(e, "Norte");
    sector(b, "Sur");
    // Only the entries of 0,10 of income and 0,30 of expenses are in "Norte", hence -0,20 and no
    // row for "Servicios".
    const analysis::Totales n = analysis::LlenarIyG(c, d(1, 1), d(12, 31), analysis::kAmbos, "Norte");
    EXPECT_EQ(col(n.filas, 0), (QStringList{"INGRESOS", "Ventas tienda", "Total Ingresos", "", "GASTOS", "Compras",
                                           "Total Gastos"}));
    EXPECT_EQ(n.Label5, "RESULTADO NEGATIVO");
    EXPECT_EQ(n.Label6, "-0,20");

    // A group without rows keeps its title and its total 0.
    const analysis::Totales v = analysis::LlenarIyG(c, d(2, 1), d(2, 1), analysis::kAmbos, {});
    // Five rows remain: title, total, separator, title, total.
    EXPECT_EQ(col(v.filas, 1), (QStringList{"", "0,00", "", "", "0,00"}));
    EXPECT_EQ(v.Label5, "RESULTADO");
}

TEST_F(Analisis, ListaPorFechaYAsientoConSusSignos) {
    // Entry 10 is posted before entry 9 of the same day, so the order of posting cannot pass for
    // the order expected.
    postEntry(d(3, 2), {Line("157200106", 40, 0), Line("370000101", 0, 40, "Diez")}, 10);
    postEntry(d(3, 2), {Line("157200106", 25, 0), Line("370500102", 0, 25, "  Nueve  ")}, 9);
    postEntry(d(3, 1), {Line("370000101", 5, 0, "Abono"), Line("157200106", 0, 5)}, 11);
    postEntry(d(3, 31), {Line("157200106", 7, 0), Line("370000101", 0, 7, "Fin")}, 12);
    postEntry(d(4, 1), {Line("157200106", 8, 0), Line("370000101", 0, 8, "Fuera")}, 13);
    postEntry(d(3, 5), {Line("370000101", 99, 0, "Reg", "R"), Line("660000104", 0, 99, "Reg", "R")}, 14);
    db::Connection c = openYear();

    const analysis::Lista l = analysis::LlenarMovIyG(c, d(3, 1), d(3, 31), true, {});
    EXPECT_TRUE(l.lineas);
    // By date first, then by entry as a number: as text, "10" would come before "9". Entry 13
    // falls in April and entry 14 is the regularisation.
    EXPECT_EQ(col(l.filas, 0), (QStringList{"11", "9", "10", "12"}));
    // A debit on an income account lowers it, so it is listed with a minus sign.
    EXPECT_EQ(l.filas[0], "11\t01/03/2024\tVentas tienda\tAbono\t-5,00\t45352\t11\t370000101");
    EXPECT_EQ(celda(l.filas[1], 3), "Nueve");
    // The total is in cents: -5 + 25 + 40 + 7 = 67,00.
    EXPECT_EQ(l.total, 6700);

    // Lines in the year but none in the period: an empty list, no message.
    const analysis::Lista v = analysis::LlenarMovIyG(c, d(5, 1), d(5, 31), true, {});
    // This flag tells whether the group has lines in the year at all, apart from the period asked
    // for, so an empty list can be told from a group never used.
    EXPECT_TRUE(v.lineas);
    EXPECT_TRUE(v.filas.isEmpty());
    EXPECT_EQ(v.total, 0);
    // No line of the group at all (the regularisation does not count).
    const analysis::Lista g = analysis::LlenarMovIyG(c, d(1, 1), d(12, 31), false, {});
    EXPECT_FALSE(g.lineas);
    // A sector lists only its own lines.
    sector(12, "Norte");
    const analysis::Lista s = analysis::LlenarMovIyG(c, d(1, 1), d(12, 31), true, "Norte");
    EXPECT_EQ(col(s.filas, 3), QStringList{"Fin"});
}

TEST_F(Analisis, MesesDeUnEjercicioQueEmpiezaEnJulio) {
    postEntry(QDate(2009, 7, 10), {Line("157200106", 100, 0), Line("370000101", 0, 100)});
    postEntry(QDate(2010, 1, 15), {Line("157200106", 60, 0), Line("370000101", 0, 60)});
    // A debit in January against the 60 of sales above leaves 50 for that month.
    postEntry(QDate(2010, 1, 20), {Line("370000101", 10, 0), Line("157200106", 0, 10)});
    postEntry(QDate(2010, 2, 1), {Line("157200106", 500, 0), Line("370500102", 0, 500)});
    postEntry(QDate(2009, 8, 1), {Line("660000104", 30, 0), Line("157200106", 0, 30)});
    postEntry(QDate(2010, 6, 30), {Line("370000101", 150, 0, "Reg", "R"), Line("660000104", 0, 30, "Reg", "R")});
    db::Connection c = openYear();

    // The last argument is the first day of the fiscal year; its month becomes the first month
    // column.
    const analysis::Meses m = analysis::LlenarES(c, {}, QDate(2009, 7, 1));
    // The name, twelve months, TOTAL, the account number and the total again as a plain number.
    ASSERT_EQ(m.cabeceras.size(), 16);
    EXPECT_EQ(m.cabeceras.mid(0, 2), (QStringList{"Subcuenta", "Julio"}));
    EXPECT_EQ(m.cabeceras.mid(6, 8), (QStringList{"Diciembre", "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "TOTAL"}));
    EXPECT_EQ(col(m.filas, 0), (QStringList{"INGRESOS", "Servicios", "Ventas tienda", "Total Ingresos", "", "GASTOS",
                                           "Compras", "Total Gastos", "", "DIFERENCIAS"}));
    const QString ventas = m.filas[2];
    EXPECT_EQ(celda(ventas, 1), "100,00");  // July
    EXPECT_EQ(celda(ventas, 7), "50,00");   // January 2010 under "Enero"
    EXPECT_EQ(celda(ventas, 13), "150,00");
    EXPECT_EQ(celda(ventas, 14), "370000101");
    // The same total as column 13, without the decimals and thousands format of the shown text.
    EXPECT_EQ(celda(ventas, 15), "150");
    EXPECT_EQ(celda(m.filas[1], 15), "500");
    EXPECT_EQ(celda(m.filas[3], 13), "650,00");
    EXPECT_EQ(celda(m.filas[9], 2), "-30,00");   // August: expenses only
    // The 650 of income less the 30 of expenses.
    EXPECT_EQ(celda(m.filas[9], 13), "620,00");
    // Fifteen tabs make sixteen cells, as many as the headings, so the differences row fills the
    // table's full width.
    EXPECT_EQ(m.filas[9].count(u'\t'), 15);

    // A calendar year keeps the calendar order.
    const analysis::Meses e = analysis::LlenarES(c, {}, QDate(2010, 1, 1));
    EXPECT_EQ(e.cabeceras[1], "Enero");
    // The same lines with January as the first month: the 50 found in column 7 above is now in
    // column 1.
    EXPECT_EQ(celda(e.filas[2], 1), "50,00");
}

}  // namespace
