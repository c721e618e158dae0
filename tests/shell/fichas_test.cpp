// Byte layouts of the year-list and company-list records, and whole lists.

#include "shell/Fichas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fichas;

namespace {

// Pads and also cuts: the last argument makes leftJustified truncate, so the result has exactly
// width bytes whatever s holds.
QByteArray padded(QByteArray s, int width) { return s.leftJustified(width, ' ', true); }

// A year record is 4 bytes of year, 3 of company number and 30 of name, 37 in all, with nothing
// between the fields.
TEST(Fichas, YearRecordLayout) {
    const QByteArray b = Codifica(FichaEjercicio{"2009", "001", QStringLiteral("Ñandú € Cía")});
    ASSERT_EQ(b.size(), 37);
    // The name starts at byte 7. Its expected literal is split after \xD1 and \xED because a hex
    // escape takes in each hex digit that follows, and the "a" would join it.
    EXPECT_EQ(b.left(7), "2009001");
    // One Windows-1252 byte per character, padded with spaces.
    EXPECT_EQ(b.mid(7), padded("\xD1" "and\xFA \x80 C\xED" "a", 30));

    const FichaEjercicio f = LeeFichaEjercicio(b);
    EXPECT_EQ(f.Ejercicio, "2009");
    EXPECT_EQ(f.NEmpresa, "001");
    EXPECT_EQ(f.Nombre.trimmed(), QStringLiteral("Ñandú € Cía"));
    // The name comes back with its padding, so readers have to trim it before showing or comparing
    // it.
    EXPECT_EQ(f.Nombre.size(), 30);
}

TEST(Fichas, CompanyRecordLayoutCutsLongValues) {
    const QString largo = QStringLiteral("Construcciones y Reformas del Norte, S.L.");  // over 30
    const QByteArray b = Codifica(FichaEmpresa{"1000", largo});
    ASSERT_EQ(b.size(), 33);
    // A number over 3 characters loses its end, "1000" becoming "100", so the name still starts at
    // byte 3.
    EXPECT_EQ(b.left(3), "100");
    EXPECT_EQ(b.mid(3), largo.left(30).toLatin1());
    EXPECT_EQ(LeeFichaEmpresa(b).Nombre, largo.left(30));

    // "7" fills its field as "7" and two spaces, then comes "A" with 29 spaces: 3 + 30 = 33.
    const QByteArray corto = Codifica(FichaEmpresa{"7", "A"});
    EXPECT_EQ(corto, padded("7  A", 33));
}

TEST(Fichas, ListsRoundTripAndAppend) {
    QTemporaryDir tmp;
    const QString selan = tmp.filePath("Selan.dat");
    EXPECT_TRUE(LeeEjercicios(selan).empty());  // missing file

    EscribeEjercicios(selan, {{"2009", "001", "Pruebas"}, {"2008", "001", "Pruebas"}});
    AnadeEjercicio(selan, {"2010", "001", "Pruebas"});
    // The file is bare records without header or separators, so its size is the count times 37,
    // here 111.
    EXPECT_EQ(QFileInfo(selan).size(), 3 * 37);
    const auto years = LeeEjercicios(selan);
    ASSERT_EQ(years.size(), 3u);
    // Records keep the order they were written in, 2009 before 2008; reading does not sort them.
    EXPECT_EQ(years[0].Ejercicio, "2009");
    EXPECT_EQ(years[1].Ejercicio, "2008");
    EXPECT_EQ(years[2].Ejercicio, "2010");
    EXPECT_EQ(years[2].Nombre.trimmed(), "Pruebas");

    // Shortening rewrites the list without leaving anything of the old one.
    EscribeEjercicios(selan, {years[1]});
    EXPECT_EQ(QFileInfo(selan).size(), 37);
    EscribeEjercicios(selan, {});
    EXPECT_EQ(QFileInfo(selan).size(), 0);

    const QString nemp = tmp.filePath("Nemp.dat");
    // Nemp.dat does not exist yet, so the first append also has to create it.
    AnadeEmpresa(nemp, {"001", "Pruebas"});
    AnadeEmpresa(nemp, {"100", "De Pruebas"});
    const auto companies = LeeEmpresas(nemp);
    ASSERT_EQ(companies.size(), 2u);
    EXPECT_EQ(companies[1].NEmpresa, "100");
    EXPECT_EQ(companies[1].Nombre.trimmed(), "De Pruebas");
    // Nothing but the list itself is left in the folder.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).size(), 2);
}

TEST(Fichas, ShortLastRecordIsLeftOut) {
    QTemporaryDir tmp;
    const QString nemp = tmp.filePath("Nemp.dat");
    QFile f(nemp);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Codifica(FichaEmpresa{"001", "Uno"}));
    // Five bytes of a 33-byte record: the tail is dropped, not padded into a second company.
    f.write("002Do");
    // Closing flushes QFile's buffer; the list is read through the path, not through f.
    f.close();
    const auto list = LeeEmpresas(nemp);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].NEmpresa, "001");
}

}  // namespace
