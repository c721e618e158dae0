// The company list and the year lists: building, sorting and rebuilding.

#include "companies/Listas.h"

#include "shell/DatabaseFiles.h"
#include "shell/Fichas.h"
#include "shell/Module1.h"
#include "support/Fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using companies::FilaEjercicio;

// The fixture gives each test Emp001 with the year kYear and a year list of one record. Tests that
// need another starting point overwrite or remove that list first.
class ListasTest : public testsupport::NorvaltaTest {
protected:
    // Works out the path and creates nothing, so tests that write the list of another company call
    // folder for it first.
    QString selan(const QString& carpeta) const { return companies::RutaSelan(dataRoot(), carpeta); }
    // Makes the folder when it is missing and leaves an existing one as it is, so it can be called
    // several times for one company.
    QString folder(const QString& carpeta) const {
        const QString p = QDir(dataRoot()).filePath(carpeta);
        QDir().mkpath(p);
        return p;
    }
    // A year database of carpeta whose Empresa row carries nombre (none when null).
    void yearDb(const QString& carpeta, int anio, const QString& nombre) {
        const QString p = QDir(folder(carpeta)).filePath(QStringLiteral("Norval%1.mdb").arg(anio));
        dbfiles::create(p, dbfiles::Kind::Year, key());
        // Null and empty differ here: a null name leaves Empresa without a row, while an empty one
        // would insert a row with an empty name.
        if (nombre.isNull()) return;
        db::Connection c(p, key());
        c.execute(QStringLiteral("INSERT INTO Empresa (Nombre) VALUES (?)"), {nombre});
    }
};

TEST(OrdenarFilas, FolderThenNameThenYearWithYearsAsNumbers) {
    // Case and accents do not count in the name: Ábaco comes before Alfa, and Alfa and alfa are
    // equal, so the year decides between them. Years compare as numbers, which puts 999 before
    // 2008; as text it would come last.
    std::vector<FilaEjercicio> filas{{"Emp002", "Beta", "2009"}, {"Emp001", "Alfa", "2010"}, {"Emp001", "Alfa", "999"},
                                     {"Emp001", "alfa", "2008"}, {"Emp001", "Alfa", "2009"}, {"Emp001", "Ábaco", "2011"}};
    companies::OrdenarFilas(filas);
    const std::vector<FilaEjercicio> esperado{{"Emp001", "Ábaco", "2011"}, {"Emp001", "Alfa", "999"},
                                              {"Emp001", "alfa", "2008"}, {"Emp001", "Alfa", "2009"},
                                              {"Emp001", "Alfa", "2010"}, {"Emp002", "Beta", "2009"}};
    EXPECT_EQ(filas, esperado);
}

TEST_F(ListasTest, CompanyListTakesTheLastYearRecordAndRowsAreSorted) {
    // The records are deliberately out of order. The company list takes the name from the last
    // record in the file, Empresa Ocho, though its year is the lower one.
    fichas::EscribeEjercicios(selan(kCompany), {{"2009", "001", "Empresa Nueve"}, {"2008", "001", "Empresa Ocho"}});
    folder(QStringLiteral("Emp002"));
    fichas::EscribeEjercicios(selan(QStringLiteral("Emp002")), {{"2010", "002", "Otra"}});
    folder(QStringLiteral("Emp003"));  // an empty year list: not a company of the list
    fichas::EscribeEjercicios(selan(QStringLiteral("Emp003")), {});
    // A record naming another folder lists that folder's years instead.
    folder(QStringLiteral("Emp004"));
    fichas::EscribeEjercicios(selan(QStringLiteral("Emp004")), {{"2011", "002", "Otra"}});
    folder(QStringLiteral("Emp12"));  // not a company folder name
    fichas::EscribeEjercicios(selan(QStringLiteral("Emp12")), {{"2011", "12 ", "Corta"}});

    const QString nemp = companies::RutaNemp();
    const auto carga = companies::CargarListas(dataRoot(), nemp);
    EXPECT_TRUE(carga.completa);
    const auto lista = fichas::LeeEmpresas(nemp);
    // The three records come from Emp001, Emp002 and Emp004. Emp003 adds none because its list is
    // empty, and Emp12 none because its name lacks a third digit.
    ASSERT_EQ(lista.size(), 3u);
    EXPECT_EQ(lista[0].NEmpresa, "001");
    EXPECT_EQ(lista[0].Nombre.trimmed(), "Empresa Ocho");
    EXPECT_EQ(lista[1].NEmpresa, "002");
    // The second 002 comes from Emp004, whose record names that number. It is not merged with the
    // first.
    EXPECT_EQ(lista[2].NEmpresa, "002");
    // Since 002 is in the company list twice, the one year of Emp002 is listed twice. Within
    // Emp001 the order is by name, Nueve before Ocho, so 2009 comes before 2008.
    const std::vector<FilaEjercicio> esperado{{"Emp001", "Empresa Nueve", "2009"}, {"Emp001", "Empresa Ocho", "2008"},
                                              {"Emp002", "Otra", "2010"}, {"Emp002", "Otra", "2010"}};
    EXPECT_EQ(carga.filas, esperado);
    // Emp004's own years are not listed: the chooser says so.
    EXPECT_EQ(boxTexts(), QStringList{"La lista de ejercicios (Selan.dat) de Emp004 nombra la empresa 002: sus "
                                      "ejercicios no se muestran en esa carpeta. Para rehacer la lista desde las bases "
                                      "de datos de la carpeta utilice Actualizar datos de todas las empresas."});
}

// A folder copied from another company: its list names a number whose
// folder is not there, so nothing of it is listed, and the user is told.
TEST_F(ListasTest, AYearListNamingAMissingCompanyIsToldNotListedSilently) {
    // This replaces the fixture's list, so Emp001 has no record of its own left, and there is no
    // folder Emp002 to take years from.
    fichas::EscribeEjercicios(selan(kCompany), {{"2024", "002", "Copiada"}});
    const auto carga = companies::CargarListas(dataRoot(), companies::RutaNemp());
    EXPECT_TRUE(carga.filas.empty());
    EXPECT_EQ(boxTexts(), QStringList{"La lista de ejercicios (Selan.dat) de Emp001 nombra la empresa 002: sus "
                                      "ejercicios no se muestran en esa carpeta. Para rehacer la lista desde las bases "
                                      "de datos de la carpeta utilice Actualizar datos de todas las empresas."});
}

TEST_F(ListasTest, NoCompanyWithYearsLeavesNoCompanyList) {
    const QString nemp = companies::RutaNemp();
    // A list left from before must not survive when no company has years: it is removed, not kept
    // or written empty.
    fichas::EscribeEmpresas(nemp, {{"009", "Vieja"}});
    QFile::remove(selan(kCompany));
    const auto carga = companies::CargarListas(dataRoot(), nemp);
    EXPECT_TRUE(carga.filas.empty());
    EXPECT_FALSE(QFile::exists(nemp));
}

TEST_F(ListasTest, AYearListInUseStopsWithItsNotice) {
    // A lock from flock belongs to the opened file, not to the process, so this descriptor can
    // block the code under test although both run in the same process. Opening for reading is
    // enough to take an exclusive lock.
    const int fd = ::open(QFile::encodeName(selan(kCompany)).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    // Passed as the wait, it returns at once, so the test is not held up while the file stays
    // locked.
    const auto sinEspera = [](int) {};
    const auto carga = companies::CargarListas(dataRoot(), companies::RutaNemp(), sinEspera);
    EXPECT_FALSE(carga.completa);
    EXPECT_TRUE(carga.filas.empty());
    // The rebuild answers a locked list the same way as the load: it returns false and shows the
    // notice instead of throwing. That makes the two notices checked below, one for each call.
    EXPECT_FALSE(companies::ReconstruirEjercicios(dataRoot(), QString(), QString(), sinEspera));
    ::close(fd);
    EXPECT_EQ(boxTexts(), (QStringList{"El archivo está en uso.", "El archivo está en uso."}));
    // Read after the descriptor is closed and the lock is gone: the list still has its one record.
    EXPECT_EQ(fichas::LeeEjercicios(selan(kCompany)).size(), 1u);
}

TEST_F(ListasTest, RebuildFromTwoYearDatabases) {
    createYear(2023);
    // With the list gone, the databases are the only source for the years, numbers and names
    // checked below.
    QFile::remove(selan(kCompany));
    EXPECT_TRUE(companies::ReconstruirEjercicios(dataRoot(), QString(), QString()));
    const auto lista = fichas::LeeEjercicios(selan(kCompany));
    ASSERT_EQ(lista.size(), 2u);
    // The years are written in ascending order.
    EXPECT_EQ(lista[0].Ejercicio, "2023");
    EXPECT_EQ(lista[1].Ejercicio, "2024");
    for (const auto& f : lista) {
        EXPECT_EQ(f.NEmpresa, "001");
        EXPECT_EQ(f.Nombre.trimmed(), kCompanyName);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ListasTest, RebuildNoticesDoNotStopTheOtherCompanies) {
    // Emp001: a year of another company is left out.
    yearDb(kCompany, 2025, QStringLiteral("Intrusa"));
    // Emp002: no company database.
    yearDb(QStringLiteral("Emp002"), 2024, QStringLiteral("Dos"));
    // Emp003: a company database but no year: loses its list.
    dbfiles::create(QDir(folder(QStringLiteral("Emp003"))).filePath("Bavar.mdb"), dbfiles::Kind::Company, key());
    fichas::EscribeEjercicios(selan(QStringLiteral("Emp003")), {{"2020", "003", "Tres"}});
    // Emp004: a year without its company row; a name longer than 30
    // characters still matches on its first 30.
    const QString largo = QStringLiteral("Sociedad Cooperativa del Valle de Arán");
    dbfiles::create(QDir(folder(QStringLiteral("Emp004"))).filePath("Bavar.mdb"), dbfiles::Kind::Company, key());
    yearDb(QStringLiteral("Emp004"), 2022, QString());
    yearDb(QStringLiteral("Emp004"), 2023, largo);
    // The two names differ after character 30. Both begin with Sociedad Cooperativa del Valle,
    // which is exactly 30 characters, so both years belong to the same company.
    yearDb(QStringLiteral("Emp004"), 2024, largo.left(30) + QStringLiteral(" S.C."));

    // The result is true in spite of four notices: a company with a problem does not stop the run.
    // False is what a list in use gives.
    EXPECT_TRUE(companies::ReconstruirEjercicios(dataRoot(), QString(), QString()));
    // The notices come in folder order, one for each of the four problems set up above.
    EXPECT_EQ(boxTexts(), (QStringList{"La base de datos Norval2025 no corresponde a la la actual empresa.",
                                       "Falta base de datos en la empresa Emp002.",
                                       "No está la base de datos de la empresa Emp003.",
                                       "Error en base de datos de la empresa Emp004."}));
    // The list keeps 2024 alone, as the 2025 database carries the name Intrusa.
    EXPECT_EQ(fichas::LeeEjercicios(selan(kCompany)).size(), 1u);
    EXPECT_FALSE(QFile::exists(selan(QStringLiteral("Emp003"))));
    const auto cuatro = fichas::LeeEjercicios(selan(QStringLiteral("Emp004")));
    // 2022 is left out because it has no company row; the two years after it are still listed.
    ASSERT_EQ(cuatro.size(), 2u);
    EXPECT_EQ(cuatro[0].Ejercicio, "2023");
    // The list holds the name cut to 30 characters, not the full one from the database.
    EXPECT_EQ(cuatro[0].Nombre, largo.left(30));
    EXPECT_EQ(cuatro[1].Ejercicio, "2024");
}

TEST_F(ListasTest, RebuildOfOneCompanyChecksTheGivenName) {
    createYear(2023);
    // The folder is found although its name is given in lower case. The name given here replaces
    // the one the databases would supply, and neither 2023 nor 2024 matches it, so both are left
    // out with a notice each and the list ends up empty.
    EXPECT_TRUE(companies::ReconstruirEjercicios(dataRoot(), QStringLiteral("emp001"), QStringLiteral("Otro nombre")));
    EXPECT_TRUE(fichas::LeeEjercicios(selan(kCompany)).empty());
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_THROW(companies::ReconstruirEjercicios(dataRoot(), QStringLiteral("../x"), QString()), db::Error);
}

TEST_F(ListasTest, AFailedRebuildLeavesTheOldList) {
    const auto antes = fichas::LeeEjercicios(selan(kCompany));
    // The file name makes this a year of Emp001, but its content is no database, so the rebuild
    // fails while it goes through the years. The old list may not be cleared or partly rewritten
    // before that point.
    QFile f(QDir(companyFolder()).filePath("Norval2025.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_ANY_THROW(companies::ReconstruirEjercicios(dataRoot(), QString(), QString()));
    const auto despues = fichas::LeeEjercicios(selan(kCompany));
    ASSERT_EQ(despues.size(), antes.size());
    EXPECT_EQ(despues[0].Ejercicio, antes[0].Ejercicio);
}

// A missing file gives a marker instead of an empty array, because one of the damaged files below
// is truly empty and has to be told apart from a deleted one.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns nothing because ASSERT_TRUE leaves the function with a plain return, which needs a void
// one. The bytes are flushed when the QFile goes out of scope.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An empty database of the engine without encryption: one page of 4 KB.
QByteArray plainDatabase() {
    QByteArray p(4096, '\0');
    // The length is given because the signature is 16 bytes with its closing zero; without it the
    // text would end at 15.
    p.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    const unsigned char header[] = {0x10, 0x00, 1, 1, 0, 64, 32, 32, 0, 0, 0, 1, 0, 0, 0, 1};
    p.replace(16, 16, QByteArray(reinterpret_cast<const char*>(header), 16));
    p[47] = 4;   // schema format
    p[59] = 1;   // UTF-8
    p[95] = 1;   // version-valid-for
    p[100] = 0x0D;  // an empty leaf table page
    p[105] = 0x10;
    return p;
}

// A year file that is not a whole year database of its company is refused
// when opened and when the year list is rebuilt: nothing is written into it,
// no journal is left beside it, and the year list keeps every byte.
TEST_F(ListasTest, DamagedYearFilesAreRefusedAndNeverDroppedFromTheYearList) {
    const QString anio = yearPath(2025);
    // The list names 2025 before its file is damaged, so a rebuild that just skipped the bad file
    // would lose this record, and the comparison below would show it.
    fichas::AnadeEjercicio(selan(kCompany), {"2025", "001", kCompanyName});
    // A good year database of the same company, from which the truncated case takes the first
    // half.
    const QByteArray sano = bytesOf(yearPath());
    QByteArray aleatorio(8192, '\0');
    // The bytes look random but are the same in each run: 13 for i = 0, then 7932 % 251 = 151 for
    // i = 1, and so on.
    for (int i = 0; i < aleatorio.size(); ++i) aleatorio[i] = char((i * 7919 + 13) % 251);
    // hacer puts the bad file in place and dice is a part of the message it must lead to. The
    // functions hold references to the variables above, so they have to run inside this test.
    struct Caso {
        const char* nombre;
        std::function<void()> hacer;
        QString dice;
    };
    const std::vector<Caso> casos{
        {"vacío", [&] { writeBytes(anio, {}); }, "no es una base de datos de ejercicio"},
        {"cortado", [&] { writeBytes(anio, sano.left(sano.size() / 2)); }, "está dañado o incompleto"},
        {"aleatorio", [&] { writeBytes(anio, aleatorio); }, "no es una base de datos válida"},
        {"sin cifrar", [&] { writeBytes(anio, plainDatabase()); }, "no es una base de datos válida"},
        {"de otra clave",
         [&] {
             // A real encrypted database, but under another key. The connection closes when the
             // function ends, before the file's bytes are recorded.
             db::Connection otra(anio, QStringLiteral("otra clave"), db::Connection::Mode::Create);
             otra.exec("CREATE TABLE Diario (NAs INTEGER)");
         },
         "no es una base de datos válida"},
        {"de otra clase",
         [&] {
             QFile::remove(anio);
             // This is a sound database of the wrong kind, so it can be refused only by looking at
             // what it contains. QFile::copy does not overwrite, so the target has to be removed
             // first.
             QFile::copy(bavarPath(), anio);
         },
         "no es una base de datos de ejercicio"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case starts without the file, so nothing of the previous one remains under it.
        QFile::remove(anio);
        caso.hacer();
        // Both copies are taken after the damage is done, so any later difference comes from the
        // opening or the rebuild.
        const QByteArray archivo = bytesOf(anio);
        const QByteArray lista = bytesOf(selan(kCompany));
        // Without this the notices of earlier cases would be counted in the check for exactly one.
        boxes.clear();

        db::Connection c;
        // Opening reports the problem to the user and returns 0, while the rebuild below lets the
        // error out as an exception.
        EXPECT_EQ(Module1::AbrirEjercicio(c, 2025), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.startsWith("Error: ")) << boxes[0].text.toStdString();
        EXPECT_TRUE(boxes[0].text.contains(caso.dice)) << boxes[0].text.toStdString();

        EXPECT_ANY_THROW(companies::ReconstruirEjercicios(dataRoot(), QString(), QString()));
        EXPECT_EQ(bytesOf(anio), archivo);
        EXPECT_EQ(bytesOf(selan(kCompany)), lista);
        // A journal beside the file would mean that something had begun to write to the database.
        EXPECT_FALSE(QFile::exists(anio + "-journal"));
    }
}

TEST_F(ListasTest, AFolderNamedInCapitalsIsListedAndOpenedAsItStands) {
    ASSERT_TRUE(QDir(dataRoot()).rename(kCompany, QStringLiteral("EMP001")));
    const auto carga = companies::CargarListas(dataRoot(), companies::RutaNemp());
    ASSERT_EQ(carga.filas.size(), 1u);
    // The row carries the name as it is on disk. Turned back into Emp001, it would not be found
    // where file names are case sensitive.
    EXPECT_EQ(carga.filas[0].Carpeta, "EMP001");
    // AbrirEjercicio is given just the year and takes the folder from this shared variable, so it
    // must be set before the call.
    Module1::CarpetaEmpresa = carga.filas[0].Carpeta;
    db::Connection c;
    ASSERT_EQ(Module1::AbrirEjercicio(c, kYear), 1);
    EXPECT_EQ(c.scalar("SELECT Nombre FROM Empresa").toString(), kCompanyName);
    EXPECT_TRUE(boxes.empty());
}

// Records a user or another program wrote: a number that is a path, holds
// control characters or is short never makes a row, and never hides the
// good years of its folder or another company's.
TEST_F(ListasTest, HostileYearRecordsAreSkippedWithOneNotice) {
    folder(QStringLiteral("Emp002"));
    // Built from single characters because a C string would end at the first zero. The three of
    // them fill the company number.
    const QString nul = QString(QChar(0)) + QChar(0) + QChar(0);
    fichas::EscribeEjercicios(selan(QStringLiteral("Emp002")),
                              {{"2010", "002", "Dos"}, {"2011", "../", "Dos"}, {"2012", nul, "Dos"}});
    fichas::EscribeEjercicios(selan(kCompany), {{"2024", "001", kCompanyName}, {"2025", "1/", "Otra"}});
    const auto carga = companies::CargarListas(dataRoot(), companies::RutaNemp());
    // The good record of each folder survives beside the bad ones: 2010 stays for Emp002 and 2024
    // for Emp001.
    const std::vector<FilaEjercicio> esperado{{"Emp001", kCompanyName, "2024"}, {"Emp002", "Dos", "2010"}};
    EXPECT_EQ(carga.filas, esperado);
    const auto lista = fichas::LeeEmpresas(companies::RutaNemp());
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].NEmpresa, "001");
    EXPECT_EQ(lista[1].NEmpresa, "002");
    // One notice covers both folders, although there are three bad records in all.
    EXPECT_EQ(boxTexts(), QStringList{"La lista de ejercicios (Selan.dat) de Emp001, Emp002 tiene registros que no "
                                      "son válidos; no se han tenido en cuenta."});
}

TEST_F(ListasTest, AYearListOfMillionsOfRecordsIsRefusedBeforeItIsRead) {
    QFile f(selan(kCompany));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Setting the size gives the file its full length without writing any records. The product is
    // worked out in 64 bits.
    ASSERT_TRUE(f.resize(qint64(3200000) * fichas::FichaEjercicio::kLargo));
    f.close();
    QElapsedTimer t;
    t.start();
    try {
        companies::CargarListas(dataRoot(), companies::RutaNemp());
        FAIL() << "a list of 3.2 million records was read";
    } catch (const std::exception& e) {
        // The message gives the exact count, 3200000, which follows from the file size divided by
        // the record length, so no record has to be read.
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("Selan.dat tiene 3200000 registros")) << e.what();
    }
    // The limit of one second backs this up: the refusal has to come from the size, not after
    // going through the records.
    EXPECT_LT(t.elapsed(), 1000);
}

}  // namespace
