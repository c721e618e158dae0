/*
 * Checks how fmt turns numbers and dates into Spanish text, reads such text back and rounds
 * amounts to cents. Tables pair an input with the text or value it must give, and the message
 * after a table check names the row that failed. Printing and reading are also tied together:
 * values printed by formatNumber go back through parseNumber and must come out the same. The
 * separator for typed numbers is shared state set through inputs::SetPuntoDecimal, so the test
 * that changes it puts it back before it ends.
 */
#include "platform/format.h"
#include "platform/inputs.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

struct NumberCase {
    double value;
    // Either a named format, whose case does not matter, or a picture in which the comma groups
    // and the point starts the decimals, whatever marks the output uses.
    const char* format;
    const char* expected;
};

// Halves round away from zero by the decimal digits, not by the stored binary value: 1.005 is held
// as a double just under the half and must still print 1,01. A 0 in a picture forces a digit and a
// # does not, so 0 under "#,###" prints nothing, while 12000001 under "0###0000#" is padded to
// nine digits.
TEST(Format, NumbersInFixedSpanishForm) {
    const NumberCase cases[] = {
        {1234.56, "Standard", "1.234,56"},
        {-1234.56, "Standard", "-1.234,56"},
        {1e6, "Standard", "1.000.000,00"},
        {0, "Standard", "0,00"},
        {0.005, "Standard", "0,01"},
        {-0.005, "Standard", "-0,01"},
        {1.005, "Standard", "1,01"},
        {2.675, "#,##0.00", "2,68"},
        {-0.004, "Standard", "0,00"},  // no "-0,00"
        {999.995, "standard", "1.000,00"},
        {1234.56, "General Number", "1234,56"},
        {-12.5, "General Number", "-12,5"},
        {0, "General Number", "0"},
        {1e6, "General Number", "1000000"},
        {0.1 + 0.2, "General Number", "0,3"},
        {1e20, "General Number", "1E+20"},
        {0.000001, "General Number", "1E-06"},
        {1234.5, "Fixed", "1234,50"},
        {0.125, "Percent", "12,50%"},
        {1234567, "#,##0", "1.234.567"},
        {-1234567.5, "#,##0", "-1.234.568"},
        {0, "#,###", ""},
        {5, "#,###", "5"},
        {1234, "#,##", "1.234"},
        {5, "00#", "005"},
        {12345, "00#", "12345"},
        {7, "0000", "0007"},
        {12000001, "0###0000#", "012000001"},
        {3.14159, "0.00", "3,14"},
        {1234.5, "#,##0.#0", "1.234,50"},
        {45000.123456789, "######0.000000000#", "45000,123456789"},
        {45000.1234567891, "######0.000000000#", "45000,1234567891"},
        {12.5, "##0.#0", "12,50"},
        {1234.5, "#,##0.00###", "1.234,50"},
        {1234.56789, "#,##0.00###", "1.234,56789"},
        {0.5, "#.##", ",5"},
        // Optional decimals that show no digit take their separator with them.
        {5, "#.##", "5"},
        {100, "#,##0.##", "100"},
        {1000, "#,##0.##", "1.000"},
        {999.999, "#,##0.##", "1.000"},
        {0, "#,##0.##", "0"},
        {333.33, "#,##0.##", "333,33"},
        {0.5, "#,##0.##", "0,5"},
        {-1000, "#,##0.##", "-1.000"},
        {100, "#,###.##", "100"},
        {1234.5, "#,###.##", "1.234,5"},
        {100, "#,##0.#0", "100,00"},
        {7, "0.", "7,"},
        {123456789012.0, "#,##0.00E+00", "1,23E+11"},
        {99999999999999.0, "#,##0E+00", "1E+14"},
        {0.00123, "0.0E-00", "1,2E-03"},
        {1500, "#,##0,", "2"},  // a comma before the point scales by a thousand
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);\"cero\"", "cero"},
        {12, "\"Nº \"0", "Nº 12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fmt::formatNumber(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.value << " in " << c.format;
}

// Day and month are different single digits, so a swapped order or a lost leading zero shows up.
// In "mmmm \d\e yyyy" the backslashes keep d and e as letters; a bare d would print the day.
TEST(Format, Dates) {
    const QDate d(2007, 3, 5);
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"Short Date", "05/03/2007"},
        {"short date", "05/03/2007"},
        {"Long Date", "lunes, 5 de marzo de 2007"},
        {"dd/MM/yy", "05/03/07"},
        {"MM/dd/yy", "03/05/07"},
        {"yyyy/MM/dd", "2007/03/05"},
        {"d/m/yyyy", "5/3/2007"},
        {"ddd dd mmm", "lun 05 mar"},
        {"mmmm \\d\\e yyyy", "marzo de 2007"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fmt::formatDate(d, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected)) << c.format;
    // A null date prints as empty text; QString compares null and empty as equal, so either
    // passes.
    EXPECT_EQ(fmt::formatDate(QDate(), "Short Date"), QString());
}

// These rows need the comma in force. A single point followed by three digits then groups, so
// "1.234" is 1234, but "12.5" and "0.125" keep it as a decimal mark. Refused texts must also
// return 0.
TEST(Format, ParsesSpanishNumbers) {
    const struct {
        const char* text;
        double value;
        bool ok;
    } cases[] = {
        {"1.234,56", 1234.56, true},
        {"-12,5", -12.5, true},
        {"12.5", 12.5, true},
        {"1.234", 1234, true},
        {"1.234.567", 1234567, true},
        {"0.125", 0.125, true},
        {" 42 ", 42, true},
        {",5", 0.5, true},
        {"+3", 3, true},
        {"1E+20", 1e20, true},
        {"1,5E-03", 0.0015, true},
        {"", 0, false},
        {"abc", 0, false},
        {"1,2,3", 0, false},
        {"1.2.3", 0, false},
        {"12.34,5", 0, false},
        {"-", 0, false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected flag, so a parseNumber that never writes it fails
        // the check.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(fmt::parseNumber(QString::fromUtf8(c.text), &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    // What "General Number" and "Standard" print reads back as the same amount.
    for (double v : {1234.56, -0.01, 1e6, 98765432.1}) {
        EXPECT_DOUBLE_EQ(fmt::parseNumber(fmt::formatNumber(v, "General Number")), v);
        // "Standard" keeps two decimals, so the round trip is exact only because these values have
        // no more than two.
        EXPECT_DOUBLE_EQ(fmt::parseNumber(fmt::formatNumber(v, "Standard")), v);
    }
}

// What the user types reads by the separator in force; what our formats
// write reads the same under either.
TEST(Format, TypedNumbersFollowTheSeparatorInForce) {
    // The two readings part only where a lone point has three digits after it and no bare zero
    // before it: "1.500" is 1500 with the comma in force and 1.5 with the point.
    const struct {
        const char* text;
        double coma, punto;  // NaN: no number
    } cases[] = {
        {"1.5", 1.5, 1.5},
        {"1.500", 1500, 1.5},
        {"12.345", 12345, 12.345},
        {"1234.567", 1234567, 1234.567},
        {"1,5", 1.5, 1.5},
        {"-0.125", -0.125, -0.125},
        {"1.234,56", 1234.56, 1234.56},
        {"1.234.567", 1234567, 1234567},
        {"1,2,3", NAN, NAN},
        {"1.2,3.4", NAN, NAN},
    };
    for (bool punto : {false, true}) {
        inputs::SetPuntoDecimal(punto);
        for (const auto& c : cases) {
            const double esperado = punto ? c.punto : c.coma;
            bool ok = false;
            const double v = fmt::parseNumber(QString::fromUtf8(c.text), &ok);
            // NaN equals nothing, itself included, so a refused text is recognised by isnan and
            // its value is not compared.
            EXPECT_EQ(ok, !std::isnan(esperado)) << c.text << " punto " << punto;
            if (ok) {
                EXPECT_DOUBLE_EQ(v, esperado) << c.text << " punto " << punto;
            }
        }
        // The house reader does not change with the separator.
        EXPECT_DOUBLE_EQ(fmt::parseShown("1.500"), 1500) << punto;
        EXPECT_DOUBLE_EQ(fmt::parseShown("12.5"), 12.5) << punto;
        // 1500 matters here: "Standard" writes 1.500,00, and the comma shows that the point
        // groups, even with the point in force.
        for (double v : {1234.56, -0.01, 1e6, 98765432.1, 1500.0}) {
            EXPECT_DOUBLE_EQ(fmt::parseNumber(fmt::formatNumber(v, "General Number")), v) << v << punto;
            EXPECT_DOUBLE_EQ(fmt::parseNumber(fmt::formatNumber(v, "Standard")), v) << v << punto;
        }
    }
    // The setting outlives this test, and others expect "1.234" to read as 1234.
    inputs::SetPuntoDecimal(false);
}

TEST(Format, CentsRoundHalfAwayFromZero) {
    EXPECT_DOUBLE_EQ(fmt::roundCents(0.005), 0.01);
    EXPECT_DOUBLE_EQ(fmt::roundCents(-0.005), -0.01);
    EXPECT_DOUBLE_EQ(fmt::roundCents(1.005), 1.01);
    EXPECT_DOUBLE_EQ(fmt::roundCents(0.004), 0.0);
    EXPECT_DOUBLE_EQ(fmt::roundCents(1234567.125), 1234567.13);
    EXPECT_TRUE(fmt::sameCents(0.1 + 0.2, 0.3));
    EXPECT_TRUE(fmt::sameCents(100.004, 100.0));
    // 100.005 rounds up to 100.01, whereas 100.004 above falls back to 100.00.
    EXPECT_FALSE(fmt::sameCents(100.005, 100.0));
    EXPECT_FALSE(fmt::sameCents(-0.01, 0.01));

    // Away from a half the result is the double of the nearest cents, exactly
    // as reading their digits gives, at every size an amount takes.
    std::mt19937_64 g(7);
    for (int i = 0; i < 200000; ++i) {
        const double escala = std::pow(10.0, double(g() % 12));
        // A value from -1 to 1 in millionths, scaled by a power of ten from 1 to 10^11. The fixed
        // seed repeats the same sequence on each run.
        const double v = (double(g() % 2000001) - 1000000.0) / 1000000.0 * escala;
        const double x = v * 100.0;
        // Near a half, decimal rounding and the binary value may disagree, so those values are
        // skipped. floor keeps the fraction positive for negatives too: -12.5 gives -12.5 + 13 =
        // 0.5.
        if (std::fabs(x - std::floor(x) - 0.5) < 0.01) continue;
        const double esperado = QString::number(v, 'f', 2).toDouble();
        // Compares for exact equality, unlike EXPECT_DOUBLE_EQ, and stops at the first mismatch;
        // 17 digits identify the failing double.
        ASSERT_EQ(fmt::roundCents(v), esperado == 0 ? 0.0 : esperado) << QString::number(v, 'g', 17).toStdString();
    }
}

}  // namespace
