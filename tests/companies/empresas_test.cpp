// Making a company, its company row, and deleting a company.

#include "companies/Empresas.h"
#include "companies/Listas.h"

#include "platform/cp1252.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"
#include "support/Fixture.h"

#include <QDir>
#include <QFile>

namespace {

using companies::Copia;
using companies::DatosEmpresa;

// A file that cannot be opened gives an empty array, the same as an empty file, so a match with
// non-empty expected bytes also shows that the file exists.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tests count on two things at the start: Emp001 is already in the data root with its
// databases, and there is no Nemp.dat. That is why code 1 is refused as taken and new companies
// begin at 2.
class EmpresasTest : public testsupport::NorvaltaTest {
protected:
    // The blanks around the NIF are deliberate: creation has to store it trimmed, as B12345678.
    // The year of inicio also names the year database, so 2009-04-01 leads to Norval2009.mdb.
    static DatosEmpresa datos(const QString& codigo, const QString& nombre, const QDate& inicio = QDate(2024, 1, 1)) {
        DatosEmpresa d;
        d.Codigo = codigo;
        d.Nombre = nombre;
        d.NIF = QStringLiteral(" B12345678 ");
        d.Domicilio = QStringLiteral("Calle Mayor");
        d.Numero = QStringLiteral("7");
        d.Ciudad = QStringLiteral("Teruel");
        d.CPostal = QStringLiteral("44001");
        d.Provincia = QStringLiteral("Teruel");
        d.FechaIni = inicio;
        return d;
    }
    QString folderOf(const QString& carpeta) const { return QDir(dataRoot()).filePath(carpeta); }
    db::Connection open(const QString& path) const { return db::Connection(path, key()); }
    // A table name cannot be bound as an SQL parameter, so it goes into the text, quoted as an
    // identifier. Pass table names written in the tests, not data.
    qint64 count(db::Connection& c, const QString& table) const {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toLongLong();
    }
    // Asks the program's own listing instead of reading the directory, so the expected lists hold
    // what that listing counts as a company folder.
    QStringList companyFolders() const { return companies::CarpetasEmpresas(dataRoot()); }
};

// The end is the day before the same date one year on: 2009-04-01 goes to 2010-04-01 and back to
// 2010-03-31. A period may therefore span two calendar years; it matches one when it starts on 1
// January, as 2023 does.
TEST(FinPeriodo, OneYearLessOneDay) {
    EXPECT_EQ(companies::FinPeriodo(QDate(2009, 4, 1)), QDate(2010, 3, 31));
    EXPECT_EQ(companies::FinPeriodo(QDate(2024, 7, 1)), QDate(2025, 6, 30));
    EXPECT_EQ(companies::FinPeriodo(QDate(2023, 1, 1)), QDate(2023, 12, 31));
}

TEST_F(EmpresasTest, NewCompanyWithTheGenericChart) {
    const QString nombre = QStringLiteral("Compañía Mercantil del Bajo Aragón y Alrededores");  // 48 characters
    const QString nemp = companies::RutaNemp();
    // The list starts with one record so that the test can tell adding a record from rewriting the
    // list: 001 has to stay first, with the new company after it.
    fichas::EscribeEmpresas(nemp, {{"001", kCompanyName}});

    // The code is given as 2 and comes back padded to three digits in the folder name. The name
    // handed over is already cut to 40 characters, which is what the database keeps.
    EXPECT_EQ(companies::CrearEmpresa(dataRoot(), nemp, datos("2", nombre.left(40), QDate(2009, 4, 1))), "Emp002");

    const QString carpeta = folderOf("Emp002");
    ASSERT_TRUE(QFile::exists(QDir(carpeta).filePath("Norval2009.mdb")));
    ASSERT_TRUE(QFile::exists(QDir(carpeta).filePath("Bavar.mdb")));
    db::Connection c = open(QDir(carpeta).filePath("Norval2009.mdb"));
    auto st = c.prepare("SELECT Codigo, Nombre, NIF, \"Nº\", FechaIni, EjCerrado, NAsReg, NAsFin FROM Empresa");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), "002");
    EXPECT_EQ(st.text(1), nombre.left(40));  // whole in the database
    EXPECT_EQ(st.text(2), "B12345678");
    EXPECT_EQ(st.text(3), "7");
    EXPECT_EQ(st.text(4), "2009-04-01");
    EXPECT_EQ(st.integer(5) + st.integer(6) + st.integer(7), 0);
    // A second step finds nothing: the table holds exactly one company row.
    EXPECT_FALSE(st.step());
    // Group 5219 tells the two charts apart: it is there for a first year of 2009, and the test
    // for a first year of 2007 checks that it is missing.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM Grupos WHERE NGrupo = '5219'").toInt(), 1);  // the 2007 chart
    EXPECT_GT(count(c, "Cuentas"), 10);
    EXPECT_TRUE(c.scalar("SELECT 1 FROM Cuentas WHERE NCuenta = '012100104'").isValid());
    EXPECT_GT(count(c, "Provincias"), 0);
    // The generic chart brings accounts, groups and provinces but no bookings. The table name is
    // added to the message because the line is the same for all five tables.
    for (const char* t : {"Diario", "Mayor", "DatosIVA", "DelDia", "Sectores"}) EXPECT_EQ(count(c, t), 0) << t;

    // Both lists cut the name to 30 characters, in the lists' own bytes.
    const QByteArray corto = cp1252::encode(nombre.left(30));
    // A year record is the year in four digits, the company number in three and the name in 30
    // bytes: 2009, 002 and the cut name, with nothing between them.
    EXPECT_EQ(bytesOf(companies::RutaSelan(dataRoot(), "Emp002")), QByteArray("2009002") + corto);
    const QByteArray lista = bytesOf(nemp);
    // Two records of 33 bytes, three for the number and 30 for the name, make 66, and the second
    // starts at byte 33. This holds because ñ and í take one byte each in cp1252; in UTF-8 the
    // same 30 characters would need 32.
    ASSERT_EQ(lista.size(), 66);
    EXPECT_EQ(lista.mid(33), QByteArray("002") + corto);
    EXPECT_EQ(lista.left(3), "001");
}

TEST_F(EmpresasTest, FirstYearBefore2008TakesThe1990Chart) {
    companies::CrearEmpresa(dataRoot(), companies::RutaNemp(), datos("3", "Antigua", QDate(2007, 1, 1)));
    db::Connection c = open(QDir(folderOf("Emp003")).filePath("Norval2007.mdb"));
    EXPECT_FALSE(c.scalar("SELECT 1 FROM Grupos WHERE NGrupo = '5219'").isValid());
    // Without this count an empty table would pass the check above, since group 5219 is missing
    // from it too.
    EXPECT_GT(count(c, "Grupos"), 50);
}

// The VAT of the generic chart is the one in force on the first day of the
// first year, so that the returns of that year find their rates.
TEST_F(EmpresasTest, NewCompaniesGetTheVatRatesOfTheirFirstYear) {
    // The code is one digit because the folder name is built by putting Emp00 before it. Each case
    // needs its own code, as all the companies are made in the same data root.
    struct Caso {
        const char* codigo;
        QDate inicio;
        double general, reducido, recargo;
    };
    // The cases lie on both sides of the rate changes: the general rate is 16 on 2009-01-01, 18 on
    // 2010-08-01 and 2011-01-01, and 21 on 2024-01-01. The second case starts in the middle of a
    // year, so it is the date that has to decide.
    for (const Caso& k : {Caso{"4", QDate(2009, 1, 1), 16, 7, 4}, Caso{"5", QDate(2010, 8, 1), 18, 8, 4},
                          Caso{"6", QDate(2011, 1, 1), 18, 8, 4}, Caso{"7", QDate(2024, 1, 1), 21, 10, 5.2}}) {
        SCOPED_TRACE(k.codigo);
        companies::CrearEmpresa(dataRoot(), companies::RutaNemp(), datos(k.codigo, "Tipos", k.inicio));
        db::Connection c = open(QDir(folderOf(QStringLiteral("Emp00") + k.codigo))
                                    .filePath(QStringLiteral("Norval%1.mdb").arg(k.inicio.year())));
        // An account that is not in TiposIVA gives an invalid value, which reads as 0. No expected
        // rate is 0, so a missing account fails the comparison.
        auto tipo = [&c](const char* cuenta) {
            return c.scalar("SELECT Porcentaje FROM TiposIVA WHERE NCuenta = ?", {QString::fromLatin1(cuenta)}).toDouble();
        };
        EXPECT_EQ(tipo("247700012"), k.general);
        EXPECT_EQ(tipo("447200006"), k.general);
        EXPECT_EQ(tipo("247700013"), k.reducido);
        EXPECT_EQ(tipo("447200009"), k.recargo);
        // The rate is part of the account name too. The percent sign after the placeholder stays
        // as text, so 16 gives a name ending in 16%.
        EXPECT_EQ(c.scalar("SELECT Cuenta FROM Cuentas WHERE NCuenta = '247700012'").toString(),
                  QStringLiteral("H.P. IVA repercutido %1%").arg(k.general));
    }
}

TEST_F(EmpresasTest, RefusedNumbersCreateNothing) {
    QDir(dataRoot()).mkdir("emp005");  // a folder in another case uses the number as well
    struct Case {
        const char* codigo;
        const char* nombre;
        const char* mensaje;
    };
    // Each row breaks one rule and is sound otherwise, so its message shows which check refused
    // it. Blanks count as no code or no name, and 1 is padded to 001 before it is compared with
    // the existing folders.
    const Case cases[] = {
        {"", "Sin código", "Escriba el código de la empresa."},
        {"  ", "Sin código", "Escriba el código de la empresa."},
        {"100", "Demo", "Por favor utilice otro código. Ese está reservado a la empresa 'De Pruebas'."},
        {"1", "Repetida", "Ya hay una empresa con el código 001. Por favor utilice otro código."},
        {"005", "Repetida", "Ya hay una empresa con el código 005. Por favor utilice otro código."},
        {"12a", "Letras", "El código de la empresa son tres cifras, de 000 a 999."},
        {"1234", "Larga", "El código de la empresa son tres cifras, de 000 a 999."},
        {"7", "  ", "Escriba el nombre de la empresa."},
    };
    // Taken after emp005 is made, so the comparison at the end sees nothing but what the refused
    // calls might have added.
    const QStringList antes = companyFolders();
    for (const Case& k : cases) {
        try {
            companies::CrearEmpresa(dataRoot(), companies::RutaNemp(), datos(k.codigo, k.nombre));
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << k.codigo;
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(k.mensaje)) << k.codigo;
        }
    }
    EXPECT_EQ(companyFolders(), antes);
    // No list existed before, so a refusal has to come before the list is first written.
    EXPECT_FALSE(QFile::exists(companies::RutaNemp()));
}

TEST_F(EmpresasTest, AFailedCreationLeavesNothingBehind) {
    const QString nemp = companies::RutaNemp();
    fichas::EscribeEmpresas(nemp, {{"001", kCompanyName}});
    const QByteArray lista = bytesOf(nemp);
    // The company to copy from has a damaged latest year; then a company list
    // that cannot be written.
    const QString dañado = QDir(dataRoot()).filePath("Emp009");
    QDir().mkpath(dañado);
    QFile f(QDir(dañado).filePath("Norval2024.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These 4096 bytes are not a database, but the file name makes 2024 the latest year of Emp009,
    // so the copy has to choose it and fail on it.
    f.write(QByteArray(4096, 'x'));
    f.close();

    EXPECT_ANY_THROW(companies::CrearEmpresa(dataRoot(), nemp, datos("2", "Copia"), Copia{"009"}));
    // The folder falta does not exist, so no list can be created in it. The company folder must
    // not outlive that failure.
    EXPECT_ANY_THROW(companies::CrearEmpresa(dataRoot(), QDir(programFolder()).filePath("falta/Nemp.dat"),
                                             datos("2", "Sin lista")));

    // Emp002 is gone after both failures, while Emp009, the source of the first copy, is still in
    // place.
    EXPECT_EQ(companyFolders(), (QStringList{"Emp001", "Emp009"}));
    EXPECT_EQ(bytesOf(nemp), lista);
}

TEST_F(EmpresasTest, CopyFromAnotherCompanyTakesItsLatestYearAndTheCheckedTables) {
    // Emp001 now has 2023 and 2024. One account is put in each year, so finding 043000001 and not
    // 043000002 in the copy proves that it was taken from 2024.
    createYear(2023);
    addAccount("043000001", "Cliente del último año", 2024);
    addAccount("043000002", "Cliente del año anterior", 2023);
    {
        // Both connections live in this inner scope, so they are closed before the copy reads the
        // files.
        db::Connection y = openYear(2024);
        y.execute("INSERT INTO Sectores (Sector) VALUES ('Tienda')");
        db::Connection b = openBavar();
        b.execute("INSERT INTO Conceptos (Codigo, Nombre) VALUES (1, 'Alquiler')");
        b.execute("INSERT INTO Periodicos (Nombre) VALUES ('Cuota')");
        b.execute("INSERT INTO AsPredi (Codigo, Nombre) VALUES (5, 'Nómina')");
        b.execute("INSERT INTO Centros (Localizacion) VALUES ('Almacén')");
        b.execute("INSERT INTO Inventario (NElemento, Nombre, NCentro) VALUES (1, 'Furgoneta', 1)");
        b.execute("INSERT INTO Vencimientos (IdVenc, Tipo) VALUES (45000.5, 'C')");
    }
    // Three tables are asked for. The rows put into Periodicos, AsPredi and Vencimientos are there
    // to show that what was not asked for stays empty.
    Copia copia{"001"};
    copia.Conceptos = copia.Inventario = copia.Sectores = true;
    companies::CrearEmpresa(dataRoot(), companies::RutaNemp(), datos("2", "Hija", QDate(2025, 1, 1)), copia);

    db::Connection y = open(QDir(folderOf("Emp002")).filePath("Norval2025.mdb"));
    db::Connection fuente = openYear(2024);
    // The chart and the VAT rates come over whole although no option was set for them here.
    EXPECT_EQ(count(y, "Cuentas"), count(fuente, "Cuentas"));
    EXPECT_EQ(count(y, "Grupos"), count(fuente, "Grupos"));
    EXPECT_EQ(count(y, "TiposIVA"), count(fuente, "TiposIVA"));
    EXPECT_TRUE(y.scalar("SELECT 1 FROM Cuentas WHERE NCuenta = '043000001'").isValid());
    EXPECT_FALSE(y.scalar("SELECT 1 FROM Cuentas WHERE NCuenta = '043000002'").isValid());
    EXPECT_EQ(y.scalar("SELECT Sector FROM Sectores").toString(), "Tienda");
    // The company row is the new company's own. A copied row would show the source's name or make
    // a second row.
    EXPECT_EQ(y.scalar("SELECT Nombre FROM Empresa").toString(), "Hija");
    EXPECT_EQ(count(y, "Empresa"), 1);

    db::Connection b = open(QDir(folderOf("Emp002")).filePath("Bavar.mdb"));
    EXPECT_EQ(b.scalar("SELECT Nombre FROM Conceptos").toString(), "Alquiler");
    // Almacén was stored in Centros and is read here through ConInventario, so asking for
    // Inventario has to bring the centres along as well.
    EXPECT_EQ(b.scalar("SELECT Localizacion FROM ConInventario").toString(), "Almacén");
    for (const char* t : {"Periodicos", "AsPredi", "Vencimientos"}) EXPECT_EQ(count(b, t), 0) << t;
}

TEST_F(EmpresasTest, CopyNeedsACompanyWithAYear) {
    QDir().mkpath(QDir(dataRoot()).filePath("Emp008"));
    // Emp008 exists but has no year, 100 and 077 have no folder here, and ../x is a path, not a
    // number. Each must fail before Emp002 is left on disk.
    for (const char* n : {"008", "100", "077", "../x"})
        EXPECT_THROW(companies::CrearEmpresa(dataRoot(), companies::RutaNemp(), datos("2", "Hija"), Copia{n}),
                     db::Error)
            << n;
    EXPECT_EQ(companyFolders(), (QStringList{"Emp001", "Emp008"}));
}

TEST_F(EmpresasTest, CompanyRowOfTheYear) {
    db::Connection c = openYear();
    // These values differ from those of a new row, so a save that rewrote the whole row would show
    // in the checks below.
    c.execute("UPDATE Empresa SET Codigo = '001', \"Nº\" = '12', EjCerrado = 1, NAsReg = 40, NAsFin = 41");
    // LeerDatosEmpresa gives an empty optional when the table has no row, so this dereference
    // relies on the row the fixture made.
    DatosEmpresa d = *companies::LeerDatosEmpresa(c);
    EXPECT_EQ(d.Nombre, kCompanyName);
    EXPECT_EQ(d.FechaIni, QDate(kYear, 1, 1));
    d.NIF = QStringLiteral("  X1  ");
    // An empty address is stored as empty, unlike the empty number below, which leaves the stored
    // 12 alone.
    d.Domicilio = QString();
    d.Numero = QString();  // an empty number keeps the stored one
    d.FechaIni = QDate(kYear, 7, 1);
    companies::GuardarDatosEmpresa(c, d);
    auto st = c.prepare("SELECT NIF, Domicilio, \"Nº\", FechaIni, EjCerrado, NAsReg, NAsFin FROM Empresa");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), "X1");
    EXPECT_EQ(st.text(1), "");
    EXPECT_EQ(st.text(2), "12");
    EXPECT_EQ(st.text(3), "2024-07-01");
    // EjCerrado, NAsReg and NAsFin keep 1, 40 and 41: saving the company data must not reopen a
    // year or lose its entry numbers.
    EXPECT_EQ(st.integer(4), 1);
    EXPECT_EQ(st.integer(5), 40);
    EXPECT_EQ(st.integer(6), 41);

    c.exec("DELETE FROM Empresa");
    EXPECT_FALSE(companies::LeerDatosEmpresa(c).has_value());
    d.Numero = QStringLiteral(" 3 ");
    // With no row to update, saving has to insert one. The number is stored as given, blanks
    // included, while the NIF is trimmed.
    companies::GuardarDatosEmpresa(c, d);
    EXPECT_EQ(count(c, "Empresa"), 1);
    EXPECT_EQ(c.scalar("SELECT \"Nº\" FROM Empresa").toString(), " 3 ");
}

TEST_F(EmpresasTest, DeletingRemovesExactlyThatCompany) {
    const QString nemp = companies::RutaNemp();
    companies::CrearEmpresa(dataRoot(), nemp, datos("2", "Dos"));
    companies::CrearEmpresa(dataRoot(), nemp, datos("3", "Tres"));
    // A company folder that is a link to a folder elsewhere is never followed.
    QTemporaryDir fuera;
    // The file stays empty; what counts is whether it still exists at the end.
    QFile(fuera.filePath("guardar.txt")).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(fuera.path(), QDir(dataRoot()).filePath("Emp004")));

    companies::EliminarEmpresa(dataRoot(), nemp, "002");
    EXPECT_EQ(companyFolders(), (QStringList{"Emp001", "Emp003", "Emp004"}));
    const auto lista = fichas::LeeEmpresas(nemp);
    // The list was first written when 002 was made, so it held 002 and 003. Emp001 has a folder
    // but no record, hence one record remains.
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].NEmpresa, "003");

    // 004 is refused because its folder is a link. Two of the others, ../ and 00/, are three
    // characters long, so a check of the length alone would let them through.
    for (const char* n : {"004", "../", "", "00/"}) EXPECT_THROW(companies::EliminarEmpresa(dataRoot(), nemp, n), db::Error) << n;
    EXPECT_TRUE(QFile::exists(fuera.filePath("guardar.txt")));
    EXPECT_EQ(fichas::LeeEmpresas(nemp).size(), 1u);
}

TEST_F(EmpresasTest, DeletingStopsBeforeTheFolderWhenTheCompanyListIsReadOnly) {
    const QString nemp = companies::RutaNemp();
    companies::CrearEmpresa(dataRoot(), nemp, datos("2", "Dos"));
    const QByteArray antes = bytesOf(nemp);
    // With write permission taken away, the deletion must fail on the list before it touches the
    // folder. In the other order the list would go on naming a company whose data is gone.
    ASSERT_TRUE(QFile::setPermissions(nemp, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    try {
        companies::EliminarEmpresa(dataRoot(), nemp, "002");
        FAIL() << "deleted with a read-only company list";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("Nemp.dat")) << e.what();
    }
    EXPECT_TRUE(companyFolders().contains("Emp002"));
    // The folder must be whole, not just present: its company database is still inside.
    EXPECT_TRUE(QFile::exists(QDir(folderOf("Emp002")).filePath("Bavar.mdb")));
    EXPECT_EQ(bytesOf(nemp), antes);

    QFile::setPermissions(nemp, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The same call works once the list can be written, so the failed attempt left nothing that
    // blocks a second one.
    companies::EliminarEmpresa(dataRoot(), nemp, "002");
    EXPECT_FALSE(companyFolders().contains("Emp002"));
}

}  // namespace
