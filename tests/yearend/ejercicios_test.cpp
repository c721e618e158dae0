// Making the next year's file and taking a year away.

#include "yearend/Ejercicios.h"
#include "yearend/Recuperacion.h"

#include "platform/opjournal.h"
#include "shell/Fichas.h"
#include "support/Fixture.h"
#include "support/Mata.h"
#include "support/Paquete.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using testsupport::Line;

namespace {

// Runs creation and removal of a company's year files against a real company folder, checking both
// the year's database and the list in Selan.dat. The tests build a state through the fixture, call
// the yearend functions, then read the databases, the list and the folder back. The two must
// agree: a created year has its file and its list record, and a removed one has neither. The last
// test kills a creation at each of its steps and lets the recovery at the next start settle the
// outcome.
class EjerciciosTest : public testsupport::NorvaltaTest {
protected:
    QString Selan() const { return QDir(companyFolder()).filePath("Selan.dat"); }
};

TEST_F(EjerciciosTest, TheNewYearTakesTheChartAndStartsEmpty) {
    // The entry gives the old year postings, so the zero counts checked below show that they were
    // left behind rather than that there were none.
    postEntry(QDate(kYear, 3, 1), {Line("157000001", 10, 0), Line("370000018", 0, 10)});
    {
        db::Connection c = openYear();
        // Each field gets a value that shows its fate: the start date must move on one year with
        // its month and day kept, the closed flag and both NAs fields must go back to 0, and NIF
        // must be carried over.
        c.exec("UPDATE Empresa SET FechaIni = '2024-07-01', EjCerrado = 1, NAsReg = 5, NAsFin = 6, NIF = 'B123'");
        c.exec("INSERT INTO CliPro (NCuenta, NIF) VALUES ('443000004', 'A1')");
        c.exec("INSERT INTO DelDia (Fecha, NCuenta1) VALUES ('2024-03-01', '157000001')");
        c.exec("INSERT INTO Sectores (Sector) VALUES ('Norte')");
    }
    // A later record with other text: the new one copies record 1.
    fichas::AnadeEjercicio(Selan(), {"2019", "001", "Otro nombre"});
    yearend::CrearEjercicio(companyFolder(), kYear, 2025, key());

    db::Connection n = openYear(2025);
    // The fields are joined without separators: 2025-07-01, then 0, 0 and 0 for EjCerrado, NAsReg
    // and NAsFin, then B123.
    EXPECT_EQ(n.scalar("SELECT FechaIni || EjCerrado || NAsReg || NAsFin || NIF FROM Empresa").toString(),
              "2025-07-01000B123");
    for (const char* t : {"Diario", "Mayor", "DatosIVA", "DelDia"})
        EXPECT_EQ(n.scalar(QString("SELECT COUNT(*) FROM %1").arg(t)).toInt(), 0) << t;
    db::Connection v = openYear();
    // Only the row counts are compared. The rows inserted above in CliPro and Sectores keep those
    // two from matching merely as 0 and 0.
    for (const char* t : {"Cuentas", "Grupos", "CliPro", "TiposIVA", "Sectores", "Provincias"})
        EXPECT_EQ(n.scalar(QString("SELECT COUNT(*) FROM %1").arg(t)).toInt(),
                  v.scalar(QString("SELECT COUNT(*) FROM %1").arg(t)).toInt())
            << t;
    const auto lista = fichas::LeeEjercicios(Selan());
    ASSERT_EQ(lista.size(), 3u);
    // Index 2 is the appended record, after 2024 and 2019. It must carry the company name of
    // record 1, not "Otro nombre" from the record just before it.
    EXPECT_EQ(fichas::Codifica(lista[2]), fichas::Codifica({"2025", "001", kCompanyName}));
    EXPECT_EQ(yearend::EjerciciosDe(companyFolder()), (QStringList{"2024", "2019", "2025"}));
    // Hidden files are included, so a leftover working copy is noticed even if its name starts
    // with a dot.
    EXPECT_TRUE(QDir(companyFolder()).entryList({"*.nuevo"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(EjerciciosTest, CreationNeverOverwrites) {
    const struct {
        const char* anio;
        const char* motivo;
    } casos[] = {
        {"", "Indique el año con cuatro cifras."},
        {"202", "Indique el año con cuatro cifras."},
        {"20a5", "Indique el año con cuatro cifras."},
        // Its file would be Norval0.mdb, which no list of years finds.
        {"0000", "Indique el año con cuatro cifras."},
        {"0999", "Indique el año con cuatro cifras."},
        {"2024", "El ejercicio 2024 ya existe."},
        {"2025", ""},
    };
    // An empty reason means the year can be created, as for 2025.
    for (const auto& k : casos) EXPECT_EQ(yearend::MotivoNoCrear(k.anio, companyFolder()), k.motivo) << k.anio;
    // Called directly, without asking MotivoNoCrear first, so the creation itself has to refuse
    // year 0.
    EXPECT_THROW(yearend::CrearEjercicio(companyFolder(), kYear, 0, key()), db::Error);
    EXPECT_FALSE(QFile::exists(QDir(companyFolder()).filePath("Norval0.mdb")));

    // A year file that the list lacks is neither overwritten nor listed.
    QFile f(yearPath(2026));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ajeno");
    f.close();
    EXPECT_TRUE(yearend::MotivoNoCrear("2026", companyFolder()).startsWith("Ya existe el archivo Norval2026.mdb"));
    // The list's raw bytes are kept, so the comparison at the end catches any rewrite that changes
    // them, not just an added year.
    const QByteArray selan = [&] {
        QFile s(Selan());
        s.open(QIODevice::ReadOnly);
        return s.readAll();
    }();
    EXPECT_THROW(yearend::CrearEjercicio(companyFolder(), kYear, 2026, key()), db::Error);
    QFile g(yearPath(2026));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(g.readAll(), "ajeno");
    QFile s(Selan());
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_EQ(s.readAll(), selan);
}

TEST_F(EjerciciosTest, DeletionRewritesTheListThenRemovesTheFile) {
    createYear(2025);
    createYear(2026);
    yearend::EliminarEjercicio(companyFolder(), 2025);
    // 2026 stays listed, so the removal takes out one record and does not cut the list from that
    // point on.
    EXPECT_EQ(yearend::EjerciciosDe(companyFolder()), (QStringList{"2024", "2026"}));
    EXPECT_FALSE(QFile::exists(yearPath(2025)));
    EXPECT_TRUE(QFile::exists(yearPath(2026)));
    // Already without its file: only the list changes.
    QFile::remove(yearPath(2026));
    yearend::EliminarEjercicio(companyFolder(), 2026);
    EXPECT_EQ(yearend::EjerciciosDe(companyFolder()), QStringList{"2024"});
}

// A kill at any step of a creation, then the next start: the year's file is
// there and listed, or neither; the start says which.
TEST_F(EjerciciosTest, AKillAtAnyStepIsPutRightByTheNextStart) {
    yearend::RegistraRecuperaciones();
    const QByteArray lista = testsupport::Foto(companyFolder()).at("Selan.dat");
    const QByteArray plantilla = testsupport::Foto(companyFolder()).at(QFileInfo(yearPath()).fileName());
    // The same call serves to collect the step names and to be killed, so the names match the
    // steps it goes through.
    auto crea = [&] { yearend::CrearEjercicio(companyFolder(), kYear, 2025, key()); };
    // Puts the folder back to its state before the creation: hidden files and everything beginning
    // with Norval2025 go, and the list gets its first bytes again. Without it, one round's
    // leftovers would reach the next.
    auto pon = [&] {
        for (const QString& n : QDir(companyFolder()).entryList(QDir::Files | QDir::Hidden))
            if (n.startsWith(u'.') || n.startsWith("Norval2025")) QFile::remove(QDir(companyFolder()).filePath(n));
        testsupport::EscribeArchivo(Selan(), lista);
    };
    const QStringList pasos = testsupport::Pasos(crea);
    // Taken after Pasos has run a whole creation, so it holds the list with 2025 in it.
    const QByteArray listaDespues = testsupport::Foto(companyFolder()).at("Selan.dat");
    const int archivo = int(pasos.indexOf("ejercicio:archivo"));
    // A missing step would give -1, and then every kill would count as completed.
    ASSERT_GE(archivo, 0);
    ASSERT_TRUE(pasos.contains("ejercicio:lista"));
    // Also read after the full creation, so it includes Norval2025.mdb; the rounds that are undone
    // take that name out again.
    const QStringList antes = QDir(companyFolder()).entryList(QDir::Files | QDir::Hidden);
    for (int i = 0; i < pasos.size(); ++i) {
        SCOPED_TRACE(pasos.at(i).toStdString());
        pon();
        ASSERT_TRUE(testsupport::MataEn(pasos.at(i), crea));
        const opjournal::Outcome r = opjournal::Recover({programFolder()});
        EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(u'\n').toStdString();
        // The step that puts the file in place is the dividing line. If its index were 3, kills at
        // 0 to 3 would have to be undone, and from 4 on the year must be completed.
        const bool hecho = i > archivo;
        const auto foto = testsupport::Foto(companyFolder());
        EXPECT_EQ(foto.count("Norval2025.mdb"), hecho ? 1u : 0u);
        EXPECT_EQ(foto.at("Selan.dat"), hecho ? listaDespues : lista);
        // The year used as the source must keep its exact bytes, whichever way the recovery goes.
        EXPECT_EQ(foto.at(QFileInfo(yearPath()).fileName()), plantilla);
        QStringList esperados = antes;
        if (!hecho) esperados.removeAll("Norval2025.mdb");
        EXPECT_EQ(QDir(companyFolder()).entryList(QDir::Files | QDir::Hidden), esperados);
        // The recovery may have nothing to report for some steps, and then this loop checks
        // nothing; any message it does give must match the outcome.
        for (const QString& t : r.done)
            EXPECT_EQ(t, hecho ? "Se ha completado la creación del ejercicio 2025 de Emp001: se ha añadido a su lista "
                                 "de ejercicios."
                               : "La creación del ejercicio 2025 de Emp001 no llegó a terminar: se ha deshecho y "
                                 "puede crearlo de nuevo.");
        // Right after the file's step the year still has to be added to the list, so exactly one
        // message is required here.
        if (i == archivo + 1) {
            EXPECT_EQ(r.done.size(), 1);
        }
        if (hecho) {
            // Opening the database and reading its start date shows that the file is usable, not
            // merely present.
            db::Connection c = openYear(2025);
            EXPECT_EQ(c.scalar("SELECT FechaIni FROM Empresa").toString().left(10), "2025-01-01");
        } else {
            // Undone: it can be made again.
            EXPECT_EQ(yearend::MotivoNoCrear("2025", companyFolder()), "");
        }
    }
}

}  // namespace
