// Group balances and the formula engine on a real year file.

#include "notes/Formulas.h"
#include "notes/Saldos.h"
#include "notes/Valor.h"
#include "support/Fixture.h"

#include <QDir>

using namespace notes;
using testsupport::Line;

namespace {

// The subaccounts the entries of these tests use, in that year's chart.
void Subcuentas(db::Connection c) {
    // The group is the first four digits, so 157000001 goes under 1570. Accounts already in the
    // chart are left as they are, which lets this run on any year.
    for (const char* n : {"157000001", "010000001", "370000001", "662800001", "155100001", "255100002", "662900001",
                          "140000001", "012900002"})
        c.execute(QStringLiteral("INSERT OR IGNORE INTO Cuentas (NCuenta, Cuenta, NGrupo) VALUES (?, 'Prueba', ?)"),
                  {QString::fromLatin1(n), QString::fromLatin1(n).left(4)});
}

// Every test starts from the same five balanced entries. They leave 157000001 at 1000 + 500 - 300
// - 150 = 1050 debit, the figure behind most of the expected values for area 570.
class ValorTest : public testsupport::NorvaltaTest {
protected:
    // The base set-up comes first because it provides the year, and the chart is filled before any
    // entry names its accounts. Only the first entry carries the mark I, and that is what the
    // opening balances are read from.
    void SetUp() override {
        NorvaltaTest::SetUp();
        Subcuentas(openYear());
        const QDate d(kYear, 1, 1);
        postEntry(d, {Line("157000001", 1000, 0, "Apertura", "I"), Line("010000001", 0, 1000, "Apertura", "I")});
        postEntry(QDate(kYear, 3, 1), {Line("157000001", 500, 0), Line("370000001", 0, 500)});
        postEntry(QDate(kYear, 4, 1), {Line("662800001", 300, 0), Line("157000001", 0, 300)});
        postEntry(QDate(kYear, 5, 1), {Line("155100001", 200, 0), Line("255100002", 0, 50), Line("157000001", 0, 150)});
        postEntry(QDate(kYear, 6, 1), {Line("662900001", 500, 0), Line("140000001", 0, 500)});
    }
    // Regularisation and closing entries of the year, and the closed flag.
    void Cerrar() {
        const QDate fin(kYear, 12, 31);
        // These lines take the income and expense accounts to zero and carry the loss, 500 - 300 -
        // 500 = -300, to 012900002. The second entry then clears every remaining balance, so the
        // journal as a whole adds up to nothing.
        postEntry(fin, {Line("370000001", 500, 0, "R", "R"), Line("662800001", 0, 300, "R", "R"),
                        Line("662900001", 0, 500, "R", "R"), Line("012900002", 300, 0, "R", "R")});
        postEntry(fin, {Line("010000001", 1000, 0, "F", "F"), Line("157000001", 0, 1050, "F", "F"),
                        Line("012900002", 0, 300, "F", "F"), Line("140000001", 500, 0, "F", "F"),
                        Line("155100001", 0, 200, "F", "F"), Line("255100002", 50, 0, "F", "F")});
    }
    // The flag is set apart from the closing entries so that a test can look at the same journal
    // with and without it.
    void MarcarCerrado(bool cerrado) {
        openYear().execute(QStringLiteral("UPDATE Empresa SET EjCerrado = ?"), {cerrado ? 1 : 0});
    }
    // Appends to the file that the engine reads for this year, so a name added twice gives two
    // records in that order. The year text has an effect only for Plan2007, whose records have a
    // field for it.
    void Formula(Familia f, const char* nombre, const char* tipo, const char* ejercicio, const char* periodo,
                 const char* contenido) {
        AnadirFormula(RutaFormulas(f, kYear), f,
                      {QString::fromUtf8(nombre), QString::fromUtf8(tipo), QString::fromUtf8(ejercicio),
                       QString::fromUtf8(periodo), QString::fromUtf8(contenido)});
    }
};

TEST_F(ValorTest, SaldoFByAreaSignAndPeriod) {
    SaldosEjercicio s(kYear);
    // An area is digits two to four of the account, and the first digit sets the sign. Area 551
    // adds 200 debit from 1551 and 50 credit from 2551 to give 250, while the 500 credit in 1400
    // comes out negative. Area 129 has no entries yet and still gives -300, worked out from income
    // less expenses. Año is the year end less the opening: 1050 - 1000 = 50. An unknown period, or
    // one in the wrong case, gives empty text rather than zero.
    const std::tuple<const char*, const char*, const char*> casos[] = {
        {"100", "N", "1.000,00"},   {"100", "Ini", "1.000,00"}, {"100", "Año", "0,00"},
        {"570", "N", "1.050,00"},   {"570", "Ini", "1.000,00"}, {"570", "Año", "50,00"},
        {"700", "N", "500,00"},     {"628", "N", "300,00"},     {"400", "N", "-500,00"},
        {"551", "N", "250,00"},     {"129", "N", "-300,00"},    {"129", "Ini", "0,00"},
        {"129", "Año", "0,00"},     {"570", "X", ""},           {"570", "n", ""},
        {"999", "N", "0,00"},       {"999", "Ini", "0,00"},     {"999", "Año", "0,00"},
    };
    for (const auto& [cc, aa, v] : casos) EXPECT_EQ(s.SaldoF(QString::fromUtf8(cc), QString::fromUtf8(aa)), v) << cc << " " << aa;
}

TEST_F(ValorTest, AClosedYearGivesItsBalancesBeforeClosing) {
    Cerrar();
    {
        // The closing entries are already posted but the flag is not set, so they count and the
        // balances come to zero.
        SaldosEjercicio abierto(kYear);  // the journal as it stands
        EXPECT_EQ(abierto.SaldoF("129", "N"), "0,00");
        EXPECT_EQ(abierto.SaldoF("570", "N"), "0,00");
    }
    MarcarCerrado(true);
    // The journal has not changed since the block above; the flag alone makes the R and F entries
    // drop out of the balances.
    SaldosEjercicio s(kYear);
    EXPECT_TRUE(s.Cerrado());
    EXPECT_EQ(s.SaldoF("129", "N"), "-300,00");
    EXPECT_EQ(s.SaldoF("570", "N"), "1.050,00");
    EXPECT_EQ(s.SaldoF("570", "Año"), "50,00");
    EXPECT_EQ(s.SaldoF("700", "N"), "500,00");
}

TEST_F(ValorTest, AYearThatDoesNotOpenAddsNothingAndSaysSoOnce) {
    // No year 2019 is created here. The result is empty text, distinct from the 0,00 of an area
    // without entries, and the second request must not bring up another message.
    SaldosEjercicio s(2019);
    EXPECT_EQ(s.SaldoF("570", "N"), "");
    EXPECT_EQ(s.SaldoF("100", "Ini"), "");
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Error: "));
}

TEST_F(ValorTest, ExpansionAndEvaluation) {
    const auto F = Familia::Plan1990;
    // The first three differ only in their period: 1000 + 1050 at year end, 1000 + 1000 at the
    // opening, and with Ninguno both areas expand to nothing, which leaves the bare plus sign.
    Formula(F, "F010", "Importe", "", "Año N", "<S100>+<S570>");
    Formula(F, "F011", "Importe", "", "Fecha inicial", "<S100>+<S570>");
    Formula(F, "F012", "Importe", "", "Ninguno", "<S100>+<S570>");
    // An opening bracket that starts no valid reference is dropped and its text kept, so this
    // reads as 100+1000.
    Formula(F, "F013", "Importe", "", "Año N", "1<00+<S100>");
    Formula(F, "F014", "Importe", "", "Año N", "<S100>+<S400>");
    Formula(F, "F015", "Importe", "", "Año N", "<S100>-<S400>");
    Formula(F, "F016", "Importe", "", "Año N", "(<S100>+<S570>)/2");
    Formula(F, "F017", "Importe", "", "Año N", "<S570>/0");
    Formula(F, "F018", "Importe", "", "Año N", "12<S57");
    Formula(F, "F020", "Importe", "", "Año N", "<F021>*2");
    // An inner formula is worked out before its value goes in: F021 gives 1001 and this one 2002,
    // not 1000 + 1 * 2 = 1002.
    Formula(F, "F021", "Importe", "", "Año N-1", "<F022>+1");
    Formula(F, "F022", "Importe", "", "Año N", "<S100>");
    // F030 reaches F033 only at a fourth level, one beyond the limit, so the reference stays as
    // text without its opening bracket.
    Formula(F, "F030", "Importe", "", "Año N", "<F031>");
    Formula(F, "F031", "Importe", "", "Año N", "<F032>");
    Formula(F, "F032", "Importe", "", "Año N", "<F033>");
    Formula(F, "F033", "Importe", "", "Año N", "5");
    Formula(F, "F040", "Texto", "", "Ninguno", "  Hola {\\b X}  ");
    Formula(F, "F041", "Importe", "", "Año N", "<F040>");
    Formula(F, "F050", "Importe", "", "Año N", "<S999>");
    Formula(F, "F050", "Importe", "", "Año N", "<S100>");  // the first of a name counts

    Motor m(kYear, QString());
    const std::pair<const char*, const char*> casos[] = {
        {"F010", "2.050,00"},  {"F011", "2.000,00"}, {"F012", "+"},        {"F013", "1.100,00"},
        {"F014", "500,00"},    {"F015", "1.500,00"}, {"F016", "1.025,00"}, {"F017", "1050/0"},
        {"F018", "12S57"},     {"F020", "2.002,00"}, {"F030", "F033>"},    {"F040", "Hola {\\b X}"},
        {"F041", "Hola{\\bX}"}, {"F050", "0,00"},     {"F099", ""},          {"F1", ""},
        {"X001", ""},          {"FABC", ""},         {"F0010", ""},
    };
    // A division by zero or a broken expression comes back as the text that could not be worked
    // out, and a name that is not in the file gives empty text.
    for (const auto& [nombre, valor] : casos) {
        const QString n = QString::fromLatin1(nombre);
        const QString primero = m.ValorF(n);
        EXPECT_EQ(primero.trimmed(), QString::fromUtf8(valor)) << nombre;
        // Amounts and failed expressions come right-aligned at the first level.
        if (!QString::fromUtf8(valor).isEmpty() && n != "F040") {
            EXPECT_TRUE(primero.startsWith(u' ')) << nombre;
        }
    }
    // Lower levels have no blanks, and each expands one level less.
    EXPECT_EQ(m.Valor2F("F010"), "2.050,00");
    // From the second level F021 is the last formula opened. Its unresolved text is put in as it
    // stands, without parentheses, and the whole can no longer be evaluated.
    EXPECT_EQ(m.Valor2F("F020"), "F022>+1*2");
    EXPECT_EQ(m.Valor3F("F022"), "1.000,00");
    EXPECT_EQ(m.Valor3F("F021"), "F022>+1");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ValorTest, RightAlignmentBounds) {
    Formula(Familia::Plan1990, "F001", "Importe", "", "Año N", "0");
    Formula(Familia::Plan1990, "F002", "Importe", "", "Año N", "1234,56");
    Formula(Familia::Plan1990, "F003", "Importe", "", "Año N", "1234567,89");
    Formula(Familia::Plan1990, "F004", "Importe", "", "Año N", "999999999*999999999");
    Formula(Familia::Plan2007, "F001", "Importe", "Año N", "Fecha Final", "0");
    Formula(Familia::Plan2007, "F002", "Importe", "Año N", "Fecha Final", "1234,56");
    Formula(Familia::Plan2007, "F005", "Importe", "Año N", "Fecha Final", "1234567,89");
    struct Caso {
        bool np;
        const char* nombre;
        double porCaracter;  // twips
        int blancos;
    };
    // At 150 twips a character, 16 characters measure 2400 and 17 measure 2550, so padding ends at
    // 17: four for 0,00 and 13 blanks. At 100 twips the same amount ends at 24 characters, still
    // short of 2500, so width is not the only bound.
    const Caso casos[] = {
        {false, "F001", 100, 20}, {false, "F002", 100, 14}, {false, "F003", 100, 9},
        {false, "F001", 150, 13},  // stops at 2500 twips: 17 characters
        {true, "F001", 100, 10},  {true, "F002", 100, 4},   {true, "F005", 100, 0},
    };
    for (const Caso& c : casos) {
        Motor m(kYear, QString());
        // A fixed width per character takes the place of real font measuring, so the counts do not
        // depend on the fonts installed.
        m.AnchoTexto = [&](const QString& t) { return t.size() * c.porCaracter; };
        const QString v = c.np ? m.ValorFNP(c.nombre) : m.ValorF(c.nombre);
        EXPECT_EQ(v.size() - v.trimmed().size(), c.blancos) << c.nombre << " " << c.porCaracter;
    }
    Motor m(kYear, QString());
    // The product is close to 10 to the 18th, too long once formatted to leave room for blanks.
    const QString largo = m.ValorF("F004");
    EXPECT_FALSE(largo.startsWith(u' ')) << largo.toStdString();
}

TEST_F(ValorTest, The2007ChartReadsYearNOrTheYearBefore) {
    createYear(2023);
    Subcuentas(openYear(2023));
    // The earlier year gets a different amount, 70 against 1000, so that a balance read from the
    // wrong year shows.
    postEntry(QDate(2023, 1, 1), {Line("157000001", 70, 0), Line("010000001", 0, 70)}, 0, 2023);
    const auto F = Familia::Plan2007;
    Formula(F, "F001", "Importe", "Año N", "Fecha Final", "<S100>");
    Formula(F, "F002", "Importe", "Año N-1", "Fecha Final", "<S100>");
    // Each inner formula keeps its own year and period: 70 from the earlier year plus 1000 from
    // this one. The period given here, Año, does not reach them; area 100 did not move during the
    // year and would have given zero.
    Formula(F, "F003", "Importe", "Año N", "Año", "<F002>+<F001>");
    Formula(F, "F004", "Importe", "Ninguno", "Fecha inicial", "<S570>");
    Formula(F, "F005", "Texto", "Ninguno", "Ninguno", "Texto libre");

    Motor con(kYear, QStringLiteral("2023"));
    con.AnchoTexto = [](const QString& t) { return t.size() * 100.0; };
    EXPECT_EQ(con.Valor2FNP("F001"), "1.000,00");
    EXPECT_EQ(con.Valor2FNP("F002"), "70,00");
    EXPECT_EQ(con.ValorFNP("F003").trimmed(), "1.070,00");
    // With Ninguno as its year the formula reads the current one, where area 570 opened at 1000.
    EXPECT_EQ(con.Valor2FNP("F004"), "1.000,00");
    EXPECT_EQ(con.ValorFNP("F005"), "Texto libre");

    // Without a usable earlier year, a balance for N-1 counts as zero instead of failing, so F003
    // still gives 0 + 1000.
    for (const QString& anterior : {QString(), QStringLiteral("2007")}) {
        Motor sin(kYear, anterior);
        sin.AnchoTexto = [](const QString& t) { return t.size() * 100.0; };
        EXPECT_EQ(sin.ValorFNP("F002"), QString(10, u' ') + "0,00");
        EXPECT_EQ(sin.Valor2FNP("F002"), "0,00");
        EXPECT_EQ(sin.Valor2FNP("F003"), "1.000,00");
    }
}

}  // namespace
