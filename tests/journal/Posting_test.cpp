/*
 * Checks how a journal entry is built and stored. The first groups work on a `Lineas` in memory:
 * `Actualizar` fills or shifts the amounts press by press, `CRepetidas` merges repeated accounts,
 * and the amount and VAT checks read the text of cells. The `PostingDb` group then hands such
 * lines to `EscribirAsiento` and reads the tables back, with SQL triggers forcing failures at
 * chosen points. Rows are numbered from 1 and amounts travel as text with a decimal comma. The
 * decimal sign setting is shared state, so the tests that switch it put it back.
 */
#include "journal/Posting.h"

#include "platform/format.h"
#include "platform/grid.h"
#include "platform/grid_model.h"
#include "platform/inputs.h"
#include "support/Fixture.h"

#include <QDateTime>
#include <cstring>
#include <optional>

using namespace journal;

namespace {

// The SQL triggers further down spell out the bank and VAT numbers as literals. Changing `kBanco`
// or `kIvaSop` here without changing them there would leave those triggers unfired.
const QString kBanco = QStringLiteral("157200001");
const QString kCaja = QStringLiteral("157000001");
const QString kLuz = QStringLiteral("662800001");
const QString kIvaSop = QStringLiteral("447200001");
const QString kProv = QStringLiteral("240000001");

// A side left out stays an empty cell, not "0,00". Date and concept are left empty too, so a test
// that depends on them sets them itself.
Linea linea(const QString& nombre, const QString& numero, const QString& debe = QString(),
            const QString& haber = QString()) {
    Linea l;
    l[kSubcuenta] = nombre;
    l[kNCuenta] = numero;
    l[kDebe] = debe;
    l[kHaber] = haber;
    return l;
}

// The date goes in both as typed text and as parsed from that same text, so an impossible date
// such as 31/02/2024 reaches the header check in both forms.
Campos campos(double importe, const QString& fecha = QStringLiteral("15/03/2024")) {
    Campos c;
    c.fechaTexto = fecha;
    c.fecha = Module1::FechaDeTexto(fecha);
    c.concepto = QStringLiteral("Recibo");
    c.importe = importe;
    return c;
}

// Debit and credit cells of every line, "D/H" each.
QStringList importes(const Lineas& l) {
    // A debit of 100 reads "100,00/" and a credit of 100 reads "/100,00", so one string shows both
    // the amount and the side it landed on.
    QStringList out;
    for (int f = 1; f <= l.n(); ++f) out << l(f, kDebe) + QLatin1Char('/') + l(f, kHaber);
    return out;
}

// Both lines start without amounts. The order matters: under "DOS" row 1 receives the debit and
// row 2 the credit.
Lineas par() {
    Lineas l;
    l.anadir(linea(QStringLiteral("Luz"), kLuz));
    l.anadir(linea(QStringLiteral("Banco"), kBanco));
    return l;
}

}  // namespace

// `Actualizar` returns true when it changed some cell and false when the lines already agree with
// the fields. The caller takes false as the signal to post, so a press that still fills something
// in must not return false.
TEST(PostingStages, PairOf100CompletesOnTheFirstPressAndPostsOnTheSecond) {
    Lineas l = par();
    double anterior = 0;
    const Campos c = campos(100);
    ASSERT_TRUE(Actualizar(l, QStringLiteral("DOS"), c, anterior));
    EXPECT_EQ(importes(l), (QStringList{"100,00/", "/100,00"}));
    EXPECT_EQ(l(1, kFecha), QStringLiteral("15/03/2024"));
    EXPECT_EQ(l(2, kConcepto), QStringLiteral("Recibo"));
    EXPECT_FALSE(Actualizar(l, QStringLiteral("DOS"), c, anterior));  // nothing changed: the press posts
}

// Each mode puts the third amount on one side and rebalances one of the first two lines. Starting
// from 100/100 with a third line of 30: "H" credits 30 and raises the debit to 130, "H2" debits 30
// and lowers the first debit to 70, "D" debits 30 and raises the credit to 130.
TEST(PostingStages, ThirdLinePlacedByDHAndMovedByAChangedAmount) {
    struct Case {
        const char* DH;
        QStringList at30, at40;
    };
    const std::vector<Case> cases = {
        {"H", {"130,00/", "/100,00", "/30,00"}, {"140,00/", "/100,00", "/40,00"}},
        {"H2", {"70,00/", "/100,00", "30,00/"}, {"60,00/", "/100,00", "40,00/"}},
        {"D", {"100,00/", "/130,00", "30,00/"}, {"100,00/", "/140,00", "40,00/"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.DH);
        Lineas l = par();
        double anterior = 0;
        ASSERT_TRUE(Actualizar(l, QStringLiteral("DOS"), campos(100), anterior));
        // The third line copies date and concept from row 1, so the true result of the next call
        // comes from placing the amount and not from filling those two cells.
        Linea tercera = linea(QStringLiteral("IVA"), kIvaSop);
        tercera[kFecha] = l(1, kFecha);
        tercera[kConcepto] = l(1, kConcepto);
        l.anadir(tercera);
        ASSERT_TRUE(Actualizar(l, QString::fromLatin1(k.DH), campos(30), anterior));
        EXPECT_EQ(importes(l), k.at30);
        // Going from 30 to 40 has to replace the earlier amount, not add to it: in mode "H" the
        // first debit becomes 140, not 170.
        ASSERT_TRUE(Actualizar(l, QString::fromLatin1(k.DH), campos(40), anterior));
        EXPECT_EQ(importes(l), k.at40);
        EXPECT_TRUE(Cuadra(l));
        EXPECT_FALSE(Actualizar(l, QString::fromLatin1(k.DH), campos(40), anterior));
    }
}

// The amounts are equal in all three calls, so the date alone makes the second one return true.
// Once both rows carry the new date, the same call returns false.
TEST(PostingStages, ChangedDateRewritesEveryLineWithoutPosting) {
    Lineas l = par();
    double anterior = 0;
    ASSERT_TRUE(Actualizar(l, QStringLiteral("DOS"), campos(100), anterior));
    ASSERT_TRUE(Actualizar(l, QStringLiteral("DOS"), campos(100, QStringLiteral("16/03/2024")), anterior));
    EXPECT_EQ(l(1, kFecha), QStringLiteral("16/03/2024"));
    EXPECT_EQ(l(2, kFecha), QStringLiteral("16/03/2024"));
    EXPECT_FALSE(Actualizar(l, QStringLiteral("DOS"), campos(100, QStringLiteral("16/03/2024")), anterior));
}

TEST(PostingStages, HeaderChecks) {
    const QDate ini(2024, 1, 1), fin(2024, 12, 31);
    bool alFecha = false;
    // Date and concept are filled here, so it is the zero amount that counts as a missing field.
    EXPECT_EQ(ComprobarCampos(campos(0), ini, fin), QStringLiteral("Debe cumplimentar los campos de Fecha, Concepto e Importe."));
    // `alFecha` starts false and must come back true for an invalid date. The other calls leave
    // that argument out, so it is optional.
    EXPECT_EQ(ComprobarCampos(campos(5, QStringLiteral("31/02/2024")), ini, fin, &alFecha),
              QStringLiteral("La fecha introducida no es una fecha válida."));
    EXPECT_TRUE(alFecha);
    EXPECT_EQ(ComprobarCampos(campos(5, QStringLiteral("01/01/2025")), ini, fin),
              QStringLiteral("La fecha introducida no pertenece al año de trabajo."));
    // The last day of the year still belongs to it, and an empty string means that no check
    // failed.
    EXPECT_EQ(ComprobarCampos(campos(5, QStringLiteral("31/12/2024")), ini, fin), QString());
}

TEST(PostingMerge, CRepetidas) {
    struct Case {
        std::vector<Linea> in;
        QStringList cuentas, imp;
    };
    // Debits and credits of a repeated account are netted into one line. In the first case 100 +
    // 50 gives a debit of 150, in the last 100 - 30 leaves a debit of 70. In the second case A
    // nets to zero and disappears, leaving B and C. In the third A also nets to zero, but it is
    // the whole entry, so both lines stay.
    const QString A = QStringLiteral("A"), B = QStringLiteral("B"), C = QStringLiteral("C");
    const std::vector<Case> cases = {
        {{linea(A, A, "100,00"), linea(B, B, "", "150,00"), linea(A, A, "50,00")}, {A, B}, {"150,00/", "/150,00"}},
        {{linea(A, A, "100,00"), linea(B, B, "100,00"), linea(A, A, "", "100,00"), linea(C, C, "", "100,00")},
         {B, C},
         {"100,00/", "/100,00"}},
        {{linea(A, A, "100,00"), linea(A, A, "", "100,00")}, {A, A}, {"100,00/", "/100,00"}},
        {{linea(A, A, "100,00"), linea(B, B, "", "130,00"), linea(A, A, "", "30,00")}, {A, B}, {"70,00/", "/130,00"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Lineas l;
        for (const Linea& x : cases[i].in) l.anadir(x);
        CRepetidas(l);
        QStringList cuentas;
        for (int f = 1; f <= l.n(); ++f) cuentas << l(f, kNCuenta);
        EXPECT_EQ(cuentas, cases[i].cuentas);
        EXPECT_EQ(importes(l), cases[i].imp);
    }
}

TEST(PostingMerge, AproximaSnapsWithin0039) {
    struct Case {
        const char* debe1;
        double nn, expected;
    };
    // A computed 100 gives way to the amount of a line that lies close enough on either side:
    // 100,03 and 99,97 are taken over, while 100,04 is too far and 100 stands. An empty debit is
    // no candidate, and neither is the distant 500,00 of the second line.
    for (const Case& k : std::vector<Case>{{"100,03", 100, 100.03}, {"100,04", 100, 100}, {"99,97", 100, 99.97},
                                            {"", 100, 100}}) {
        Lineas l;
        l.anadir(linea(QStringLiteral("X"), kLuz, QString::fromLatin1(k.debe1)));
        l.anadir(linea(QStringLiteral("Y"), kBanco, QString(), QStringLiteral("500,00")));
        EXPECT_DOUBLE_EQ(Aproxima(l, k.nn), k.expected) << k.debe1;
    }
}

// Cash and bank both qualify here and the later row wins. With no lines at all the account number
// comes back empty, while the name keeps the fallback passed in.
TEST(PostingMerge, ContraDineroTakesTheLastAreaOneLine) {
    Lineas l;
    l.anadir(linea(QStringLiteral("Caja"), kCaja, "10,00"));
    l.anadir(linea(QStringLiteral("Banco"), kBanco, QString(), "10,00"));
    Dinero d = ContraDinero(l, QStringLiteral("antes"));
    EXPECT_EQ(d.CSigue, kBanco);
    EXPECT_EQ(d.NCSigue, QStringLiteral("Banco"));
    d = ContraDinero(Lineas(), QStringLiteral("antes"));
    EXPECT_EQ(d.CSigue, QString());
    EXPECT_EQ(d.NCSigue, QStringLiteral("antes"));
}

// An amount cell reads as the number reader reads it, to the last bit and
// whichever decimal sign is typed, and what it refuses is refused.
TEST(PostingAmounts, ACellReadsAsTheNumberReaderReadsIt) {
    // The list mixes well-formed amounts with misplaced group points, signs, inner spaces,
    // exponents, letters and very long numbers. No result is written beside them, because the
    // expected value is worked out below from the number reader.
    const char* celdas[] = {"0,00",      "-0,00",        "12,50",         "-12,50",          "1.234,56",
                            "-1.234,56", "12.345.678,91", "1234,56",      "007,50",          "00.123,45",
                            "0.123,45",  "12345.678,00",  "1.23,45",      "1.2345,67",       ",50",
                            "1,5",       "1,505",         "1.234",        "1234",            " 12,50 ",
                            "- 12,50",   "+12,50",        "1e3,00",       "12,5a",           "1,234,56",
                            "9.999.999.999.999,99",       "99999999999999,99", "123456789012345,67", "", "  "};
    // The sign setting outlives the test, so it is saved here and restored after the loop. The
    // EXPECT checks carry on after a mismatch, which lets the restore still run.
    const bool antes = inputs::PuntoDecimal();
    for (const bool punto : {false, true}) {
        inputs::SetPuntoDecimal(punto);
        for (const char* c : celdas) {
            const QString celda = QString::fromLatin1(c);
            SCOPED_TRACE(std::string(c) + (punto ? " typed point" : " typed comma"));
            // Left empty, this means the cell must be refused. A blank cell counts as 0, and a
            // text that parses but falls outside the amount range is refused just like one that
            // does not parse.
            std::optional<double> esperado;
            if (celda.trimmed().isEmpty()) {
                esperado = 0.0;
            } else {
                bool ok = false;
                const double v = fmt::parseNumber(celda.trimmed(), &ok);
                if (ok && fmt::amountInRange(v)) esperado = v;
            }
            if (!esperado) {
                EXPECT_THROW(Importe(celda), db::Error);
                continue;
            }
            const double v = Importe(celda);
            // Comparing bytes rather than values also tells -0.0 from 0.0, which == would treat as
            // equal, and allows no rounding difference.
            EXPECT_EQ(std::memcmp(&v, &*esperado, sizeof v), 0) << v << " " << *esperado;
        }
    }
    inputs::SetPuntoDecimal(antes);
}

// A text is the same number to the posting, to the number reader and to the
// grid (whose sort and workbook export read it), under either decimal sign;
// what one refuses the others refuse.
TEST(PostingAmounts, TheGridReadsANumberAsThePostingDoes) {
    // Only a text with a single point followed by three digits depends on the setting: "1.234" is
    // 1234 with a typed comma and 1.234 with a typed point. Two points mean groups and "12.5" is a
    // decimal under both. "0.500" is also 0.5 under both, since a group cannot start from a lone
    // zero.
    struct Caso {
        const char* texto;
        std::optional<double> coma, punto;  // none: no number
    } casos[] = {
        {"1234.567", 1234567, 1234.567},
        {"-1234.567", -1234567, -1234.567},
        {"12345.678.901", 12345678901, 12345678901},
        {"1234.567,5", 1234567.5, 1234567.5},
        {"1.234", 1234, 1.234},
        {"1.234.567", 1234567, 1234567},
        {"1.234,56", 1234.56, 1234.56},
        {"12.5", 12.5, 12.5},
        {"1234.56", 1234.56, 1234.56},
        {"1.23", 1.23, 1.23},
        {"0.500", 0.5, 0.5},
        {"1,5", 1.5, 1.5},
        {"1234", 1234, 1234},
        {"1.2345,6", {}, {}},
        {"1.234.56", {}, {}},
        {"1..234", {}, {}},
        {"12.5,3", {}, {}},
        {"0.123,45", {}, {}},
        {"1,2,3", {}, {}},
        {"abc", {}, {}},
    };
    const bool antes = inputs::PuntoDecimal();
    for (const bool punto : {false, true}) {
        inputs::SetPuntoDecimal(punto);
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.texto) + (punto ? " typed point" : " typed comma"));
            const QString texto = QString::fromLatin1(c.texto);
            const std::optional<double> esperado = punto ? c.punto : c.coma;
            bool ok = false;
            const double general = fmt::parseNumber(texto, &ok);
            double rejilla = 0;
            const bool enRejilla = gridtext::parseNumber(texto, &rejilla);
            EXPECT_EQ(ok, esperado.has_value());
            EXPECT_EQ(enRejilla, esperado.has_value());
            if (!esperado) {
                EXPECT_THROW(Importe(texto), db::Error);
                continue;
            }
            EXPECT_DOUBLE_EQ(general, *esperado);
            EXPECT_DOUBLE_EQ(rejilla, *esperado);
            EXPECT_DOUBLE_EQ(Importe(texto), *esperado);
        }
        // A grid sorts them by those numbers.
        DataGrid g;
        g.setCols(1);
        g.setFixedRows(1);
        g.setRows(1);
        for (const char* t : {"1234.567", "2000", "1.500,5"}) g.AddItem(QString::fromLatin1(t));
        // The order shows which reading the sort used: as 1234567 the text "1234.567" goes last,
        // as 1234.567 it goes first. Row 0 is the fixed heading, so the rows read back start at 1.
        g.Sort(DataGrid::flexSortNumericAscending, 0);
        QStringList orden;
        for (int r = 1; r < g.Rows(); ++r) orden << g.TextMatrix(r, 0);
        EXPECT_EQ(orden, punto ? QStringList({"1234.567", "1.500,5", "2000"})
                               : QStringList({"1.500,5", "2000", "1234.567"}));
    }
    inputs::SetPuntoDecimal(antes);
}

TEST(PostingVat, BaseRateAndQuotaCheck) {
    struct Case {
        bool c1, c2;
        const char* contra;
        const char* base;
        double rate, quota;
        const char* msg;
    };
    // A base of 100 at 21 % gives 21, and a quota up to 0.10 away passes: 21.10 is accepted, 21.11
    // refused. In doubles 21.10 - 21 comes out slightly above 0.1, so a bare comparison with 0.1
    // would refuse the accepted case. The sign counts as well: a base of -100 needs a quota near
    // -21, and +21 is refused.
    const std::vector<Case> cases = {
        {true, true, "Proveedor", "100,00", 21, 21.08, ""},
        {true, true, "Proveedor", "100,00", 21, 21.10, ""},
        {true, true, "Proveedor", "100,00", 21, 21.11, "La Base no se corresponde con el Porcentaje y Cuota."},
        {true, true, "Proveedor", "-100,00", 21, -21.00, ""},  // credit note
        {true, false, "Proveedor", "-100,00", 21, 21.00, "La Base no se corresponde con el Porcentaje y Cuota."},
        {true, false, "", "100,00", 21, 21, "Debe seleccionar la Subcuenta de contrapartida."},
        {false, true, "Proveedor", "", 21, 21, "Debe constar el importe de la Base."},
        {false, false, "", "", 21, 99, ""},  // no marks: nothing is recorded, nothing is asked
    };
    for (const Case& k : cases)
        EXPECT_EQ(ComprobarIVA(k.c1, k.c2, QString::fromLatin1(k.contra), QString::fromLatin1(k.base), k.rate, k.quota),
                  QString::fromUtf8(k.msg))
            << k.base << " " << k.quota;
    EXPECT_DOUBLE_EQ(CuotaDe(-100, 21), -21);
}

// ---------------------------------------------------------------------------

class PostingDb : public testsupport::NorvaltaTest {
protected:
    // The base fixture comes first because the accounts and the open year build on it. `TearDown`
    // goes the other way and closes the connection before the base fixture cleans up.
    void SetUp() override {
        NorvaltaTest::SetUp();
        addAccount(kBanco, QStringLiteral("Banco"));
        addAccount(kLuz, QStringLiteral("Luz"));
        addAccount(kIvaSop, QStringLiteral("IVA soportado"));
        addAccount(kProv, QStringLiteral("Eléctrica"));
        c = openYear();
    }
    void TearDown() override {
        c.close();
        NorvaltaTest::TearDown();
    }
    // Every row of the three tables the posting writes.
    QStringList dump() {
        // Every column is read in a fixed key order and "--" closes each table, so two dumps are
        // equal only when the rows of all three tables match, generated keys included.
        QStringList out;
        for (const char* sql : {"SELECT * FROM Diario ORDER BY IdApunte", "SELECT * FROM Mayor ORDER BY NCuenta",
                                "SELECT * FROM DatosIVA ORDER BY IdIVA"}) {
            db::Statement s = c.prepare(QString::fromLatin1(sql));
            while (s.step()) {
                QStringList row;
                for (int i = 0; i < s.columnCount(); ++i) row << s.value(i).toString();
                out << row.join(QLatin1Char('|'));
            }
            out << QStringLiteral("--");
        }
        return out;
    }
    // An invoice: light 100 + VAT 21 paid from the bank 121.
    Lineas factura() {
        // The VAT line is row 3, which is why `ivaDe` fills `Linea(3)`. The credit sits between
        // the two debits on purpose for the ordering test; moving the rows would break both.
        Lineas l;
        l.anadir(linea(QStringLiteral("Luz"), kLuz, "100,00"));
        l.anadir(linea(QStringLiteral("Banco"), kBanco, QString(), "121,00"));
        l.anadir(linea(QStringLiteral("IVA soportado"), kIvaSop, "21,00"));
        for (int f = 1; f <= 3; ++f) {
            l(f, kFecha) = QStringLiteral("15/03/2024");
            l(f, kConcepto) = QStringLiteral("Factura de la luz de marzo, con un concepto largo");
        }
        return l;
    }
    // Base and quota carry more than two decimals, so a test can see them rounded when stored:
    // 100.004 becomes 100 and 21.0049 becomes 21.
    Module1::TablaIVAPend ivaDe(double id) {
        Module1::TablaIVAPend t;
        Module1::LineaIVAPend& d = t.Linea(3);
        d.IdIVA = id;
        d.NCuenta = kProv;
        d.CP = QStringLiteral("P");
        d.Base = 100.004;
        d.Porcentaje = 21;
        d.Cuota = 21.0049;
        d.ClaseIVA = QStringLiteral("IVA");
        d.LIVA = d.L347 = true;
        d.TipOp = QStringLiteral("N");
        return t;
    }
    db::Connection c;
};

TEST_F(PostingDb, WritesDebitLinesFirstWithVatAsNumbersAndMayor) {
    // This earlier entry takes number 1, so the one under test must get 2. It also gives the bank
    // an existing balance, so its posting has to add to a row instead of creating one.
    postEntry(QDate(2024, 1, 2), {{kBanco, 500, 0}, {kLuz, 0, 500}});
    Lineas l = factura();
    // A "0" typed in this cell is stored as 0, while the empty cells of the other two lines become
    // NULL, shown as "-" below.
    l(1, kNCasacion) = QStringLiteral("0");
    Campos cc = campos(21);
    cc.sector = QStringLiteral("Tienda");
    const int NA = EscribirAsiento(c, l, cc, ivaDe(45000123456.0), 3, QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    EXPECT_EQ(NA, 2);

    db::Statement s = c.prepare(QStringLiteral(
        "SELECT NAp, NCuenta, Debe, Haber, Concepto, IdIVA, CasacionN, Sector, Fecha FROM Diario WHERE NAs = 2 ORDER BY NAp"));
    QStringList rows;
    while (s.step())
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                    .arg(s.integer(0))
                    .arg(s.text(1))
                    .arg(s.real(2))
                    .arg(s.real(3))
                    .arg(s.integer(5))
                    .arg(s.isNull(6) ? QStringLiteral("-") : s.text(6), s.text(8));
    // Debits come first, so the VAT line moves from row 3 to `NAp` 2 and the bank from 2 to 3. The
    // VAT key must follow its line to the new position, with 0 on the others. It exceeds 32 bits,
    // so it has to pass through as a 64-bit value.
    EXPECT_EQ(rows, (QStringList{"1 662800001 100 0 0 0 2024-03-15", "2 447200001 21 0 45000123456 - 2024-03-15",
                                 "3 157200001 0 121 0 - 2024-03-15"}));
    // The concept of 49 characters is stored cut to its first 40.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT Concepto FROM Diario WHERE NAs = 2 AND NAp = 1")).toString(),
              QStringLiteral("Factura de la luz de marzo, con un conce"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Diario WHERE NAs = 2 AND Sector = 'Tienda'")).toInt(), 3);

    s = c.prepare(QStringLiteral("SELECT typeof(Base), Base, Cuota, CP, Fecha, NCuenta FROM DatosIVA"));
    ASSERT_TRUE(s.step());
    EXPECT_EQ(s.text(0), QStringLiteral("real"));
    EXPECT_DOUBLE_EQ(s.real(1), 100.0);
    EXPECT_DOUBLE_EQ(s.real(2), 21.0);
    EXPECT_EQ(s.text(3) + s.text(4) + s.text(5), QStringLiteral("P2024-03-15") + kProv);

    // The balance keeps its two sides apart: the bank holds the earlier 500 in debit and the new
    // 121 in credit, not a net 379. The VAT account had no balance row and gets one.
    EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT SaldoD FROM Mayor WHERE NCuenta = ?"), {kBanco}).toDouble(), 500);
    EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT SaldoH FROM Mayor WHERE NCuenta = ?"), {kBanco}).toDouble(), 121);
    EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT SaldoD FROM Mayor WHERE NCuenta = ?"), {kIvaSop}).toDouble(), 21);
}

TEST_F(PostingDb, UsedVatKeyMovesOnToAFreeOne) {
    // Key 777 is taken beforehand, so the posting must store its VAT row under 778 and write that
    // same key in the journal line; otherwise the two would no longer point at each other.
    c.execute(QStringLiteral("INSERT INTO DatosIVA (IdIVA, NCuenta) VALUES (777, ?)"), {kProv});
    EscribirAsiento(c, factura(), campos(21), ivaDe(777), 3);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT IdIVA FROM Diario WHERE NCuenta = ?"), {kIvaSop}).toLongLong(), 778);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM DatosIVA")).toInt(), 2);
}

TEST_F(PostingDb, FailureBetweenDiarioAndMayorLeavesTheFileAsItWas) {
    // The trigger below fires on UPDATE, so the bank and light accounts need balance rows already
    // in place. This entry creates them.
    postEntry(QDate(2024, 1, 2), {{kBanco, 500, 0}, {kLuz, 0, 500}});
    const QStringList before = dump();
    // The first balance write fails, after the first journal row went in.
    c.exec(QStringLiteral("CREATE TEMP TRIGGER falla_mayor BEFORE UPDATE ON main.Mayor "
                          "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;"));
    try {
        EscribirAsiento(c, factura(), campos(21), ivaDe(45000000001.0), 3);
        FAIL() << "no error";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("disco lleno"))) << e.message().toStdString();
    }
    c.exec(QStringLiteral("DROP TRIGGER falla_mayor"));
    EXPECT_EQ(dump(), before);
}

// Inside a longer posting an entry that fails half-way leaves no row of its
// own and the earlier entries of the transaction; the posting goes on.
TEST_F(PostingDb, EntryFailingInsideALongPostingTakesOutOnlyItself) {
    struct Caso {
        const char* donde;
        const char* trigger;
    };
    // The three cases stop the posting at different depths. The bank is the third journal row
    // because debits are written first; bank and light already have balances from the small entry,
    // so theirs are updated; the VAT account has none, so its balance is inserted.
    const Caso casos[] = {
        {"third journal line", "BEFORE INSERT ON main.Diario WHEN NEW.NCuenta = '157200001'"},
        {"existing balance", "BEFORE UPDATE ON main.Mayor WHEN NEW.NCuenta = '157200001'"},
        {"new balance", "BEFORE INSERT ON main.Mayor WHEN NEW.NCuenta = '447200001'"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.donde);
        // Emptying the tables restarts the numbering, so in each round the small entry is 1 and
        // the invoice 2.
        c.exec(QStringLiteral("DELETE FROM Diario; DELETE FROM Mayor; DELETE FROM DatosIVA"));
        db::Transaction t(c);
        Lineas par;
        par.anadir(linea(QStringLiteral("Luz"), kLuz, "50,00"));
        par.anadir(linea(QStringLiteral("Banco"), kBanco, QString(), "50,00"));
        EscribirAsiento(c, par, campos(50), Module1::TablaIVAPend(), 0);
        const QStringList before = dump();
        c.exec(QStringLiteral("CREATE TEMP TRIGGER falla %1 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;")
                   .arg(QLatin1String(k.trigger)));
        // RAISE(ABORT) makes SQLite undo just the failing statement and keeps the transaction
        // open. The rows written before it must therefore be taken out by the posting itself.
        EXPECT_THROW(EscribirAsiento(c, factura(), campos(21), ivaDe(45000000001.0), 3), db::Error);
        c.exec(QStringLiteral("DROP TRIGGER falla"));
        ASSERT_TRUE(c.inTransaction());
        EXPECT_EQ(dump(), before);
        // The retry gets number 2 again, so the failed attempt used up no number. The bank's
        // credit then ends at 50 + 121 = 171, with nothing counted twice.
        EXPECT_EQ(EscribirAsiento(c, factura(), campos(21), Module1::TablaIVAPend(), 0), 2);
        t.commit();
        EXPECT_DOUBLE_EQ(c.scalar(QStringLiteral("SELECT SaldoH FROM Mayor WHERE NCuenta = ?"), {kBanco}).toDouble(), 171);
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM DatosIVA")).toInt(), 0);
    }
}

// When the failed entry cannot be taken out, nothing of the transaction stands
// and committing it says so.
TEST_F(PostingDb, EntryThatCannotBeTakenOutUndoesTheWholeTransaction) {
    const QStringList vacio = dump();
    db::Transaction t(c);
    // This entry succeeds and creates the bank's balance row, which the second posting then tries
    // to update. It must also be gone at the end, although nothing was wrong with it.
    EscribirAsiento(c, factura(), campos(21), Module1::TablaIVAPend(), 0);
    // One trigger makes the entry fail at the bank balance, the other blocks deleting journal
    // rows, so removing the half-written entry fails too.
    c.exec(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE UPDATE ON main.Mayor WHEN NEW.NCuenta = '157200001' "
                          "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;"
                          "CREATE TEMP TRIGGER no_borra BEFORE DELETE ON main.Diario "
                          "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;"));
    EXPECT_THROW(EscribirAsiento(c, factura(), campos(21), Module1::TablaIVAPend(), 0), db::Error);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_THROW(t.commit(), db::Error);
    EXPECT_EQ(dump(), vacio);
}

TEST_F(PostingDb, UnbalancedEntryIsRefusedAndNothingWritten) {
    Lineas l = factura();
    // Debits add up to 121,00, so a credit of 120,99 is one cent short, and even that is refused
    // before a journal row is left behind.
    l(2, kHaber) = QStringLiteral("120,99");
    EXPECT_THROW(EscribirAsiento(c, l, campos(21), Module1::TablaIVAPend(), 0), db::Error);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Diario")).toInt(), 0);
}

TEST_F(PostingDb, VatPresetsOfALine) {
    Lineas l = factura();
    l(1, kDebe) = QStringLiteral("100,03");
    l(2, kHaber) = QStringLiteral("121,03");
    PresetIVA p;
    // The tests fill in what is lacking one table at a time: first the VAT type of the account,
    // then a supplier. Each gap gives its own message, and an empty string means the presets are
    // ready.
    EXPECT_EQ(PrepararIVA(c, l, 3, p), QStringLiteral("No están introducidos los datos de IVA de la Subcuenta 'IVA soportado'"));

    c.execute(QStringLiteral("INSERT INTO TiposIVA (NCuenta, Porcentaje, Clase) VALUES (?, 21, 'IVA')"), {kIvaSop});
    EXPECT_TRUE(PrepararIVA(c, l, 3, p).startsWith(QStringLiteral("No hay introducida ninguna Subcuenta de Proveedores.")));

    c.execute(QStringLiteral("INSERT INTO CliPro (NCuenta, NIF) VALUES (?, 'B1')"), {kProv});
    ASSERT_EQ(PrepararIVA(c, l, 3, p), QString());
    EXPECT_EQ(p.CP, QStringLiteral("P"));
    EXPECT_EQ(p.Label5, QStringLiteral("Proveedor"));
    EXPECT_EQ(p.Label4, QStringLiteral(" 21,00"));
    EXPECT_EQ(p.Label8, QStringLiteral(" 21,00"));
    EXPECT_EQ(p.Text1, QStringLiteral(" 100,03"));  // the computed 100,00 snaps to line 1's debit
    EXPECT_EQ(p.numeros, QStringList{kProv});
    EXPECT_EQ(p.nombres, QStringList{QStringLiteral("Eléctrica")});

    // With a class other than "IVA" the second mark comes back switched off and locked. The
    // comparison is with an optional holding false, so a preset left unset would not pass. The
    // same `p` is reused, so values from the previous call must be overwritten.
    c.execute(QStringLiteral("UPDATE TiposIVA SET Clase = 'Recargo'"));
    ASSERT_EQ(PrepararIVA(c, l, 3, p), QString());
    EXPECT_EQ(p.Check2, std::optional<bool>(false));
    EXPECT_FALSE(p.Check2Enabled);
}
