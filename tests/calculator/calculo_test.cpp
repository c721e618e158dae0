// The calculator's keypad, display formats, financial keys and loan table,
// without its window.

#include "calculator/Calculo.h"
#include "platform/format.h"
#include "platform/inputs.h"
#include "shell/Module1.h"

#include <gtest/gtest.h>

using namespace calculadora;

namespace {

struct Calc : ::testing::Test {
    Teclado t;
    void SetUp() override {
        Module1::ValorCalc.fill(0);
        Module1::RegistrosCalc.fill(0);
        t.Euros = true;
    }
    // Keys as the user presses them: digits, "," "+" "-" "x" ":" "=" "%".
    void teclas(const char* s) {
        for (const char* p = s; *p; ++p) {
            switch (*p) {
            case '+': t.Operador(1); break;
            case '-': t.Operador(2); break;
            case 'x': t.Operador(3); break;
            case ':': t.Operador(4); break;
            case '=': t.Intro(); break;
            case '%': t.Porcentaje(); break;
            case ',': t.Punto(); break;
            case '~': t.CambioSigno(); break;
            case '<': t.Retroceso(); break;
            case 'N': t.N(true); break;
            case ' ': break;
            default: t.Digito(*p - '0');
            }
        }
    }
    double& R(int k) { return Module1::RegistrosCalc[size_t(k)]; }
};

TEST_F(Calc, KeypadSequences) {
    struct Caso {
        const char* teclas;
        const char* display;
    };
    const Caso casos[] = {
        {"2+3x4=", "20,00"},       // left to right, no precedence
        {"7=", "7,00"},
        {"2+3==", "5,00"},
        {"200x15%", "30,00"},
        {"200x15%+", "230,00"},
        {"200x15%-", "170,00"},
        {"2+3x", "5,00"},          // the chain shows before the next operator
        {"0", "0"},
        {"0,5", "0,5"},            // the zero before the separator stays
        {"007", "7"},
        {"1234567890123456789", "1234567890123456"},  // 16 characters at most
        {"5:0=", "Error"},
        {"9=:0=", "Error"},
    };
    for (const Caso& c : casos) {
        SetUp();
        t = Teclado();
        t.Euros = true;
        teclas(c.teclas);
        EXPECT_EQ(t.display, QString::fromUtf8(c.display)) << c.teclas;
    }
    // After an operator the second operand may be longer.
    SetUp();
    teclas("1+12345678901234567");
    EXPECT_EQ(t.display, "12345678901234567");
    // A failed division leaves the values as they were.
    SetUp();
    teclas("8:0=");
    EXPECT_EQ(Module1::ValorCalc[0], 0);
    EXPECT_EQ(t.Aritm, 0);
}

TEST_F(Calc, ClearingAndSign) {
    teclas("12+3");
    t.CE();
    EXPECT_EQ(t.display, "0");
    EXPECT_EQ(t.Aritm, 1);
    teclas("4=");
    EXPECT_EQ(t.display, "16,00");
    teclas("5");
    t.CambioSigno();
    EXPECT_EQ(t.display, "-5");
    EXPECT_EQ(Module1::ValorCalc[0], -5);
    R(3) = 7;
    t.C();
    EXPECT_EQ(t.display, "0");
    EXPECT_EQ(Module1::ValorCalc[1], 0);
    EXPECT_EQ(R(3), 7);
    t.CF();
    EXPECT_EQ(R(3), 0);
    teclas("123");
    t.Retroceso();
    EXPECT_EQ(t.display, "12");
    t.Retroceso();
    t.Retroceso();
    EXPECT_EQ(t.display, "0");
}

// The display reads back by the form it was written in, whichever the
// decimal separator in force: results in the house form ("." thousands),
// typed numbers with the separator in force.
TEST_F(Calc, ReadBackUnderBothSeparators) {
    struct Caso {
        bool euros;
        const char* teclas;  // "," is the decimal key, "~" +/-, "<" backspace, "N" Shift+N
        const char* conComa;
        const char* conPunto;
        double valor;
        const char* campo;  // what Ctrl+Enter hands to the field
        const char* campoPunto;
    };
    const Caso casos[] = {
        {false, "1000x2=", "2.000", "2.000", 2000, "2.000", "2000"},
        {false, "1000x2=~", "-2000", "-2000", -2000, "-2000", "-2000"},
        {false, "1000x2=<", "200", "200", 200, "200", "200"},
        {false, "1000x2=~~", "2000", "2000", 2000, "2000", "2000"},
        {true, "1234,5x2=", "2.469,00", "2.469,00", 2469, "2.469,00", "2.469,00"},
        {true, "1234,5x2=<", "2469,0", "2469.0", 2469, "2469,0", "2469.0"},
        {true, "1,5~", "-1,5", "-1,5", -1.5, "-1,5", "-1,5"},
        {true, "1,500", "1,500", "1.500", 1.5, "1,500", "1.500"},
        {true, "12,5<", "12,", "12.", 12, "12,", "12."},
        {true, "12,5<<", "12", "12", 12, "12", "12"},
        {true, "2,5x2=", "5,00", "5,00", 5, "5,00", "5,00"},
        {false, "1,5x1000=", "1.500", "1.500", 1500, "1.500", "1500"},
    };
    for (bool punto : {false, true})
        for (const Caso& c : casos) {
            SetUp();
            t = Teclado();
            t.puntoDecimal = punto;
            t.Euros = c.euros;
            teclas(c.teclas);
            const char* esperado = punto ? c.conPunto : c.conComa;
            EXPECT_EQ(t.display, QString::fromUtf8(esperado)) << c.teclas << " punto " << punto;
            EXPECT_DOUBLE_EQ(Module1::ValorCalc[0], c.valor) << c.teclas << " punto " << punto;
            EXPECT_EQ(t.ParaCampo(), QString::fromUtf8(punto ? c.campoPunto : c.campo)) << c.teclas << " punto " << punto;
            // The field reads what it was handed as the value shown.
            inputs::SetPuntoDecimal(punto);
            EXPECT_DOUBLE_EQ(fmt::parseNumber(t.ParaCampo()), c.valor) << c.teclas << " punto " << punto;
            inputs::SetPuntoDecimal(false);
        }
    // Shift+N reads the display the same way: 2.000 years are 24.000 months.
    for (bool punto : {false, true}) {
        SetUp();
        t = Teclado();
        t.puntoDecimal = punto;
        teclas("1000x2=N");
        EXPECT_EQ(R(0), 24000) << punto;
        teclas("1,5N");
        EXPECT_EQ(R(0), 18) << punto;
    }
}

// The opener's text: empty stays empty (and reads as 0); a field's text
// reads back in the form that gives the field's value.
TEST_F(Calc, OpenerTextKeptAndReadInItsForm) {
    t.Abrir(QString(), 0);
    EXPECT_EQ(t.display, "");
    EXPECT_EQ(t.Leer(), 0.0);
    t.Final = false;
    teclas("7");
    EXPECT_EQ(t.display, "7");
    for (bool punto : {false, true}) {
        t = Teclado();
        t.puntoDecimal = punto;
        t.Abrir(QStringLiteral("1.234,5"), 1234.5);
        EXPECT_EQ(t.Leer(), 1234.5) << punto;
        t.Abrir(punto ? QStringLiteral("1.5") : QStringLiteral("1,5"), 1.5);
        EXPECT_EQ(t.Leer(), 1.5) << punto;
        EXPECT_EQ(t.ParaCampo(), punto ? "1.5" : "1,5") << punto;
    }
}

TEST_F(Calc, DisplayFormatsByMode) {
    struct Caso {
        double v;
        int decimales;
        bool euros;
        const char* texto;
    };
    const Caso casos[] = {
        {1234.5, 2, false, "1.234,50"},
        {12345678901.5, 2, false, "12.345.678.901,50"},        // 11 digits: the pattern
        {123456789012.5, 2, false, "1,23E+11"},                // 12 digits: the exponent
        {12345678901.123456789, 9, false, "12.345.678.901,123"},  // cut to 18 characters
        {888.4879, 0, true, "888,49"},
        {123456789012.0, 0, true, "1,23E+11"},
        {888.4879, 0, false, "888"},                           // pesetas: no decimals
        {1234567890123.0, 0, false, "1.234.567.890.123"},      // 13 digits whole
        {12345678901234.0, 0, false, "1E+13"},                 // 14 digits whole
        {1234567890123.5, 0, false, "1,23E+12"},               // 13 digits with a fraction
        {-5.5, 3, false, "-5,500"},
        {0.000012, 0, true, "0,00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FormCal(c.v, c.decimales, c.euros), QString::fromUtf8(c.texto)) << c.v << " " << c.decimales;
}

TEST_F(Calc, DecimalsChosenAfterDec) {
    Module1::ValorCalc[0] = 3.14159;
    t.PrepDec = true;
    t.Digito(4);
    EXPECT_EQ(t.Decimales, 4);
    EXPECT_EQ(t.display, "3,1416");
    EXPECT_FALSE(t.Euros);
    // Without "Dec" the same digit is an ordinary one.
    t.Final = true;
    t.Digito(4);
    EXPECT_EQ(t.display, "4");
}

// The Part's loan: 12 periods at 1 % on 10 000.
TEST_F(Calc, RegisterKeysStoreOrSolve) {
    teclas("12");
    t.N();
    EXPECT_EQ(R(0), 12);
    EXPECT_EQ(t.display, "0");
    teclas("1");
    t.I();
    EXPECT_DOUBLE_EQ(R(1), 0.01);
    teclas("10000");
    t.VA();  // PMT and FV are 0: stored
    EXPECT_EQ(R(3), 10000);
    t.PagoK();
    EXPECT_NEAR(Module1::ValorCalc[0], 888.4879, 1e-4);
    EXPECT_EQ(t.display, "888,49");
    EXPECT_EQ(R(2), 0);  // solved, not stored
    // With i, PV and PMT set, "n" solves instead of storing.
    R(2) = 888.4879;
    teclas("99");
    t.N();
    EXPECT_EQ(t.display, "12");
    EXPECT_EQ(R(0), 12);
    // "i" solves the rate from n, PMT and PV.
    t.I();
    EXPECT_EQ(t.display, "1,00%");
    // Payments at the start: the end payment divided by (1 + i).
    R(2) = 0;
    t.PF();
    t.PagoK();
    EXPECT_NEAR(Module1::ValorCalc[0], 888.4879 / 1.01, 1e-4);
    t.PF();
    EXPECT_FALSE(t.Principio);
}

TEST_F(Calc, ShiftStoresIntTaeAndRateZero) {
    teclas("5");
    t.N(true);
    EXPECT_EQ(R(0), 60);
    teclas("6");
    t.I(true);
    EXPECT_DOUBLE_EQ(R(1), 0.005);

    R(0) = 12;
    R(1) = 0.12;
    t.TAE();
    EXPECT_EQ(t.display, "12,68%");
    R(1) = 0.1268;
    t.TAE(true);
    EXPECT_EQ(t.display, "12,00%");
    EXPECT_NEAR(Module1::ValorCalc[0], 11.9978, 1e-4);

    R(0) = 90;
    R(1) = 0.05;
    R(3) = 10000;
    t.Int();
    EXPECT_NEAR(Module1::ValorCalc[0], 125, 1e-9);
    t.Int(true);
    EXPECT_NEAR(Module1::ValorCalc[0], 123.2877, 1e-4);

    // With i = 0 the keys store, Int and TAE do nothing, the period keys fail.
    Module1::RegistrosCalc.fill(0);
    R(0) = 12;
    R(3) = 1000;
    teclas("50");
    t.PagoK();
    EXPECT_EQ(R(2), 50);
    t.display = QStringLiteral("3");
    Module1::ValorCalc[0] = 3;
    t.Int();
    t.TAE();
    EXPECT_EQ(t.display, "3");
    t.Periodos(Teclado::Periodo::IV);
    EXPECT_EQ(t.display, "Error");
}

TEST_F(Calc, PeriodKeys) {
    R(0) = 12;
    R(1) = 0.01;
    R(3) = 10000;
    const double pago = Pmt(0.01, 12, -10000, 0, 0);
    for (double k : {1.0, 5.0, 12.0}) {
        Module1::ValorCalc[0] = k;
        t.Periodos(Teclado::Periodo::IV);
        const double interes = Module1::ValorCalc[0];
        Module1::ValorCalc[0] = k;
        t.Periodos(Teclado::Periodo::AV);
        EXPECT_NEAR(interes + Module1::ValorCalc[0], pago, 1e-9) << k;  // FV 0: they add up to the payment
    }
    Module1::ValorCalc[0] = 1;
    t.Periodos(Teclado::Periodo::IV);
    EXPECT_NEAR(Module1::ValorCalc[0], 100, 1e-9);
    for (double fuera : {0.4, 12.5}) {
        Module1::ValorCalc[0] = fuera;
        t.display = QStringLiteral("x");
        t.Periodos(Teclado::Periodo::IAc);
        EXPECT_EQ(t.display, "Error") << fuera;
        EXPECT_EQ(Module1::ValorCalc[0], fuera);
    }
    // 2.5 sums periods 1 and 2, 3.5 periods 1 to 4 (halves to even).
    auto suma = [&](int K) {
        double s = 0;
        for (int k = 1; k <= K; ++k) s += IPmt(0.01, k, 12, -10000, 0, 0);
        return s;
    };
    Module1::ValorCalc[0] = 2.5;
    t.Periodos(Teclado::Periodo::IAc);
    EXPECT_NEAR(Module1::ValorCalc[0], suma(2), 1e-9);
    Module1::ValorCalc[0] = 3.5;
    t.Periodos(Teclado::Periodo::IAc);
    EXPECT_NEAR(Module1::ValorCalc[0], suma(4), 1e-9);
    Module1::ValorCalc[0] = 12;
    EXPECT_TRUE(t.Periodos(Teclado::Periodo::AAc).isEmpty());
    EXPECT_NEAR(Module1::ValorCalc[0], 10000, 1e-6);
    // A period no table holds, or beyond 2^31, is refused with a notice
    // and changes nothing; up to the limit it adds up.
    R(0) = 1e10;
    for (double k : {double(kMaxPeriodos) + 1, 3e9, 1e10}) {
        for (auto p : {Teclado::Periodo::IAc, Teclado::Periodo::AAc}) {
            Module1::ValorCalc[0] = k;
            t.display = QStringLiteral("x");
            EXPECT_EQ(t.Periodos(p), "El periodo no puede pasar de 100.000.") << k;
            EXPECT_EQ(t.display, "x");
            EXPECT_EQ(Module1::ValorCalc[0], k);
        }
    }
    Module1::ValorCalc[0] = kMaxPeriodos;
    EXPECT_TRUE(t.Periodos(Teclado::Periodo::IAc).isEmpty());
}

TEST(Cuadro, LoanAndSavingsPlanWithTheLastRowCorrected) {
    double r[7] = {12, 0.01, 0, 10000, 0, 0, 0};
    bool ok = false;
    auto filas = Cuadro(r, true, true, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(filas.size(), 12u);
    for (const FilaCuadro& f : filas) EXPECT_EQ(f.pago, "888,49");
    EXPECT_EQ(filas[0].interes, "100,00");
    EXPECT_EQ(filas[0].amortizacion, "788,49");
    EXPECT_EQ(filas[11].k, "12");
    EXPECT_EQ(filas[11].interes, "8,82");
    EXPECT_EQ(filas[11].amortizacion, "879,67");

    // The same loan in whole units.
    filas = Cuadro(r, false, true, &ok);
    EXPECT_EQ(filas[0].pago, "888");
    double s = 0;
    for (const FilaCuadro& f : filas) s += fmt::parseNumber(f.amortizacion);
    EXPECT_EQ(s, 10000);

    // Savings plan towards 10 000.
    double plan[7] = {12, 0.01, 0, 0, 10000, 0, 0};
    filas = Cuadro(plan, true, true, &ok);
    EXPECT_EQ(filas[0].pago, "788,49");
    EXPECT_EQ(filas[11].interes, "91,21");
    EXPECT_EQ(filas[11].amortizacion, "879,68");
    // With payments at the start the plan is not corrected.
    filas = Cuadro(plan, true, false, &ok);
    EXPECT_EQ(filas.size(), 12u);

    // Fractional periods: 0.4 gives no row, 2.5 two rows at the payment of 2.5.
    double poco[7] = {0.4, 0.01, 0, 1000, 0, 0, 0};
    EXPECT_TRUE(Cuadro(poco, true, true, &ok).empty());
    EXPECT_TRUE(ok);
    double medio[7] = {2.5, 0.01, 0, 1000, 0, 0, 0};
    filas = Cuadro(medio, true, true, &ok);
    EXPECT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].pago, fmt::formatNumber(Pmt(0.01, 2.5, -1000, 0, 0), "#,##0.00"));

    // Unusable registers.
    double malo[7] = {12, 0, 0, 1000, 0, 0, 0};
    EXPECT_TRUE(Cuadro(malo, true, true, &ok).empty());
    EXPECT_FALSE(ok);
}

}  // namespace
