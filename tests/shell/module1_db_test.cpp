// The openers, NombreCuenta and MaxAsiento on real encrypted files.

#include "platform/settings.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>

using namespace Module1;

namespace {

// Tests of the Module1 openers on files the fixture prepares. An opener returns 1 with the
// connection on its file, or 0 with a message that starts with "Error: " recorded in boxes.
// Changing EjercicioActual or CarpetaEmpresa redirects the calls that name no year or folder.
class Openers : public testsupport::NorvaltaTest {};

// One connection goes through the three openers without being closed in between, so each opener
// has to move an already open connection to its own file. The path is checked after each call for
// that reason.
TEST_F(Openers, OpenTheFilesOfTheOpenCompanyAndYear) {
    db::Connection c;
    ASSERT_EQ(AbrirEjercicio(c), 1);
    // Canonical paths resolve links and relative parts, so two spellings of the same file compare
    // equal.
    EXPECT_EQ(QFileInfo(c.path()).canonicalFilePath(), QFileInfo(yearPath()).canonicalFilePath());
    EXPECT_TRUE(c.tableExists("Diario"));
    ASSERT_EQ(AbrirBavar(c), 1);
    EXPECT_EQ(QFileInfo(c.path()).canonicalFilePath(), QFileInfo(bavarPath()).canonicalFilePath());
    EXPECT_TRUE(c.tableExists("AsPredi"));
    // The installation database stays in the program folder whatever the data root.
    ASSERT_EQ(AbrirBavis(c), 1);
    EXPECT_EQ(QFileInfo(c.path()).canonicalFilePath(), QFileInfo(bavisPath()).canonicalFilePath());
    EXPECT_TRUE(c.tableExists("Usuarios"));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Openers, AnotherYearByNumber) {
    // The year's file has to exist first: an opener makes none, as the next test checks.
    createYear(2009);
    db::Connection c;
    ASSERT_EQ(AbrirEjercicio(c, 2009), 1);
    EXPECT_TRUE(c.path().endsWith("Norval2009.mdb"));
    EXPECT_EQ(c.scalar("SELECT FechaIni FROM Empresa").toString(), "2009-01-01");
    // The new year is listed after the one the company already had, so it is looked for at index
    // 1; the size is asserted first because that index depends on it.
    const auto years = fichas::LeeEjercicios(QDir(companyFolder()).filePath("Selan.dat"));
    ASSERT_EQ(years.size(), 2u);
    EXPECT_EQ(years[1].Ejercicio, "2009");
    EXPECT_EQ(years[1].NEmpresa, "001");
}

TEST_F(Openers, MissingYearFileReportsAndReturnsZero) {
    // Only the current year changes and no file is made for it, so the opener without a year goes
    // for Norval2009.mdb and fails.
    EjercicioActual = 2009;
    db::Connection c;
    EXPECT_EQ(AbrirEjercicio(c), 0);
    EXPECT_FALSE(c.isOpen());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Error: ")) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains("Norval2009.mdb")) << boxes[0].text.toStdString();
    EXPECT_EQ(boxes[0].style, msgbox::vbOKOnly);
    EXPECT_FALSE(QFile::exists(yearPath(2009)));  // nothing made by the attempt
}

TEST_F(Openers, ASettingsFileHoldingAChangedKeyIsReadableByItsOwnerOnly) {
    const QString ini = QDir(settings::storeFolder()).filePath("NorvaltaPro.ini");
    constexpr auto abierto = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                             QFileDevice::ReadOther;
    // Any saved value will do here: the file must exist before its permissions can be widened.
    settings::SaveSetting("NorvaltaPro", "Valores", "NLetra", "Arial");
    ASSERT_TRUE(QFile::setPermissions(ini, abierto));
    EXPECT_EQ(ClaveBD(), "MORK48N71");  // the delivered key is no secret of this installation
    EXPECT_TRUE(QFile::permissions(ini) & QFileDevice::ReadOther);

    // The permissions are looked at after both the save and the read of the key, so the test holds
    // whichever of the two narrows them.
    settings::SaveSetting("NorvaltaPro", "Datos", "ClaveVias", "OTRA-CLAVE-2");
    EXPECT_EQ(ClaveVias(), "OTRA-CLAVE-2");
    EXPECT_FALSE(QFile::permissions(ini) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_TRUE(QFile::permissions(ini) & QFileDevice::ReadOwner);
    // Later rewrites of the file keep it so.
    settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", "10");
    EXPECT_FALSE(QFile::permissions(ini) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

// The files stay encrypted with the key they were made with and only the setting changes, so all
// three openers fail on the same wrong key, with one message each.
TEST_F(Openers, WrongKeyRefusedByEveryOpenerWithoutShowingIt) {
    const QString wrong = QStringLiteral("CLAVE-EQUIVOCADA-77");
    settings::SaveSetting("NorvaltaPro", "Datos", "ClaveBD", wrong);
    // Without this the openers could be failing for a reason other than the key under test.
    ASSERT_EQ(ClaveBD(), wrong);
    db::Connection c;
    EXPECT_EQ(AbrirEjercicio(c), 0);
    EXPECT_EQ(AbrirBavar(c), 0);
    EXPECT_EQ(AbrirBavis(c), 0);
    EXPECT_FALSE(c.isOpen());
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& b : boxes) {
        EXPECT_TRUE(b.text.startsWith("Error: ")) << b.text.toStdString();
        EXPECT_FALSE(b.text.contains(wrong));
        EXPECT_FALSE(b.text.contains("MORK48N71"));
    }
}

// The defaults are read before anything is saved over them. ClaveVias is then read again after the
// save, which shows that the first value is not kept in memory.
TEST_F(Openers, PasswordsAreSettingsWithTheirDefaults) {
    EXPECT_EQ(ClaveBD(), "MORK48N71");
    EXPECT_EQ(ClaveVias(), "KIRUB6382");
    settings::SaveSetting("NorvaltaPro", "Datos", "ClaveVias", "OTRA");
    EXPECT_EQ(ClaveVias(), "OTRA");
}

TEST_F(Openers, PathsRefuseFoldersAndYearsThatAreNotPlain) {
    EXPECT_EQ(QDir(RutaEjercicio()).absolutePath(), QDir(yearPath()).absolutePath());
    EXPECT_EQ(QDir(RutaBavis()).absolutePath(), QDir(bavisPath()).absolutePath());
    // The folder name becomes part of a path, so separators, dots, another prefix, an empty name
    // and a tail of two or four characters are refused. Emp100 and EMP00A show that capitals and a
    // letter in the tail are accepted.
    for (const char* carpeta : {"Emp01", "Emp0001", "../Emp", "Emp/01", "Emp..1", "Cmp001", ""}) {
        EXPECT_FALSE(CarpetaEmpresaValida(carpeta)) << carpeta;
        EXPECT_THROW(RutaBavar(carpeta), db::Error) << carpeta;
    }
    EXPECT_TRUE(CarpetaEmpresaValida("Emp100"));
    EXPECT_TRUE(CarpetaEmpresaValida("EMP00A"));
    // A year must have four digits: 999 and 10000 are the nearest values outside that range.
    for (int year : {0, 999, 10000, -2024}) EXPECT_THROW(RutaEjercicio(year), db::Error) << year;

    // RutaBavar throws on such a folder, but the opener turns that into a 0 and one message, so
    // its callers need no handler.
    CarpetaEmpresa = "../x";
    db::Connection c;
    EXPECT_EQ(AbrirBavar(c), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Error: "));
}

TEST_F(Openers, NombreCuenta) {
    // The blanks around the stored name are trimmed from the result, while the one inside it
    // stays.
    addAccount("057000901", "  Caja, euros  ");
    EXPECT_EQ(NombreCuenta(QStringLiteral("057000901")), "Caja, euros");
    EXPECT_TRUE(boxes.empty());

    EXPECT_EQ(NombreCuenta(QString()), "");
    EXPECT_TRUE(boxes.empty());  // nothing opened, nothing shown

    EXPECT_EQ(NombreCuenta(QStringLiteral("099999999")), "");
    EXPECT_EQ(boxTexts(), QStringList{"Error en la cuenta."});
    EXPECT_EQ(boxes[0].style, msgbox::vbInformation);

    // A number that tries to widen the query is just a number that is not there.
    boxes.clear();
    EXPECT_EQ(NombreCuenta(QStringLiteral("x' OR '1'='1")), "");
    EXPECT_EQ(boxTexts(), QStringList{"Error en la cuenta."});

    boxes.clear();
    // When the year cannot be opened only the opener's message appears, without "Error en la
    // cuenta." after it.
    EjercicioActual = 2010;  // no such file
    EXPECT_EQ(NombreCuenta(QStringLiteral("057000901")), "");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Error: "));
}

// MaxAsiento returns the highest entry number and also leaves it in UltimoAsiento; an empty
// journal gives 0.
TEST_F(Openers, MaxAsientoReadsTheJournalEveryTime) {
    addAccount("057000901", "Caja");
    addAccount("070000901", "Ventas");
    EXPECT_EQ(MaxAsiento(), 0);
    EXPECT_EQ(UltimoAsiento, 0);

    postEntry(QDate(2024, 3, 1), {{"057000901", 100, 0}, {"070000901", 0, 100}});
    postEntry(QDate(2024, 3, 2), {{"057000901", 50, 0}, {"070000901", 0, 50}});
    EXPECT_EQ(MaxAsiento(), 2);
    EXPECT_EQ(UltimoAsiento, 2);

    // Even when the data root is the program folder, a cached number is not
    // trusted: another computer may have posted meanwhile.
    RutaDatos = programFolder();
    // QFile::copy does not create folders, so the company folder is made first. The copy holds the
    // same two entries, and with UltimoAsiento set to a stale 1, the answer 2 can only come from
    // reading the file.
    QDir().mkpath(QDir(programFolder()).filePath(kCompany));
    QFile::copy(yearPath(), QDir(programFolder()).filePath(kCompany + "/Norval2024.mdb"));
    UltimoAsiento = 1;
    EXPECT_EQ(MaxAsiento(), 2);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(Openers, MaxAsientoOnTheCallersConnection) {
    addAccount("057000901", "Caja");
    addAccount("070000901", "Ventas");
    // The only entry is numbered 7, so the expected 7 is the highest number and not the count of
    // entries, which would be 1.
    postEntry(QDate(2024, 5, 1), {{"057000901", 10, 0}, {"070000901", 0, 10}}, 7);
    db::Connection c = openYear();
    EXPECT_EQ(MaxAsiento(c), 7);
    EXPECT_EQ(UltimoAsiento, 7);
}

// On failure the previous UltimoAsiento comes back, here 12, so the return value alone does not
// tell a caller that the read failed; the message does.
TEST_F(Openers, MaxAsientoFailureKeepsTheLastNumber) {
    UltimoAsiento = 12;
    EjercicioActual = 2011;  // no such file
    EXPECT_EQ(MaxAsiento(), 12);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith("Error en número de asiento: ")) << boxes[0].text.toStdString();
    EXPECT_FALSE(boxes[0].text.contains(key()));
}

}  // namespace
