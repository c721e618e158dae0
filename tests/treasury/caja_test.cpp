/*
 * Exercises the cash book's storage functions directly on a year database, with no window
 * involved. AnadirLinea puts lines into DelDia, LeerCaja reads them back, and TraspasarCaja turns
 * the chosen ones into Diario entries and Mayor balances and takes them out of the book. The
 * fixture renders journal, balances and remaining line numbers as short strings, so a test can
 * compare a whole table in one expectation. All of it runs on the one connection opened in SetUp.
 * The last test leaves the lines aside and checks which accounts the pickers offer.
 */
#include "treasury/Caja.h"
#include "treasury/Selector.h"

#include "support/Fixture.h"

using namespace treasury::caja;

namespace {

const QString kBanco = QStringLiteral("157200003");
const QString kCli = QStringLiteral("443000004");

class CajaTest : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        c = openYear();
    }
    // The document carries a blank on each side on purpose: it must come back as "F-1", which
    // shows that it is trimmed on its way through the table.
    LineaCaja linea(const QDate& fecha, bool cobro, double importe, const QString& concepto = QStringLiteral("Venta")) {
        LineaCaja l;
        l.fecha = fecha;
        l.cobro = cobro;
        l.NCuenta1 = kBanco;
        l.NCuenta2 = kCli;
        l.importe = importe;
        l.concepto = concepto;
        l.documento = QStringLiteral(" F-1 ");
        return l;
    }
    // A row reads "entry.note account debit/credit concept|document date". The three texts go into
    // one arg() call, which substitutes them in a single pass, so a "%" inside a concept cannot be
    // taken for a later placeholder.
    QStringList diario() {
        QStringList v;
        auto st = c.prepare(QStringLiteral("SELECT NAs, NAp, NCuenta, Debe, Haber, Concepto, Documento, Fecha FROM Diario "
                                           "ORDER BY NAs, NAp"));
        while (st.step())
            v << QStringLiteral("%1.%2 %3 %4/%5 %6|%7 %8")
                     .arg(st.integer(0))
                     .arg(st.integer(1))
                     .arg(st.text(2))
                     .arg(st.real(3))
                     .arg(st.real(4))
                     .arg(st.text(5), st.text(6), st.text(7));
        return v;
    }
    // "-" stands for an account with no Mayor row at all, which differs from a row whose balances
    // are zero, "0/0".
    QString mayor(const QString& n) {
        auto st = c.prepare(QStringLiteral("SELECT SaldoD, SaldoH FROM Mayor WHERE NCuenta = ?"));
        st.bind(1, n);
        return st.step() ? QStringLiteral("%1/%2").arg(st.real(0)).arg(st.real(1)) : QStringLiteral("-");
    }
    std::vector<qint64> numeros() {
        std::vector<qint64> v;
        for (const LineaCaja& l : LeerCaja(c)) v.push_back(l.numero);
        return v;
    }
    db::Connection c;
};

TEST_F(CajaTest, LinesAreNumberedOnFromTheHighestAndKeepTheirValues) {
    EXPECT_EQ(AnadirLinea(c, linea(QDate(2024, 3, 1), true, 10, QString())), 1);
    EXPECT_EQ(AnadirLinea(c, linea(QDate(2024, 3, 2), false, 20, QString())), 2);
    // Leaves a gap and a number above 32767: the next line must take the highest plus one, 40001,
    // and not the count plus one, 3.
    c.execute(QStringLiteral("UPDATE DelDia SET \"Nº\" = 40000 WHERE \"Nº\" = 2"));
    EXPECT_EQ(AnadirLinea(c, linea(QDate(2024, 3, 3), true, 30)), 40001);  // no 16-bit cap
    const auto v = LeerCaja(c);
    ASSERT_EQ(v.size(), 3u);
    // An empty concept is replaced by a default that follows the direction of the line, collection
    // or payment.
    EXPECT_EQ(v[0].concepto, QStringLiteral("Cobro del día"));
    EXPECT_EQ(v[1].concepto, QStringLiteral("Pago del día"));
    EXPECT_EQ(v[1].numero, 40000);
    EXPECT_EQ(v[2].documento, QStringLiteral("F-1"));
    // linea() sets only the account numbers; the name is filled in by the reading.
    EXPECT_EQ(v[2].cuenta2, QStringLiteral("Clientes"));
    LineaCaja m = linea(QDate(2024, 4, 1), false, 12.5, QStringLiteral("Cambio"));
    m.sector = QStringLiteral("Tienda");
    EXPECT_TRUE(ModificarLinea(c, 1, m));
    // Changing a number that has no line reports false and does not create one.
    EXPECT_FALSE(ModificarLinea(c, 77, m));
    const LineaCaja l = LeerCaja(c)[0];
    EXPECT_EQ(l.fecha, QDate(2024, 4, 1));
    EXPECT_FALSE(l.cobro);
    EXPECT_EQ(l.concepto + l.sector, QStringLiteral("CambioTienda"));
    // Once the highest line is gone, 40000 is the highest again, so 40001 is given out a second
    // time.
    EliminarLinea(c, 40001);
    EXPECT_EQ(AnadirLinea(c, linea(QDate(2024, 3, 3), true, 30)), 40001);
}

TEST_F(CajaTest, TransferPostsEachLineAsAnEntryInOrderAndEmptiesTheBook) {
    const QString largo = QStringLiteral("Concepto muy largo que pasa de los cuarenta caracteres del campo");
    AnadirLinea(c, linea(QDate(2024, 3, 1), true, 100));
    AnadirLinea(c, linea(QDate(2024, 3, 2), false, 40, largo));
    AnadirLinea(c, linea(QDate(2024, 3, 3), true, 0));  // no amount: goes too
    AnadirLinea(c, linea(QDate(2024, 3, 4), true, 9));  // not chosen: stays
    // Takes entry number 1 before the transfer, which therefore starts at 2, and gives both
    // accounts a Mayor row to be added to.
    postEntry(QDate(2024, 1, 5), {{kBanco, 5, 0}, {kCli, 0, 5}});
    // The grid's order decides the numbers: line 2 first.
    const Traspaso t = TraspasarCaja(c, {2, 1, 3, 99});
    // Number 99 has no line: it is passed over without an error and uses up no entry number.
    EXPECT_EQ(t.asientos, (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(t.traspasadas, (std::vector<qint64>{2, 1, 3}));
    // A collection debits the first account and credits the second, and a payment does the
    // reverse. The long concept is cut to 40 characters and then trimmed.
    EXPECT_EQ(diario(), (QStringList{
                            "1.1 157200003 5/0 Prueba| 2024-01-05", "1.2 443000004 0/5 Prueba| 2024-01-05",
                            "2.1 157200003 0/40 " + largo.left(40).trimmed() + "|F-1 2024-03-02",
                            "2.2 443000004 40/0 " + largo.left(40).trimmed() + "|F-1 2024-03-02",
                            "3.1 157200003 100/0 Venta|F-1 2024-03-01", "3.2 443000004 0/100 Venta|F-1 2024-03-01",
                            "4.1 157200003 0/0 Venta|F-1 2024-03-03", "4.2 443000004 0/0 Venta|F-1 2024-03-03"}));
    // Debit is the 5 already posted plus the 100 collected; credit is the 40 paid. The line of no
    // amount adds nothing.
    EXPECT_EQ(mayor(kBanco), "105/40");
    EXPECT_EQ(mayor(kCli), "40/105");
    EXPECT_EQ(numeros(), std::vector<qint64>{4});
}

TEST_F(CajaTest, AnAccountWithoutBalanceRowGetsOne) {
    AnadirLinea(c, linea(QDate(2024, 3, 1), false, 7.25));
    // Makes sure the transfer starts without a balance row; otherwise the test would only repeat
    // the case of adding to an existing one.
    ASSERT_EQ(mayor(kBanco), "-");
    TraspasarCaja(c, {1});
    EXPECT_EQ(mayor(kBanco), "0/7.25");
    EXPECT_EQ(mayor(kCli), "7.25/0");
}

TEST_F(CajaTest, AFailureAtTheThirdLineLeavesJournalBalancesAndBookAsTheyWere) {
    for (int i = 1; i <= 3; ++i)
        AnadirLinea(c, linea(QDate(2024, 3, i), true, 10 * i, i == 3 ? QStringLiteral("falla") : QStringLiteral("Venta")));
    postEntry(QDate(2024, 1, 5), {{kBanco, 5, 0}, {kCli, 0, 5}});
    const QStringList antes = diario();
    const QString mBanco = mayor(kBanco), mCli = mayor(kCli);
    // Aborts on the second note of the third line, so the failure falls in the middle of an entry.
    // A TEMP trigger exists only on the connection that created it, so the transfer has to run on
    // this same one.
    c.exec(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON Diario WHEN NEW.Concepto = 'falla' AND NEW.NAp = 2 "
                          "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    EXPECT_THROW(TraspasarCaja(c, {1, 2, 3}), db::Error);
    // The transfer must end its transaction before the error leaves it; SQLite refuses a BEGIN
    // while one is still open.
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(diario(), antes);
    EXPECT_EQ(mayor(kBanco), mBanco);
    EXPECT_EQ(mayor(kCli), mCli);
    EXPECT_EQ(numeros(), (std::vector<qint64>{1, 2, 3}));
}

// The pickers of the cash book and of the due dates keep a subaccount
// whose parking values are Null; one parked this year is left out.
TEST_F(CajaTest, PickersKeepSubaccountsWithNullParkingValues) {
    addAccount("157200901", "Caja nula");
    addAccount("157200902", "Caja aparcada sin año");
    addAccount("157200903", "Caja aparcada");
    // Three states are set up: both values Null, parked with no year, and parked in 2024, the year
    // the pickers are asked for. Only the last is to be left out.
    c.execute(QStringLiteral("UPDATE Cuentas SET Aparcada = NULL, Desde = NULL WHERE NCuenta = '157200901'"));
    c.execute(QStringLiteral("UPDATE Cuentas SET Aparcada = 1, Desde = NULL WHERE NCuenta = '157200902'"));
    c.execute(QStringLiteral("UPDATE Cuentas SET Aparcada = 1, Desde = 2024 WHERE NCuenta = '157200903'"));
    // This local name hides the fixture's numeros(), which lists cash book lines and not accounts.
    auto numeros = [](const std::vector<treasury::CuentaElegible>& l) {
        QStringList out;
        for (const auto& e : l) out << e.numero;
        return out;
    };
    for (const QStringList& lista : {numeros(treasury::CuentasCaja(c, 2024)),
                                     numeros(treasury::CuentasDeArea(c, "1", false, 2024, true)),
                                     numeros(treasury::CuentasDeArea(c, "5", true, 2024, false))}) {
        EXPECT_TRUE(lista.contains("157200901")) << lista.join(' ').toStdString();
        EXPECT_TRUE(lista.contains("157200902")) << lista.join(' ').toStdString();
        EXPECT_FALSE(lista.contains("157200903")) << lista.join(' ').toStdString();
    }
}

}  // namespace
