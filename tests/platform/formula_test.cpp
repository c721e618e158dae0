/*
 * Checks formula::evaluate, which works out an arithmetic text and returns a double, or throws
 * formula::Error with a Spanish message. The tests fix the order of operators, the texts it must
 * refuse and the nesting depth it accepts.
 */
#include "platform/formula.h"

#include <gtest/gtest.h>

namespace {

TEST(Formula, ArithmeticWithClassicPrecedence) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"10-4-3", 3},
        {"2^3^2", 64},  // left to right
        {"-2^2", -4},   // ^ before the sign
        {"2^-1", 0.5},
        {"-3*-2", 6},
        {"+5--2", 7},
        {"7/2", 3.5},
        {"7\\2", 3},
        {"-7\\2", -3},
        {"7.5\\2", 4},   // operands rounded, halves to even: 8 \ 2
        {"6.5\\2", 3},   // 6 \ 2
        {"10 Mod 3", 1},
        {"-10 mod 3", -1},
        {"10 MOD 3*2", 4},   // * before Mod
        {"2+10\\3*2", 3},    // * before \ : 10 \ 6 = 1
        {"7 Mod 4\\2", 1},   // \ before Mod: 7 Mod 2
        {"1+7 Mod 4", 4},    // Mod before +
        {"  1.5 + .25 ", 1.75},
        {"1E3/4", 250},
        {"((((2))))", 2},
        {"100*(1-0.21)", 79},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(formula::evaluate(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Some of these parse well but have no finite real result: 0.4 rounds to 0 before Mod divides by
// it, and 10^400 exceeds a double.
TEST(Formula, AnythingElseIsAnError) {
    for (const char* bad : {"", "   ", "1+", "(1+2", "1+2)", "2**3", "1,5", "Shell(\"x\")", "CreateObject(1)",
                            "1 & 2", "x", "1 Modx 2", "1e", "5/0", "5\\0", "5 Mod 0.4", "0^-1", "10^400", "1..2",
                            "(-8)^(1/3)"}) {
        EXPECT_THROW(formula::evaluate(QString::fromUtf8(bad)), formula::Error) << bad;
    }
    try {
        formula::evaluate("2+a");
        FAIL();
    } catch (const formula::Error& e) {
        // The position counts from 1, so the third character is reported as 3.
        EXPECT_EQ(e.message(), QString::fromUtf8("Fórmula no válida: \"a\" en la posición 3 de 2+a"));
    }
}

// Each level of parentheses or sign is a level of recursion: a text built
// to nest 20 000 deep once overflowed the stack.
TEST(Formula, NestingIsLimitedWithAClearError) {
    // Exactly 200 levels, the deepest nesting still accepted.
    const QString hondo = QString(200, u'(') + QStringLiteral("1") + QString(200, u')');
    EXPECT_DOUBLE_EQ(formula::evaluate(hondo), 1);
    // An even number of minus signs cancels out, leaving 2.
    EXPECT_DOUBLE_EQ(formula::evaluate(QString(100, u'-') + QStringLiteral("(((2)))")), 2);
    // The last text has 150 signs and 150 parentheses: each is under the limit alone, but they
    // share one count, which reaches 300.
    for (const QString& bad : {QString(20000, u'(') + QStringLiteral("1") + QString(20000, u')'),
                               QString(20000, u'-') + QStringLiteral("1"), QStringLiteral("2^") + QString(20000, u'+') + u'1',
                               QString(150, u'-') + QString(150, u'(') + u'1' + QString(150, u')')}) {
        try {
            formula::evaluate(bad);
            FAIL() << "evaluated " << bad.size() << " characters of nesting";
        } catch (const formula::Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8("La fórmula tiene demasiados niveles de paréntesis o signos (más de 200)."));
        }
    }
}

}  // namespace
