/*
 * Checks the generic chart of accounts, the VAT rates and the lookup tables that dbfiles loads
 * into a new year's database. The area tables at the top are the test's own copy of the rules, so
 * the area digit of each delivered group is compared with a value worked out independently by
 * areaOf. The chart tests read the loaded tables back and check their keys, names and cross
 * references, then compare the 2007 chart with a published list in both directions. Each test gets
 * its own database file, and those that load several charts empty the three chart tables before
 * each load.
 */
#include "shell/DatabaseFiles.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <map>
#include <set>
#include <vector>

namespace {

// The area of every chart account code, as the accounts window decides it.
// Lists are searched in area order; the first list holding the code wins.
struct AreaList {
    // Codes are three digits without the area digit in front, so group "5219" is looked up as 219.
    std::vector<std::pair<int, int>> codes;  // ranges of three-digit codes, both ends included
    std::vector<int> prefixes;               // two-digit prefixes (1990 chart only)
};

// The position in the outer list is the area number, 0 to 6. Some ranges overlap, so the order
// matters: 548 and 549 also lie inside area 4's range 542 to 549, but areas 1 and 2 hold them
// first and win.
const std::vector<AreaList> kAreas2007 = {
    {{{100, 102}, {110, 110}, {112, 114}, {118, 121}, {129, 132}, {137, 137}, {141, 143}, {145, 145},
      {280, 282}, {290, 298}, {390, 396}, {490, 490}, {493, 493}, {499, 499}, {529, 529}, {593, 598}}, {}},
    {{{548, 548}, {550, 552}, {554, 555}, {559, 559}, {570, 575}}, {}},
    {{{150, 150}, {153, 154}, {160, 163}, {170, 177}, {179, 181}, {185, 185}, {194, 194}, {199, 199},
      {249, 249}, {259, 259}, {400, 401}, {403, 405}, {410, 411}, {419, 419}, {437, 438}, {465, 465},
      {475, 477}, {479, 479}, {485, 485}, {500, 500}, {502, 502}, {505, 507}, {509, 514}, {520, 528},
      {539, 539}, {549, 549}, {556, 557}, {560, 561}, {568, 568}}, {}},
    {{{606, 606}, {608, 609}, {636, 636}, {638, 639}, {700, 705}, {710, 713}, {730, 733}, {740, 740},
      {746, 747}, {751, 755}, {759, 763}, {766, 766}, {768, 773}, {775, 775}, {778, 778}, {790, 799}}, {}},
    {{{103, 104}, {190, 190}, {192, 192}, {195, 195}, {197, 197}, {209, 209}, {239, 239}, {242, 242},
      {252, 254}, {260, 260}, {265, 265}, {406, 407}, {430, 436}, {440, 441}, {446, 446}, {449, 449},
      {460, 460}, {470, 474}, {480, 480}, {532, 535}, {542, 549}, {558, 558}, {565, 567}}, {}},
    {{{108, 109}, {200, 206}, {210, 221}, {230, 233}, {237, 237}, {240, 241}, {250, 251}, {255, 255},
      {258, 258}, {300, 322}, {325, 328}, {330, 361}, {365, 366}, {368, 369}, {530, 531}, {540, 541},
      {576, 576}}, {}},
    {{{600, 602}, {607, 607}, {610, 612}, {620, 631}, {633, 634}, {640, 642}, {649, 651}, {659, 673},
      {675, 675}, {678, 678}, {680, 682}, {690, 699}, {706, 706}, {708, 709}}, {}},
};

// Same layout for the 1990 chart, where some areas also take whole two-digit prefixes. A single
// code may lie under a prefix of another area: 248 is listed in area 2 although prefix 24 belongs
// to area 5.
const std::vector<AreaList> kAreas1990 = {
    {{{100, 102}, {120, 122}, {129, 131}, {135, 136}, {140, 144}, {281, 282}, {291, 298}, {490, 490},
      {493, 494}, {499, 499}, {593, 598}}, {11, 39}},
    {{{548, 548}, {550, 553}, {555, 555}, {570, 575}}, {}},
    {{{150, 151}, {155, 155}, {160, 165}, {170, 174}, {178, 178}, {180, 180}, {185, 185}, {248, 249},
      {259, 259}, {400, 403}, {410, 411}, {419, 419}, {436, 437}, {465, 465}, {475, 477}, {479, 479},
      {485, 485}, {500, 501}, {505, 505}, {509, 517}, {520, 521}, {523, 528}, {538, 539}, {549, 549},
      {556, 557}, {560, 561}, {585, 585}}, {}},
    {{{608, 609}, {636, 636}, {638, 639}, {700, 705}, {760, 763}, {765, 766}, {768, 775}, {778, 779}},
     {71, 73, 74, 75, 79}},
    {{{190, 196}, {219, 219}, {239, 239}, {252, 254}, {260, 260}, {265, 265}, {406, 407}, {430, 433},
      {435, 435}, {440, 441}, {445, 445}, {449, 449}, {460, 460}, {470, 474}, {480, 480}, {506, 506},
      {534, 537}, {558, 558}, {565, 566}, {580, 580}}, {27, 54}},
    {{{198, 199}, {210, 215}, {217, 217}, {250, 251}, {256, 258}, {540, 541}},
     {20, 22, 23, 24, 30, 31, 32, 33, 34, 35, 36, 53}},
    {{{600, 602}, {607, 607}, {610, 612}, {630, 631}, {633, 634}, {640, 643}, {649, 651}, {659, 659},
      {670, 674}, {678, 679}, {708, 709}}, {62, 66, 68, 69}},
};

// Goes through the ranges of all areas before looking at any prefix, so an exact code beats a
// prefix even in a later area. With the 1990 table, 248 stops at area 2 in the first pass, while
// 713 matches no range and gets area 3 from prefix 71. Both tables must keep seven entries, since
// the loops index them directly.
int areaOf(const std::vector<AreaList>& table, int code) {
    for (int a = 0; a < 7; ++a)
        for (const auto& [lo, hi] : table[a].codes)
            if (code >= lo && code <= hi) return a;
    for (int a = 0; a < 7; ++a)
        for (int p : table[a].prefixes)
            if (code / 10 == p) return a;
    // 10 means that no area holds the code. A group's area is a single digit, so this value can
    // never equal one and such a group fails the comparison.
    return 10;
}

// Tests the tables above rather than the program, since a slip in copying them would make the
// chart tests judge by wrong rules. The cases cover overlapping ranges (548, 549), prefixes (113,
// 271), a range that overrides a prefix (248) and codes without an area (409, 413).
TEST(ChartAreaTable, TranscriptionMatchesKnownCodes) {
    const std::vector<std::tuple<int, int, int>> cases = {
        // 2007 chart
        {2008, 572, 1}, {2008, 430, 4}, {2008, 600, 6}, {2008, 666, 6}, {2008, 700, 3}, {2008, 210, 5},
        {2008, 100, 0}, {2008, 409, 10}, {2008, 337, 5}, {2008, 533, 4}, {2008, 548, 1}, {2008, 549, 2},
        {2008, 108, 5}, {2008, 219, 5},
        // 1990 chart, through three-digit codes and two-digit prefixes
        {2007, 113, 0}, {2007, 205, 5}, {2007, 271, 4}, {2007, 620, 6}, {2007, 713, 3}, {2007, 666, 6},
        {2007, 409, 10}, {2007, 533, 5}, {2007, 108, 10}, {2007, 219, 4}, {2007, 248, 2}, {2007, 413, 10},
    };
    // Years from 2008 on use the 2007 chart and earlier ones the 1990 chart.
    for (const auto& [year, code, area] : cases)
        EXPECT_EQ(areaOf(year >= 2008 ? kAreas2007 : kAreas1990, code), area) << year << " " << code;
}

// Gives each test a new year database whose chart tables exist but hold no rows. The chart to load
// is chosen by the argument of loadGenericChart, not by the year in the file name, so one file
// serves for both charts.
class GenericChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Norval2008.mdb"));
        dbfiles::create(path, dbfiles::Kind::Year, QStringLiteral("clave"));
        c.open(path, QStringLiteral("clave"));
    }

    // Returns the first column of each row in the order the query yields them, which LookupTables
    // relies on to check the stored order of the countries.
    QStringList column(const QString& sql) {
        QStringList out;
        auto st = c.prepare(sql);
        while (st.step()) out << st.text(0);
        return out;
    }

    // The folder is declared before the connection, so the connection is destroyed first and the
    // file is no longer open when the folder is removed.
    QTemporaryDir dir;
    db::Connection c;
};

struct ChartCase {
    int firstYear;
    const std::vector<AreaList>* areas;
    QStringList required;  // groups other subsystems rely on
    QStringList absent;
    // The input-VAT subaccounts are held to the same rates.
    std::map<QString, std::set<double>> rates;  // class -> rates of the output-VAT subaccounts
};

TEST_F(GenericChartTest, ChartsAreConsistent) {
    // One year for each chart. Code 219 shows the difference between them: it belongs to area 5 in
    // the 2007 chart and to area 4 in the 1990 one, so the group is "5219" in the first case and
    // "4219" in the second.
    const std::vector<ChartCase> cases = {
        {2013, &kAreas2007,
         {"5219", "0100", "0120", "0121", "0129", "2400", "4430", "1570", "1572", "4472", "2477", "3700", "6600",
          "1548", "2549"},
         {},
         {{"IVA", {21, 10, 4}}, {"Recargo", {5.2, 1.4, 0.5}}}},
        {2007, &kAreas1990,
         {"2500", "4252", "5231", "5320", "6649", "6669", "0100", "0120", "0121", "0129", "2400", "4430", "1570",
          "1572", "4472", "2477", "3700", "6600", "4219", "2248"},
         {"5219"},  // the mark of a converted year
         {{"IVA", {16, 7, 4}}, {"Recargo", {4, 1, 0.5}}}},
    };
    for (const ChartCase& cc : cases) {
        SCOPED_TRACE(cc.firstYear);
        // Both cases share one database, so the previous chart is removed first. Rows that refer
        // to others go before the rows they name: rates, then accounts, then groups.
        c.exec(QStringLiteral("DELETE FROM TiposIVA; DELETE FROM Cuentas; DELETE FROM Grupos;"));
        dbfiles::loadGenericChart(c, cc.firstYear);

        QSet<QString> groups, names;
        auto g = c.prepare(QStringLiteral("SELECT NGrupo, Grupo FROM Grupos"));
        while (g.step()) {
            const QString key = g.text(0), name = g.text(1);
            // A group key is the area digit followed by the three-digit code. The length is
            // asserted, not just expected, because the lines below cut the key by position.
            ASSERT_EQ(key.size(), 4) << key.toStdString();
            bool ok = false;
            const int code = key.mid(1).toInt(&ok);
            ASSERT_TRUE(ok) << key.toStdString();
            // This also catches a group whose code is in no area, as areaOf then returns 10.
            EXPECT_EQ(key.left(1).toInt(), areaOf(*cc.areas, code)) << key.toStdString();
            EXPECT_FALSE(name.trimmed().isEmpty()) << key.toStdString();
            EXPECT_LE(name.size(), 60) << key.toStdString();
            EXPECT_FALSE(name.contains(u'\'')) << key.toStdString();
            // The accounts window resolves an account by its name.
            EXPECT_FALSE(names.contains(db::foldSpanish(name))) << name.toStdString();
            // Names are kept in folded form, so two that differ only in what foldSpanish evens out
            // count as the same name.
            names.insert(db::foldSpanish(name));
            groups.insert(key);
        }
        // Without a minimum, an empty table would pass the loop above with nothing checked.
        EXPECT_GT(groups.size(), 300);
        for (const QString& k : cc.required) EXPECT_TRUE(groups.contains(k)) << k.toStdString();
        for (const QString& k : cc.absent) EXPECT_FALSE(groups.contains(k)) << k.toStdString();

        QSet<int> serials;
        QSet<QString> subaccounts;
        auto s = c.prepare(QStringLiteral("SELECT NCuenta, NGrupo, Cuenta FROM Cuentas"));
        while (s.step()) {
            const QString n = s.text(0);
            // An account number is its four-digit group followed by a five-digit serial: 012900002
            // is serial 2 of group 0129.
            ASSERT_EQ(n.size(), 9) << n.toStdString();
            EXPECT_EQ(n.left(4), s.text(1)) << n.toStdString();
            EXPECT_TRUE(groups.contains(s.text(1))) << n.toStdString();
            EXPECT_LE(s.text(2).size(), 30) << n.toStdString();
            // Text that is not a number converts to 0, so the check for a positive serial rejects
            // it as well.
            const int serial = n.mid(4).toInt();
            EXPECT_GT(serial, 0);
            // Serials are unique across the whole chart, not just within a group: 012000103 and
            // 012100104 have different groups and still may not share a serial.
            EXPECT_FALSE(serials.contains(serial)) << n.toStdString();
            serials.insert(serial);
            subaccounts.insert(n);
        }
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Cuenta FROM Cuentas WHERE NCuenta='012100104'")).toString(),
                  QStringLiteral("Res.negativos años anteriores"));
        for (const char* fixed : {"012900002", "012000103"})
            EXPECT_TRUE(subaccounts.contains(QString::fromLatin1(fixed))) << fixed;
        // These groups must hold exactly one subaccount; a second one fails just as a missing one
        // does.
        for (const char* grp : {"1570", "1572", "4430", "2400", "3700", "6600"})
            EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Cuentas WHERE NGrupo=?"), {QString::fromLatin1(grp)})
                          .toInt(),
                      1)
                << grp;

        // Rates found in the table, by class, with 2477 accounts in out and 4472 accounts in in.
        // Sets drop repeats, so a rate entered twice does not show here; the row count in
        // VatRatesFollowTheFirstDay covers that.
        std::map<QString, std::set<double>> out, in;
        auto t = c.prepare(QStringLiteral("SELECT NCuenta, Porcentaje, Clase FROM TiposIVA"));
        while (t.step()) {
            const QString n = t.text(0);
            EXPECT_TRUE(subaccounts.contains(n)) << n.toStdString();
            // Asserted because the split below sends everything that is not 2477 to the input
            // side.
            ASSERT_TRUE(n.startsWith(QLatin1String("4472")) || n.startsWith(QLatin1String("2477"))) << n.toStdString();
            const QString cls = t.text(2);
            EXPECT_TRUE(cls == QLatin1String("IVA") || cls == QLatin1String("Recargo")) << cls.toStdString();
            (n.startsWith(QLatin1String("2477")) ? out : in)[cls].insert(t.real(1));
        }
        // Whole maps are compared, so an extra class or rate fails as well as a missing one.
        EXPECT_EQ(out, cc.rates);
        EXPECT_EQ(in, cc.rates);
    }
}

// The rates, and the names that carry them, in force on the first day.
TEST_F(GenericChartTest, VatRatesFollowTheFirstDay) {
    using R = std::vector<double>;
    // Each list holds the three IVA rates and then the three Recargo rates, highest first. The
    // dates sit on both sides of each change: 30 June and 1 July 2010, then 31 August and 1
    // September 2012.
    const std::vector<std::pair<QDate, R>> cases = {
        {QDate(2008, 1, 1), R{16, 7, 4, 4, 1, 0.5}},    {QDate(2010, 6, 30), R{16, 7, 4, 4, 1, 0.5}},
        {QDate(2010, 7, 1), R{18, 8, 4, 4, 1, 0.5}},    {QDate(2012, 8, 31), R{18, 8, 4, 4, 1, 0.5}},
        {QDate(2012, 9, 1), R{21, 10, 4, 5.2, 1.4, 0.5}}, {QDate(2024, 1, 1), R{21, 10, 4, 5.2, 1.4, 0.5}},
        {QDate(2007, 1, 1), R{16, 7, 4, 4, 1, 0.5}},
    };
    for (const auto& [dia, tipos] : cases) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        c.exec(QStringLiteral("DELETE FROM TiposIVA; DELETE FROM Cuentas; DELETE FROM Grupos;"));
        // Passing a full date rather than a year lets the rates change within one year, as they do
        // in 2010 and 2012.
        dbfiles::loadGenericChart(c, dia);
        for (int i = 0; i < 6; ++i) {
            // The rates occupy consecutive serials in list order, from 6 on the input side and
            // from 12 on the output side. Index 0 gives 447200006 and 247700012; index 3, the
            // first Recargo rate, gives 447200009 and 247700015.
            const QString in = QStringLiteral("4472000%1").arg(6 + i, 2, 10, QLatin1Char('0'));
            const QString out = QStringLiteral("2477000%1").arg(12 + i, 2, 10, QLatin1Char('0'));
            for (const QString& n : {in, out})
                EXPECT_EQ(c.scalar(QStringLiteral("SELECT Porcentaje FROM TiposIVA WHERE NCuenta = ?"), {n}).toDouble(),
                          tipos[size_t(i)])
                    << n.toStdString();
        }
        // Six rates on each side and nothing else, so no superseded rate is left beside the
        // current ones.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM TiposIVA")).toInt(), 12);
        // Account names write the rate with a decimal comma and no trailing zeros: 5.2 becomes
        // "5,2" and 4 stays "4".
        const QString recargo = QString::number(tipos[3]).replace(u'.', u',');
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Cuenta FROM Cuentas WHERE NCuenta = '447200009'")).toString(),
                  QStringLiteral("H.P. Recargo soportado %1%").arg(recargo));
        // The highest IVA rate is a whole number in each case, so it needs no comma.
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Cuenta FROM Cuentas WHERE NCuenta = '247700012'")).toString(),
                  QStringLiteral("H.P. IVA repercutido %1%").arg(tipos[0]));
    }
}

// Every account of the published 2007 chart for small companies is
// delivered with new years, in the area the area table gives it.
TEST_F(GenericChartTest, Chart2007DeliversEveryPublishedAccount) {
    // Each line holds a three-digit code, a tab and the name; empty lines and those starting with
    // # are skipped.
    QFile f(QStringLiteral(NORVALTA_TEST_DATA "/pgc2007_pymes.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    std::map<QString, QString> published;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const QStringList parts = line.split(u'\t');
        ASSERT_EQ(parts.size(), 2) << line.toStdString();
        ASSERT_EQ(parts[0].size(), 3) << line.toStdString();
        published[parts[0]] = parts[1];
    }
    // Guards against a short or wrongly read list, which would make the comparison below pass too
    // easily.
    ASSERT_GT(published.size(), 340u);
    EXPECT_EQ(published[QStringLiteral("661")], QStringLiteral("Intereses de obligaciones y bonos"));

    dbfiles::loadGenericChart(c, 2008);
    std::map<QString, QString> delivered;  // code -> NGrupo
    // The area digit is cut off to get the published code, so "5219" is filed under "219" with the
    // full key kept as the value.
    auto g = c.prepare(QStringLiteral("SELECT NGrupo FROM Grupos"));
    while (g.step()) delivered[g.text(0).mid(1)] = g.text(0);
    for (const auto& [code, name] : published) {
        const auto it = delivered.find(code);
        if (it == delivered.end()) {
            // Records the gap and goes on, so that one run lists all missing codes; the iterator
            // must not be read in this case. The published name only helps the message, as names
            // are not compared.
            ADD_FAILURE() << "missing " << code.toStdString() << " " << name.toStdString();
            continue;
        }
        EXPECT_EQ(it->second.left(1).toInt(), areaOf(kAreas2007, code.toInt())) << code.toStdString();
    }
    // The opposite direction: the program may not deliver a group whose code the published list
    // lacks.
    for (const auto& [code, key] : delivered)
        EXPECT_TRUE(published.count(code)) << "not in the published chart: " << key.toStdString();
}

// Plants an account number that the chart itself delivers, so the load collides with it and
// throws. The load must be all or nothing: rows written before the collision have to vanish with
// it.
TEST_F(GenericChartTest, FailedLoadLeavesNothingBehind) {
    c.execute(QStringLiteral("INSERT INTO Cuentas(NCuenta, NGrupo, Cuenta) VALUES ('012900002', '0129', 'x')"));
    EXPECT_THROW(dbfiles::loadGenericChart(c, 2010), db::Error);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Grupos")).toInt(), 0);
    // The one row left is the planted one; undoing the load must not touch what was there before.
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Cuentas")).toInt(), 1);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT COUNT(*) FROM TiposIVA")).toInt(), 0);
    // The failed load must also close its transaction, or later work on this connection would
    // still run inside it.
    EXPECT_FALSE(c.inTransaction());
}

TEST_F(GenericChartTest, LookupTables) {
    dbfiles::loadLookups(c);

    const QStringList provinces = column(QStringLiteral("SELECT Provincia FROM Provincias"));
    EXPECT_EQ(provinces.size(), 52);
    // Putting the names in a set drops repeats, so 52 here means that no province appears twice.
    EXPECT_EQ(QSet<QString>(provinces.begin(), provinces.end()).size(), 52);
    // The tax agency's files take the province code from this table: 01 to 52, each once.
    const QStringList codes = column(QStringLiteral("SELECT CodigoProv FROM Provincias ORDER BY CodigoProv"));
    ASSERT_EQ(codes.size(), 52);
    // Codes are text padded to two digits, which makes the text order of the query the same as the
    // numeric order: index 0 must be "01" and index 51 "52".
    for (int i = 0; i < 52; ++i) EXPECT_EQ(codes[i], QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    const std::vector<std::pair<const char*, const char*>> known = {
        {"Araba/Álava", "01"}, {"Barcelona", "08"}, {"Madrid", "28"}, {"Bizkaia", "48"},
        {"Santa Cruz de Tenerife", "38"}, {"Las Palmas", "35"}, {"Ceuta", "51"}, {"Melilla", "52"}};
    for (const auto& [name, code] : known)
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT CodigoProv FROM Provincias WHERE Provincia=?"), {QString::fromUtf8(name)})
                      .toString(),
                  QString::fromLatin1(code))
            << name;

    const QStringList countries = column(QStringLiteral("SELECT Pais FROM Paises"));
    ASSERT_GT(countries.size(), 190);
    // España is placed first, outside the alphabetical order. The query has no ORDER BY, so this
    // checks the order in which the table returns its rows.
    EXPECT_EQ(countries.first(), QStringLiteral("España"));
    // España must not appear a second time at its alphabetical place.
    EXPECT_EQ(countries.mid(1).count(QStringLiteral("España")), 0);
    // Starts at 2 so that the first pair compared is entries 1 and 2, leaving España out. The
    // comparison is strict, so a repeated country fails too.
    for (int i = 2; i < countries.size(); ++i)
        EXPECT_LT(db::compareSpanish(countries[i - 1], countries[i]), 0)
            << countries[i - 1].toStdString() << " / " << countries[i].toStdString();
    for (const char* p : {"Francia", "Portugal", "Alemania", "Marruecos", "Estados Unidos", "México"})
        EXPECT_TRUE(countries.contains(QString::fromUtf8(p))) << p;
}

}  // namespace
