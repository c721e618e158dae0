/*
 * Checks the running of the external module that validates or prints the 347, and the writer of
 * fixed-width records. No real module runs and no real second passes: shell::setInterceptor
 * catches the start request and modulo347::Espera stands in for the wait, so a test decides when
 * an output appears. Both are global and have to be put back after use. The last tests cover the
 * verdict in the report, the name of the copy and the padding and limits of Registro.
 */
#include "platform/settings.h"
#include "platform/shell.h"
#include "support/Fixture.h"
#include "tax/Modulo347.h"
#include "tax/Registro.h"

#include <QDir>
#include <QFile>

namespace {

using Modulo347Test = testsupport::NorvaltaTest;

// The file is flushed and closed when f goes out of scope, so it can be read as soon as this
// returns. A failed open marks the test as failed but returns only from here, not from the caller.
void Pon(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST_F(Modulo347Test, JavaDeLaConfiguracionOLaDelSistema) {
    const QString java = QDir(programFolder()).filePath(QStringLiteral("mijava"));
    Pon(java, "#!/bin/sh\n");
    // A newly written file has no execute permission, and the setting must name something that can
    // be run.
    QFile::setPermissions(java, QFile::permissions(java) | QFile::ExeOwner);
    settings::SaveSetting("NorvaltaEmp", "Datos", "Java", java);
    EXPECT_EQ(modulo347::BuscarJava(), java);
    // A setting that names no program falls back to java on the search path.
    settings::SaveSetting("NorvaltaEmp", "Datos", "Java", QStringLiteral("c:\\Archivos de programa\\Java\\java.exe"));
    // Both sides search the path in the same way, so the check holds whether or not java is
    // installed on the machine.
    EXPECT_EQ(modulo347::BuscarJava(), shell::findProgram(QStringLiteral("java")));
}

TEST_F(Modulo347Test, LasSalidasDeUnaVezAnteriorSeBorran) {
    const QString carpeta = modulo347::Carpeta();
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QDir d(carpeta);
    // ERRORES.TXT among them, so that it is never taken for this run's.
    for (const char* n : {"Gen347.txt", "Gen347.pdf", "ERRORES.RST", "ERRORES.TXT"}) Pon(d.filePath(n), "viejo");
    modulo347::BorrarSalidas(carpeta);
    EXPECT_TRUE(d.entryList(QDir::Files).isEmpty());
}

// The module is started, not waited for: once a second, twenty times, the
// run looks for the file it is to leave. The test steps the seconds and has
// the module write its file after one of them.
TEST_F(Modulo347Test, ElModuloNoSeEsperaSuCarpetaSeMiraCadaSegundo) {
    const QString carpeta = modulo347::Carpeta();
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QDir d(carpeta);
    // Cases run at the edges of the twenty looks: a file written in the 20th wait is still seen,
    // one meant for the 21st is never written. ERRORES.TXT does not shorten the wait although it
    // is there from the start, and a PDF gets one more second after it is first seen, 3 + 1 = 4.
    const struct {
        const char* que;
        bool papel;
        const char* archivo;  // what the module writes, and after which second (0: as it starts)
        int segundo;
        const char* texto;
        int esperas;          // the seconds the run waited
        bool llega;           // the file the road wants was seen
    } casos[] = {
        {"report after 5 s, read at once", false, "ERRORES.RST", 5, "VALIDADO SATISFACTORIAMENTE\r\n", 5, true},
        {"report at the 20th look", false, "ERRORES.RST", 20, "x", 20, true},
        {"report too late", false, "ERRORES.RST", 21, "x", 20, false},
        {"no report, ERRORES.TXT", false, "ERRORES.TXT", 0, "Falta la m\xe1quina\r\n", 20, false},
        {"PDF after 3 s, one more to finish it", true, "Gen347.pdf", 3, "%PDF", 4, true},
        {"a report is not the PDF", true, "ERRORES.RST", 1, "x", 20, false},
        {"nothing at all", true, nullptr, 0, "", 20, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // The folder is shared by the cases, so the file of the previous one must go first.
        modulo347::BorrarSalidas(carpeta);
        std::vector<int> esperas;
        const auto escribe = [&] {
            if (c.archivo) Pon(d.filePath(QString::fromLatin1(c.archivo)), c.texto);
        };
        // Records each wait instead of sleeping. The file is written during the wait whose number
        // matches; second 0 never matches, as the count is already 1 here, and is served by the
        // interceptor below.
        modulo347::Espera = [&](int ms) {
            esperas.push_back(ms);
            if (int(esperas.size()) == c.segundo) escribe();
        };
        std::vector<shell::Request> pedidos;
        shell::setInterceptor([&](const shell::Request& r) {
            pedidos.push_back(r);
            if (c.segundo == 0) escribe();
            return shell::Answer{};
        });
        const auto r = modulo347::Ejecutar(QStringLiteral("/bin/sh"), carpeta, c.papel);
        // Taken down before the first ASSERT: both hooks refer to variables of this loop, and a
        // failed ASSERT would leave the test with them still in place.
        shell::setInterceptor({});
        modulo347::Espera = {};
        ASSERT_EQ(pedidos.size(), 1u);
        EXPECT_EQ(pedidos[0].kind, "start");  // started and left running
        EXPECT_EQ(pedidos[0].target, "/bin/sh");
        EXPECT_EQ(pedidos[0].args, (QStringList{"-jar", modulo347::Jar(), "/E:" + d.filePath("Gen347.txt"),
                                                c.papel ? "/P:" + d.filePath("Gen347.pdf") : QStringLiteral("/V:S")}));
        // Checks the number of waits and that each was of 1000 ms.
        EXPECT_EQ(esperas, std::vector<int>(size_t(c.esperas), 1000));
        // Only the flag of the chosen road counts: the PDF on paper, the report when validating.
        EXPECT_EQ(c.papel ? r.pdf : r.hayInforme, c.llega);
        if (!c.papel && c.llega) {
            EXPECT_EQ(r.informe, QString::fromLatin1(c.texto));
        }
        const bool errores = !c.llega && c.archivo && QByteArray(c.archivo) == "ERRORES.TXT";
        EXPECT_EQ(r.hayErrores, errores);
        if (errores) {
            // The byte E1 written by the case has to come back as á, so the file is read as a
            // single-byte text and not as UTF-8.
            EXPECT_EQ(r.errores, QString::fromUtf8("Falta la máquina\r\n"));
        }
    }
}

TEST(Modulo347, InformeYCopia) {
    // The word is looked for in capitals anywhere in the report, so the same words in small
    // letters do not count as valid.
    EXPECT_FALSE(modulo347::Valido(QStringLiteral("validado satisfactoriamente")));
    EXPECT_TRUE(modulo347::Valido(QStringLiteral("x SATISFACTORIAMENTE")));
    EXPECT_EQ(modulo347::NombreCopia(QStringLiteral("B12345678")), "347-B12345678.txt");
    // A NIF that is empty or has a separator, a blank, a dot or a letter outside ASCII gives no
    // file name at all, since it would become part of a path.
    for (const char* nif : {"", "../x", "B 1", "Ñ1234567", "a/b"})
        EXPECT_EQ(modulo347::NombreCopia(QString::fromUtf8(nif)), "") << nif;
}

TEST(Registro, CamposYRechazos) {
    agencia::Registro r(QStringLiteral("del Declarado 3"));
    r.texto("AB", 4, "x").digitos("12", 4, "y").importe(-1.5, 6, "z").blancos(2);
    // Text is padded with blanks on the right, digits with zeros on the left, and -1.5 becomes N
    // and 150 cents: 4 + 4 + 6 + 2 = 16. The line end is not part of that width, and asking for
    // any other width throws.
    EXPECT_EQ(r.linea(16), QByteArray("AB  0012N00150  \r\n"));
    EXPECT_THROW(r.linea(15), agencia::ErrorRegistro);
    try {
        agencia::Registro(QStringLiteral("del Declarado 3")).digitos("1234567890", 9, "N.I.F. del representante");
        FAIL();
    } catch (const agencia::ErrorRegistro& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("El campo \"N.I.F. del representante\" del Declarado 3 no cabe en el "
                                                 "archivo de la Agencia Tributaria: tiene más de 9 caracteres."));
    }
    // The euro sign has a place in Windows-1252 and U+0141 has none, so the second text is the one
    // refused.
    EXPECT_THROW(agencia::Registro("x").texto(QString::fromUtf8("€uro"), 9, "n").texto(QStringLiteral("\u0141"), 2, "m"),
                 agencia::ErrorRegistro);
    // 1e13 is 1e15 in cents, one digit more than the 15 of the field.
    EXPECT_THROW(agencia::Registro("x").importe(1e13, 15, "i"), agencia::ErrorRegistro);
}

}  // namespace
