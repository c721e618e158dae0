/*
 * Posts entries through the fixture, then checks the balance of each account before closing and
 * the date on which the year ends. Postings come first; the connection from openYear is then
 * handed to the functions under test. Balances are read by position, so the checks also fix their
 * order, here ascending by account number.
 */
#include "yearend/Saldos.h"

#include "support/Fixture.h"

using testsupport::Line;

namespace {

class SaldosTest : public testsupport::NorvaltaTest {};

TEST_F(SaldosTest, RegularisationAndClosingLinesAreLeftOutAndNothingIsWritten) {
    const QDate fin(kYear, 12, 31);
    postEntry(QDate(kYear, 3, 1), {Line("157000001", 1000, 0), Line("370000018", 0, 1000)});
    postEntry(QDate(kYear, 5, 1), {Line("660000019", 400, 0), Line("157000001", 0, 400)});
    // An ordinary entry of the last day (empty class) stays.
    postEntry(fin, {Line("157000001", 10, 0), Line("370000018", 0, 10)});
    // Regularisation and closing.
    postEntry(fin, {Line("370000018", 1010, 0, "Asiento de regularización", "R"),
                    Line("660000019", 0, 400, "Asiento de regularización", "R"),
                    Line("012900002", 0, 610, "Asiento de regularización", "R")});
    postEntry(fin, {Line("012900002", 610, 0, "Asiento Final", "F"), Line("157000001", 0, 610, "Asiento Final", "F")});
    db::Connection c = openYear();
    // Both column totals and the row count go into one string, so a single comparison at the end
    // shows whether the reading altered them.
    const auto antes = c.scalar(QStringLiteral("SELECT SUM(SaldoD) || '/' || SUM(SaldoH) || '/' || COUNT(*) FROM Mayor"));

    EXPECT_EQ(yearend::FinDelEjercicio(c, kYear), fin);
    const std::vector<yearend::SaldoCuenta> s = yearend::SaldosSinCierre(c, fin);
    // 012900002 has only R and F lines, so it drops out.
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].NCuenta, "157000001");
    // 1000 - 400 + 10 = 610; counting the F line's credit of 610 would bring it to 0.
    EXPECT_DOUBLE_EQ(s[0].SaldoD - s[0].SaldoH, 610);
    EXPECT_FALSE(s[0].Cuenta.isEmpty());
    EXPECT_EQ(s[1].NCuenta, "370000018");
    EXPECT_DOUBLE_EQ(s[1].SaldoD - s[1].SaldoH, -1010);
    EXPECT_EQ(s[2].NCuenta, "660000019");
    EXPECT_DOUBLE_EQ(s[2].SaldoD - s[2].SaldoH, 400);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT SUM(SaldoD) || '/' || SUM(SaldoH) || '/' || COUNT(*) FROM Mayor")), antes);
}

TEST_F(SaldosTest, ABalanceOfLessThanHalfACentCountsAsNone) {
    // The two amounts straddle the limit: 0.004 is dropped, while exactly 0.005 is kept.
    postEntry(QDate(kYear, 3, 1), {Line("157000001", 0.004, 0), Line("157200003", 0.005, 0)});
    db::Connection c = openYear();
    const auto s = yearend::SaldosSinCierre(c, QDate(kYear, 12, 31));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].NCuenta, "157200003");
}

TEST_F(SaldosTest, AYearWithoutFirstDayEndsOnTheLastOfDecember) {
    db::Connection c = openYear();
    c.exec(QStringLiteral("DELETE FROM Empresa"));
    EXPECT_EQ(yearend::FinDelEjercicio(c, kYear), QDate(kYear, 12, 31));
    // With a first day stored, the year ends one day short of twelve months later, even in the
    // next calendar year.
    c.exec(QStringLiteral("INSERT INTO Empresa (FechaIni) VALUES ('2024-07-01')"));
    EXPECT_EQ(yearend::FinDelEjercicio(c, kYear), QDate(2025, 6, 30));
}

}  // namespace
