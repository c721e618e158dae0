#include "platform/settings.h"
#include "platform/shell.h"
#include "support/Fixture.h"
#include "tax/Modulo347.h"
#include "tax/Registro.h"

#include <QDir>
#include <QFile>

namespace {

using Modulo347Test = testsupport::NorvaltaTest;

void Pon(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST_F(Modulo347Test, JavaDeLaConfiguracionOLaDelSistema) {
    const QString java = QDir(programFolder()).filePath(QStringLiteral("mijava"));
    Pon(java, "#!/bin/sh\n");
    QFile::setPermissions(java, QFile::permissions(java) | QFile::ExeOwner);
    settings::SaveSetting("NorvaltaEmp", "Datos", "Java", java);
    EXPECT_EQ(modulo347::BuscarJava(), java);
    // A setting that names no program falls back to java on the search path.
    settings::SaveSetting("NorvaltaEmp", "Datos", "Java", QStringLiteral("c:\\Archivos de programa\\Java\\java.exe"));
    EXPECT_EQ(modulo347::BuscarJava(), shell::findProgram(QStringLiteral("java")));
    EXPECT_EQ(modulo347::EsperaMs(), 120000);
    settings::SaveSetting("NorvaltaEmp", "Datos", "EsperaJava", "5");
    EXPECT_EQ(modulo347::EsperaMs(), 5000);
}

TEST_F(Modulo347Test, ElModuloSeLeeCuandoTermina) {
    const QString carpeta = modulo347::Carpeta();
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QDir d(carpeta);
    // An earlier run's files go, ERRORES.TXT among them.
    for (const char* n : {"Gen347.txt", "Gen347.pdf", "ERRORES.RST", "ERRORES.TXT"}) Pon(d.filePath(n), "viejo");
    modulo347::BorrarSalidas(carpeta);
    EXPECT_TRUE(d.entryList(QDir::Files).isEmpty());

    shell::Request visto;
    shell::setInterceptor([&](const shell::Request& r) {
        visto = r;
        Pon(d.filePath("ERRORES.RST"), "EL FICHERO SE HA VALIDADO SATISFACTORIAMENTE\r\n");
        return shell::Answer{};
    });
    const auto r = modulo347::Ejecutar(QStringLiteral("/bin/sh"), carpeta, false);
    EXPECT_EQ(visto.kind, "run");
    EXPECT_EQ(visto.target, "/bin/sh");
    EXPECT_EQ(visto.args, (QStringList{"-jar", modulo347::Jar(), "/E:" + d.filePath("Gen347.txt"), "/V:S"}));
    EXPECT_TRUE(r.terminado && r.hayInforme && !r.pdf && !r.hayErrores);
    EXPECT_TRUE(modulo347::Valido(r.informe));

    shell::setInterceptor([&](const shell::Request& rq) {
        visto = rq;
        Pon(d.filePath("ERRORES.TXT"), "Falta la m\xe1quina\r\n");
        return shell::Answer{};
    });
    const auto p = modulo347::Ejecutar(QStringLiteral("/bin/sh"), carpeta, true);
    shell::setInterceptor({});
    EXPECT_EQ(visto.args.last(), "/P:" + d.filePath("Gen347.pdf"));
    EXPECT_TRUE(p.hayErrores && !p.pdf);
    EXPECT_EQ(p.errores, QString::fromUtf8("Falta la máquina\r\n"));
}

TEST(Modulo347, InformeYCopia) {
    EXPECT_FALSE(modulo347::Valido(QStringLiteral("validado satisfactoriamente")));
    EXPECT_TRUE(modulo347::Valido(QStringLiteral("x SATISFACTORIAMENTE")));
    EXPECT_EQ(modulo347::NombreCopia(QStringLiteral("B12345678")), "347-B12345678.txt");
    for (const char* nif : {"", "../x", "B 1", "Ñ1234567", "a/b"})
        EXPECT_EQ(modulo347::NombreCopia(QString::fromUtf8(nif)), "") << nif;
}

TEST(Registro, CamposYRechazos) {
    agencia::Registro r(QStringLiteral("del Declarado 3"));
    r.texto("AB", 4, "x").digitos("12", 4, "y").importe(-1.5, 6, "z").blancos(2);
    EXPECT_EQ(r.linea(16), QByteArray("AB  0012N00150  \r\n"));
    EXPECT_THROW(r.linea(15), agencia::ErrorRegistro);
    try {
        agencia::Registro(QStringLiteral("del Declarado 3")).digitos("1234567890", 9, "N.I.F. del representante");
        FAIL();
    } catch (const agencia::ErrorRegistro& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("El campo \"N.I.F. del representante\" del Declarado 3 no cabe en el "
                                                 "archivo de la Agencia Tributaria: tiene más de 9 caracteres."));
    }
    EXPECT_THROW(agencia::Registro("x").texto(QString::fromUtf8("€uro"), 9, "n").texto(QStringLiteral("\u0141"), 2, "m"),
                 agencia::ErrorRegistro);
    EXPECT_THROW(agencia::Registro("x").importe(1e13, 15, "i"), agencia::ErrorRegistro);
}

}  // namespace
