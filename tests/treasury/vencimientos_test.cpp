// The due-dates engine on real files: the register's filter, colours and
// total, the keys, the editor's writes, the bulk deletions and the posting.

#include "platform/inputs.h"
#include "platform/printer.h"
#include "treasury/Comun.h"
#include "treasury/ImpresionVenc.h"
#include "treasury/Vencimientos.h"

#include <QTemporaryDir>
#include <algorithm>
#include <map>

using namespace treasury;
using namespace tesoreria;

namespace {

// Each helper opens its own connection, so a test reads what was really written to the file and
// not what an open connection still holds.
class VencimientosTest : public TesoreriaTest {
protected:
    // A row straight into the table; forma and remesa null when given "~".
    void fila(double id, const QString& tipo, const QDate& v, double importe, const QString& situacion = "Pendiente",
              const QString& forma = "Efecto", const QString& remesa = "R1", const QString& cuenta = kCliente) {
        // The issue date is set thirty days before the due date, so a row due on 10/06/2024 is
        // issued on 11/05/2024. Dates go in as ISO text. Only "~" becomes null; an empty string
        // stays an empty string, and the remittance filter tells the two apart.
        openBavar().execute(
            "INSERT INTO Vencimientos (IdVenc, Tipo, FechaE, FechaV, Forma, NCuenta1, NCuenta2, Concepto, Importe, "
            "Situacion, Remesa) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
            {id, tipo, v.addDays(-30).toString(Qt::ISODate), v.toString(Qt::ISODate),
             forma == "~" ? QVariant() : QVariant(forma), cuenta, kBanco, "Factura", importe, situacion,
             remesa == "~" ? QVariant() : QVariant(remesa)});
    }
    // The keys of the rows a filter lets through, in the register's order. No map of account names
    // is passed, as the keys do not need it.
    std::vector<double> ids(const FiltroVenc& f) {
        db::Connection b = openBavar();
        return LeerRegistro(b, f, kHoy, nullptr).claves;
    }
    // The state is read back from the file, so it shows what a posting stored and not what it
    // returned.
    QString situacion(double id) {
        return openBavar().scalar("SELECT Situacion FROM Vencimientos WHERE IdVenc = ?", {id}).toString();
    }
    // A posting in these tests writes two lines, so this count is twice the number of entries.
    int lineas() { return openYear().scalar("SELECT count(*) FROM Diario").toInt(); }
};

// The colour depends on the whole days left, except that a settled state takes precedence over any
// nearness.
TEST_F(VencimientosTest, ColoursFollowStateAndNearness) {
    // The days sit on the edges: 0 is orange, 7 is still yellow, 8 is already green and -1 is red.
    // The settled rows are blue both at -1 and at 30, and the spaces around " Pagado " must not
    // hide that it is settled.
    const struct {
        int dias;
        const char* situacion;
        QColor color;
    } casos[] = {{0, "Pendiente", QColor(255, 128, 0)}, {7, "Pendiente", QColor(255, 255, 0)},
                 {8, "Pendiente", QColor(0, 255, 0)},   {-1, "Pendiente", QColor(255, 0, 0)},
                 {-1, "Cobrado", QColor(87, 176, 249)}, {30, " Pagado ", QColor(87, 176, 249)}};
    for (const auto& c : casos)
        EXPECT_EQ(ColorVencimiento(c.situacion, kHoy.addDays(c.dias), kHoy), c.color) << c.dias << c.situacion;
}

// Each row differs from the others in the one thing a later step filters by: row 1 is overdue, row
// 2 has null form and remittance, row 3 has an empty remittance, and row 4 has its remittance in
// lower case.
TEST_F(VencimientosTest, FilterKeepsOverdueOutUnlessAskedAndLetsNullFormAndRemittancePass) {
    fila(1, "Cobro", kHoy.addDays(-1), 10);
    fila(2, "Cobro", kHoy, 10, "Pendiente", "~", "~");
    fila(3, "Pago", kHoy.addDays(5), 10, "Pendiente", "Cheque", "");
    fila(4, "Pago", kHoy.addDays(9), 10, "Moroso", "Efecto", "r1");
    FiltroVenc f;
    EXPECT_EQ(ids(f), (std::vector<double>{2, 3, 4}));
    // Both ends of the range count: row 3 falls exactly on the last day and stays, while row 4,
    // nine days away, drops out.
    f.fechas = std::make_pair(kHoy.addDays(-1), kHoy.addDays(5));
    EXPECT_EQ(ids(f), (std::vector<double>{2, 3}));  // yesterday stays out without "Vencidos"
    // With overdue rows admitted, row 1 comes in on the first day of the range, so the range and
    // the overdue switch are two separate conditions.
    f.vencidos = true;
    EXPECT_EQ(ids(f), (std::vector<double>{1, 2, 3}));
    f.fechas.reset();
    // Row 3 matches by its form and row 2 passes because its form is null; rows 1 and 4 are
    // "Efecto" and go.
    f.forma = "Cheque";
    EXPECT_EQ(ids(f), (std::vector<double>{2, 3}));
    f.forma.reset();
    f.remesa = "R1";  // case aside; an empty remittance does not match, a null one passes
    EXPECT_EQ(ids(f), (std::vector<double>{1, 2, 4}));
    // The wildcard also takes the empty remittance of row 3, which the exact "R1" had left out.
    f.remesa = "%";
    EXPECT_EQ(ids(f), (std::vector<double>{1, 2, 3, 4}));
    f.remesa.reset();
    // Conditions add up: rows 3 and 4 are payments, but only row 4 is "Moroso" as well.
    f.tipo = "Pago";
    f.situacion = "Moroso";
    EXPECT_EQ(ids(f), (std::vector<double>{4}));
    // A new filter drops all the conditions set so far, so the subaccount is the only one tested.
    // The four rows belong to the client, hence nothing for the supplier.
    f = FiltroVenc{};
    f.subcuenta = kProveedor;
    EXPECT_TRUE(ids(f).empty());
}

// Three rows with one trait each: a plain collection, a settled payment, and a payment with null
// cells and an account that the chart lacks.
TEST_F(VencimientosTest, RegisterRowsCarryNamesColoursKeyAndTheTotal) {
    fila(45000.5, "Cobro", kHoy, 1100);
    fila(45001.25, "Pago", kHoy.addDays(1), 30, "Pagado");
    fila(45002, "Pago", kHoy.addDays(9), 0.5, "Pendiente", "~", "~", "999999999");
    db::Connection b = openBavar();
    db::Connection y = openYear();
    // The names come from the year's file and the due dates from the company's, so the map is
    // built first and handed to the reading.
    const auto nombres = NombresCuentas(y);
    const Registro r = LeerRegistro(b, FiltroVenc{}, kHoy, &nombres);
    // Collections add and payments subtract, in whole cents: 110000 - 3000 - 50 = 106950. The
    // settled payment counts too.
    EXPECT_EQ(r.totalCentimos, 110000 - 3000 - 50);
    EXPECT_EQ(r.primera, 1);
    // Only the subaccount 999999999 is missing; the bank of that same row is found.
    EXPECT_EQ(r.faltanCuentas, 1);
    EXPECT_EQ(r.colores, (std::vector<QColor>{QColor(255, 128, 0), QColor(87, 176, 249), QColor(0, 255, 0)}));
    ASSERT_EQ(r.lineas.size(), 3);
    // A line is one text with tabs between its cells, in the order of the grid's columns. Names
    // stand in the visible cells and the account numbers come near the end, with the key last and
    // written with a decimal comma.
    const QStringList c = r.lineas[0].split('\t');
    EXPECT_EQ(c, (QStringList{"", "10/06/2024", "Cobro", "Efecto", "Cliente Uno", "Factura", "Banco Uno", "1.100,00",
                              "Pendiente", "", "R1", "", "11/05/2024", kCliente, kBanco, "45000,5"}));
    const QStringList d = r.lineas[2].split('\t');
    // A null form and an unknown account both give an empty cell; neither drops the row.
    EXPECT_EQ(d[vForma], "");
    EXPECT_EQ(d[vSubcuenta], "");
    EXPECT_EQ(d[vImporte], "0,50");
    EXPECT_EQ(d[vClave], "45002");
    // A two-digit year is read as 20xx. A date needs its three parts, with slashes between them.
    EXPECT_EQ(LeerFechaCorta("3/7/24"), QDate(2024, 7, 3));
    EXPECT_FALSE(LeerFechaCorta("03/07").isValid());
    EXPECT_FALSE(LeerFechaCorta("3-7-2024").isValid());
}

// The window knows a row only by the text of its key, so that text has to give back exactly the
// same double; a single lost digit would point at no row.
TEST_F(VencimientosTest, KeysReadBackWithPointOrCommaAndNewKeysAreUnused) {
    EXPECT_EQ(ClaveDeTexto("45000,123456789"), 45000.123456789);
    EXPECT_EQ(ClaveDeTexto("45000.123456789"), 45000.123456789);
    EXPECT_FALSE(ClaveDeTexto("abc"));
    // One third has no finite decimal form, so it shows whether enough digits are written for the
    // exact value to come back.
    for (double id : {45000.5, 45123.987654321, 1.0 / 3})
        EXPECT_EQ(ClaveDeTexto(TextoClave(id)), id) << TextoClave(id).toStdString();
    // The decimal sign is a setting shared by the whole process, so it is put back at once; the
    // tests that follow expect the comma.
    inputs::SetPuntoDecimal(true);
    EXPECT_EQ(TextoClave(45000.5), "45000.5");
    inputs::SetPuntoDecimal(false);

    db::Connection b = openBavar();
    Vencimiento v;
    v.Tipo = "Cobro";
    v.FechaV = kHoy;
    v.FechaE = kHoy.addDays(-1);
    v.NCuenta1 = kCliente;
    v.Importe = 12.345;
    const QDateTime ahora(kHoy, QTime(12, 0));
    // Two additions at the same moment must not share a key; the second has to find that the first
    // one is taken.
    const double a = AnadirVencimiento(b, v, ahora), c = AnadirVencimiento(b, v, ahora);
    EXPECT_NE(a, c);
    // The fields left unset in the structure go in as null when a row is added, in both rows.
    EXPECT_EQ(b.scalar("SELECT count(*) FROM Vencimientos WHERE Documento IS NULL AND Remesa IS NULL AND Sector IS NULL")
                  .toInt(), 2);
    // The amount is rounded to cents when written: 12.345 is stored as 12.35.
    EXPECT_EQ(b.scalar("SELECT Importe FROM Vencimientos WHERE IdVenc = ?", {a}).toDouble(), 12.35);
    v.Importe = 50;
    EXPECT_TRUE(ModificarVencimiento(b, *ClaveDeTexto(TextoClave(a)), v));
    // A change writes empty texts where the addition left nulls. In SQL one null would make the
    // whole concatenation null, so "||" proves that none of the three is null any more.
    EXPECT_EQ(b.scalar("SELECT Documento || '|' || Remesa || '|' || Sector FROM Vencimientos WHERE IdVenc = ?", {a})
                  .toString(), "||");
    // The result tells whether a row was touched: the second deletion and the change that follows
    // find nothing and return false.
    EXPECT_TRUE(EliminarVencimiento(b, a));
    EXPECT_FALSE(EliminarVencimiento(b, a));
    EXPECT_FALSE(ModificarVencimiento(b, a, v));
    // The key of a moment: nine decimals, and a tenth when it is not zero;
    // the same moment again moves on by a tenth.
    inputs::SetPuntoDecimal(true);
    // 8:30:15 is 30615 seconds of 86400, or 0.35434027777..., which gives the digits .3543402778
    // after the number of the day.
    const QDateTime marzo(QDate(2010, 3, 15), QTime(8, 30, 15));
    EXPECT_EQ(TextoClave(AnadirVencimiento(b, v, marzo)), "40252.3543402778");
    EXPECT_EQ(TextoClave(AnadirVencimiento(b, v, marzo)), "40252.3543402779");
    // Six o'clock is a quarter of the day. That key is free, so it is not moved on, and it is
    // written without trailing zeros.
    EXPECT_EQ(TextoClave(AnadirVencimiento(b, v, QDateTime(QDate(2010, 3, 15), QTime(6, 0)))), "40252.25");
    inputs::SetPuntoDecimal(false);
}

// One deletion goes by date and the other by state, and neither looks at the other's condition.
TEST_F(VencimientosTest, BulkDeletionsTakeSettledOrEarlierRows) {
    fila(1, "Cobro", kHoy.addDays(-40), 10);
    fila(2, "Cobro", kHoy.addDays(-10), 10, "Cobrado");
    fila(3, "Pago", kHoy.addDays(10), 10, "Pagado");
    fila(4, "Pago", kHoy.addDays(10), 10);
    // Going back a month from the 31st stops at the last day of the shorter month, here the 29th
    // of a leap February.
    EXPECT_EQ(CorteMeses(QDate(2024, 3, 31), 1), QDate(2024, 2, 29));
    db::Connection b = openBavar();
    // The cut is 10/05/2024. Row 1, due on 01/05/2024, goes although it is pending; row 2, due on
    // 31/05/2024, stays for now although it is settled.
    EXPECT_EQ(EliminarAnteriores(b, CorteMeses(kHoy, 1)), 1);
    // Both settled states count, "Cobrado" and "Pagado", whatever the due date. Row 4 is the one
    // left.
    EXPECT_EQ(EliminarSaldados(b), 2);
    EXPECT_EQ(EliminarSaldados(b), 0);
    EXPECT_EQ(b.scalar("SELECT count(*) FROM Vencimientos").toInt(), 1);
}

class ContabilizarTest : public VencimientosTest {
protected:
    // The amount is a fixed text and is not read from the row of that key, so a test can post a
    // sum that differs from the stored one. The spaces around the concept are there to see them
    // trimmed.
    Contabilizacion datos(const QString& tipo, double id, const QString& cuenta) {
        Contabilizacion d;
        d.tipo = tipo;
        d.fecha = kHoy;
        d.concepto = " Factura 7 ";
        d.documento = "F7";
        d.cuentaTercero = cuenta;
        d.cuentaCaja = kBanco;
        d.importe = "1.100,00";
        d.clave = TextoClave(id);
        return d;
    }
    // The posting gets the year's connection, but only the path and key of the company's file,
    // which it opens by itself; the tests of the failures rely on that.
    ResultadoConta contabilizar(const Contabilizacion& d) {
        db::Connection y = openYear();
        return ContabilizarVencimiento(y, bavarPath(), key(), d);
    }
    // The whole journal as one text, by entry and line, so that one comparison covers the sides,
    // the amounts, the order and the absence of extra lines.
    QString diario() {
        QStringList out;
        auto st = openYear().prepare("SELECT NAs, NAp, NCuenta, Debe, Haber, Concepto, Documento FROM Diario ORDER BY NAs, NAp");
        while (st.step())
            out << QStringLiteral("%1/%2 %3 %4 %5 %6 %7").arg(st.integer(0)).arg(st.integer(1)).arg(st.text(2))
                       .arg(st.real(3)).arg(st.real(4)).arg(st.text(5), st.text(6));
        return out.join(" | ");
    }
    // A missing row reads "none", which keeps it apart from a row with both balances at zero.
    QString mayor(const QString& c) {
        auto st = openYear().prepare("SELECT SaldoD, SaldoH FROM Mayor WHERE NCuenta = ?");
        st.bind(1, c);
        return st.step() ? QStringLiteral("%1/%2").arg(st.real(0)).arg(st.real(1)) : QStringLiteral("none");
    }
};

TEST_F(ContabilizarTest, SidesFollowTheTypeAndMayorRowsAreMadeOrAddedTo) {
    // Entry 41 gives the bank and the supplier balances to add to, and makes 42 the next number;
    // the client has no row yet.
    postEntry(QDate(2024, 1, 2), {{kBanco, 500, 0}, {kProveedor, 0, 500}}, 41);
    fila(1, "Cobro", kHoy, 1100);
    fila(2, "Pago", kHoy, 1100, "Pendiente", "Efecto", "R1", kProveedor);
    ResultadoConta r = contabilizar(datos("Cobro", 1, kCliente));
    EXPECT_EQ(r.estado, EstadoConta::Hecho);
    EXPECT_EQ(r.asiento, 42);
    r = contabilizar(datos("Pago", 2, kProveedor));
    EXPECT_EQ(r.asiento, 43);
    // A collection debits the bank and credits the third party; a payment does the opposite. The
    // bank's line comes first in both.
    EXPECT_EQ(diario(), "41/1 " + kBanco + " 500 0 Prueba  | 41/2 " + kProveedor + " 0 500 Prueba  | "
                        "42/1 " + kBanco + " 1100 0 Factura 7 F7 | 42/2 " + kCliente + " 0 1100 Factura 7 F7 | "
                        "43/1 " + kBanco + " 0 1100 Factura 7 F7 | 43/2 " + kProveedor + " 1100 0 Factura 7 F7");
    EXPECT_EQ(mayor(kCliente), "0/1100");        // a new row
    // The bank had 500 on the debit side and gets 1100 on each: 1600/1100.
    EXPECT_EQ(mayor(kBanco), "1600/1100");
    EXPECT_EQ(mayor(kProveedor), "1100/500");
    EXPECT_EQ(situacion(1), "Cobrado");
    EXPECT_EQ(situacion(2), "Pagado");
}

// A due date that cannot be marked (gone meanwhile, or its company file not
// opened) still gets its entry, the collection the user confirmed; the state
// says that it was not marked. A wrong amount writes nothing.
TEST_F(ContabilizarTest, TheEntryIsWrittenWhereTheDueDateCannotBeMarkedAndNothingWhereTheAmountIsWrong) {
    fila(1, "Cobro", kHoy, 1100);
    // The cases vary only the key of the row, the path and the password, so each one fails at a
    // different point of the marking.
    struct Caso {
        const char* que;
        double id;
        QString ruta, clave;
        EstadoConta estado;
    };
    const Caso casos[] = {{"gone", 9, bavarPath(), key(), EstadoConta::NoEncontrado},
                          {"no file", 1, bavarPath() + ".falta", key(), EstadoConta::SinEmpresa},
                          {"wrong key", 1, bavarPath(), "otra", EstadoConta::SinEmpresa}};
    // Each case writes one entry in spite of its failure, so the expected number rises by one and
    // the lines by two.
    int asiento = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        db::Connection y = openYear();
        const ResultadoConta r = ContabilizarVencimiento(y, k.ruta, k.clave, datos("Cobro", k.id, kCliente));
        EXPECT_EQ(r.estado, k.estado);
        EXPECT_EQ(r.asiento, ++asiento);
        EXPECT_EQ(lineas(), 2 * asiento);
        EXPECT_EQ(situacion(1), "Pendiente");
    }
    // Trying to open a company file that does not exist must not leave a new one behind.
    EXPECT_FALSE(QFile::exists(bavarPath() + ".falta"));
    EXPECT_EQ(mayor(kBanco), "3300/0");
    EXPECT_EQ(mayor(kCliente), "0/3300");

    Contabilizacion d = datos("Cobro", 1, kCliente);
    // This text is a number but too large to post, which is answered with a state; a text that is
    // no number is thrown as an error instead.
    d.importe = "1.000.000.000.000,00";
    EXPECT_EQ(contabilizar(d).estado, EstadoConta::ImporteNoValido);
    for (const char* imp : {"abc", ""}) {
        d.importe = imp;
        try {
            contabilizar(d);
            ADD_FAILURE() << imp;
        } catch (const db::Error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("El importe '%1' no es un número.").arg(imp));
        }
    }
    // Six lines are those of the three entries above, so the refused amounts left the journal, the
    // balances and the due date alone.
    EXPECT_EQ(lineas(), 6);
    EXPECT_EQ(mayor(kBanco), "3300/0");
    EXPECT_EQ(situacion(1), "Pendiente");
}

// A settled due date posts again, one more entry each time; a type cell that
// is not "Cobro" posts as a payment; zero and negative amounts post as they
// read.
TEST_F(ContabilizarTest, ASettledDueDatePostsAgainAndOtherTypesPostAsPayments) {
    fila(1, "Cobro", kHoy, 1100, "Cobrado");
    fila(2, "Pago", kHoy, 50, "Pendiente", "Efecto", "R1", kProveedor);
    EXPECT_EQ(contabilizar(datos("Cobro", 1, kCliente)).asiento, 1);
    EXPECT_EQ(contabilizar(datos("Cobro", 1, kCliente)).asiento, 2);
    EXPECT_EQ(situacion(1), "Cobrado");
    // A negative amount keeps the sides of a payment and its sign: -5 on the supplier's debit and
    // -5 on the bank's credit. Zero still writes its two lines and takes number 4.
    Contabilizacion d = datos("Devolución", 2, kProveedor);
    d.importe = "-5";
    EXPECT_EQ(contabilizar(d).estado, EstadoConta::Hecho);
    d.importe = "0";
    EXPECT_EQ(contabilizar(d).asiento, 4);
    EXPECT_EQ(situacion(2), "Pagado");
    EXPECT_EQ(diario(), "1/1 " + kBanco + " 1100 0 Factura 7 F7 | 1/2 " + kCliente + " 0 1100 Factura 7 F7 | "
                        "2/1 " + kBanco + " 1100 0 Factura 7 F7 | 2/2 " + kCliente + " 0 1100 Factura 7 F7 | "
                        "3/1 " + kBanco + " 0 -5 Factura 7 F7 | 3/2 " + kProveedor + " -5 0 Factura 7 F7 | "
                        "4/1 " + kBanco + " 0 0 Factura 7 F7 | 4/2 " + kProveedor + " 0 0 Factura 7 F7");
    EXPECT_EQ(mayor(kCliente), "0/2200");
    EXPECT_EQ(mayor(kBanco), "2200/-5");
}

// The columns are fixed numbers of units from the margin, 375 units up to the issue date. With a
// width of 16800 the unit is 42: 567 + 375 * 42 = 16317.
TEST(ImpresionVenc, PositionsAreTheClassicOnesWhereTheIssueDateFitsItsRoom) {
    EXPECT_EQ(PosicionesVenc(567, 16800, 0),
              (std::array<int, 13>{567, 777, 1617, 2121, 2919, 5859, 8379, 11109, 12369, 13293, 14343, 15393, 16317}));
    // With 42 the issue date would start at 16884, already past the width. The unit shrinks to 40,
    // 1134 + 375 * 40 = 16134, which leaves room for the 560 of the date.
    EXPECT_EQ(PosicionesVenc(1134, 16800, 560)[12], 16134);
    // A margin of zero is replaced by 600.
    EXPECT_EQ(PosicionesVenc(0, 16838, 0)[0], 600);
}

// A four-digit year does not fit the classic room after X12: every text and
// rule of the list still ends inside the printable width, and the issue date
// prints whole.
TEST(ImpresionVenc, EveryColumnEndsInsideThePrintableWidth) {
    FilaVencImpresa f;
    f.color = Qt::yellow;
    f.celda = {"", "15/01/2026", "Cobro", "Transferencia", "Cliente de pruebas con un nombre bastante largo",
               "Factura 2026/000123 de la venta de enero", "Banco de pruebas c/c", "1.234.567,89", "Pendiente",
               "FRA-2026-000123", "Remesa 12", "Sector 1", "15/12/2025"};
    const struct {
        double ancho;  // landscape printable width
        double margen;
        const char* fuente;
        int tamano;
    } casos[] = {{16838, 567, "Arial Narrow", 9}, {16838, 0, "Arial", 9}, {16118, 567, "Arial Narrow", 9},
                 {16118, 1134, "Arial", 12}, {16838, 567, "Courier New", 10}};
    for (const auto& c : casos) {
        // The surface is made in portrait measures and the list prints in landscape, so the second
        // number is the width that counts.
        printer::RecordingSurface p(11906, c.ancho);
        ImprimirVencimientos(p, "Empresa de pruebas", {c.fuente, c.tamano, c.margen, QDate(2026, 1, 15)}, 2,
                             [&](int) { return f; });
        const QString caso = QString("%1 %2 %3 %4").arg(c.ancho).arg(c.margen).arg(c.fuente).arg(c.tamano);
        ASSERT_EQ(p.document().pages.size(), 1u) << caso.toStdString();
        const printer::RecordedPage& pag = p.document().pages[0];
        for (const printer::Item& i : pag.items) {
            // A text ends at its start plus its measured width; a rule or box ends at the greater
            // of its two x values, whichever way it was drawn.
            const double fin = i.kind == printer::Item::Text ? i.x + printer::textWidth(i.font, i.text) : std::max(i.x, i.x2);
            EXPECT_LE(fin, c.ancho) << caso.toStdString() << " " << i.text.toStdString();
        }
        // Once for each of the two rows: a shortened date would not be found under its whole text.
        EXPECT_EQ(pag.texts().count("15/12/2025"), 2) << caso.toStdString();
        EXPECT_EQ(pag.texts().count("Emisión"), 1) << caso.toStdString();
    }
}

// On the page of the printer itself (here the PDF made when none is
// installed, whose printable area is narrower than the sheet) at the default
// margin and letters, every field prints whole where it fits its room and
// ends before the next one begins: "Cobro" and "Pago" whole.
TEST(ImpresionVenc, OnThePrintersOwnPageEveryFieldEndsBeforeTheNext) {
    QTemporaryDir dir;
    double ancho = 0, alto = 0;
    {
        // The surface is opened only to ask for its printable area and its document is dropped, so
        // the list itself can be drawn on a recording surface of the same size.
        const auto pdf = printer::QPrinterSurface::toPdf(dir.filePath("v.pdf"));
        ancho = pdf->ScaleWidth();
        alto = pdf->ScaleHeight();
        pdf->KillDoc();
    }
    ASSERT_LT(alto, 16838);  // narrower than the sheet, landscape
    FilaVencImpresa cobro;
    cobro.color = Qt::yellow;
    cobro.celda = {"", "15/01/2026", "Cobro", "Transferencia", "Cliente de pruebas con un nombre bastante largo",
                   "Factura 2026/000123 de la venta de enero", "Banco de pruebas c/c", "1.234.567,89", "Pendiente",
                   "FRA-2026-000123", "Remesa 12", "Sector 1", "15/12/2025"};
    FilaVencImpresa pago = cobro;
    pago.celda[2] = "Pago";
    printer::RecordingSurface p(ancho, alto);
    // Rows are asked for by number from 1, so the collection prints above the payment.
    ImprimirVencimientos(p, "Empresa de pruebas", {"Arial Narrow", 9, 567, QDate(2026, 1, 15)}, 2,
                         [&](int r) { return r == 1 ? cobro : pago; });
    ASSERT_EQ(p.document().pages.size(), 1u);
    const printer::RecordedPage& pag = p.document().pages[0];
    EXPECT_EQ(pag.texts().count("Cobro"), 1);
    EXPECT_EQ(pag.texts().count("Pago"), 1);
    // The texts of each line, left to right.
    std::map<double, std::vector<const printer::Item*>> lineas;
    // The texts of one line share the same y, so it serves as the key. The pointers lead into the
    // recorded page, which must outlive the map.
    for (const printer::Item& i : pag.items)
        if (i.kind == printer::Item::Text) lineas[i.y].push_back(&i);
    int filas = 0;
    for (auto& [y, textos] : lineas) {
        if (textos.size() < 12) continue;  // the heading's lines
        ++filas;
        // Neighbours are compared by position, so nothing depends on the order in which the fields
        // were drawn.
        std::sort(textos.begin(), textos.end(), [](const auto* a, const auto* b) { return a->x < b->x; });
        for (size_t k = 0; k < textos.size(); ++k) {
            const double fin = textos[k]->x + printer::textWidth(textos[k]->font, textos[k]->text);
            // The last field has no neighbour and is held against the page's edge, which in
            // landscape is its height.
            const double siguiente = k + 1 < textos.size() ? textos[k + 1]->x : alto;
            EXPECT_LT(fin, siguiente) << "\"" << textos[k]->text.toStdString() << "\" at " << y;
        }
    }
    EXPECT_EQ(filas, 3);  // the headings and the two rows
}

}  // namespace
