#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/opjournal.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "support/Fixture.h"
#include "support/Mata.h"
#include "support/Paquete.h"
#include "updater/Form1.h"
#include "updater/Instalacion.h"
#include "updater/Lista.h"
#include "yearend/Ejercicios.h"
#include "yearend/Recuperacion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

using testsupport::Entrada;
using testsupport::EscribeArchivo;
using testsupport::Foto;
using testsupport::Paquete;

namespace {

class UpdaterTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("docs"));
        QDir(tmp.path()).mkpath(QStringLiteral("prog"));
        docs = QDir(tmp.path()).filePath(QStringLiteral("docs"));
        prog = QDir(tmp.path()).filePath(QStringLiteral("prog"));
        settings::setStoreFolder(QDir(tmp.path()).filePath(QStringLiteral("ajustes")));
        settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Datos"), QStringLiteral("ClaveVersiones"),
                              paquete.clave());
        paths::setDocumentsFolder(docs);
    }
    void TearDown() override {
        files::setWriteHook({});
        opjournal::setStepHook({});
        shell::setInterceptor({});
        msgbox::setAnswerer({});
        paths::setDocumentsFolder(QString());
        settings::setStoreFolder(QString());
    }

    QString enDocs(const QString& n) const { return QDir(docs).filePath(n); }
    QString enProg(const QString& n) const { return QDir(prog).filePath(n); }
    void doc(const QString& n, const QByteArray& b) { EscribeArchivo(enDocs(n), b); }

    // The list with its entries, the files and the signature over them.
    void paqueteCon(const std::vector<Entrada>& entradas, const std::map<QString, QByteArray>& archivos,
                    const Entrada& primero = {}) {
        Paquete::EscribeLista(docs, entradas, primero);
        QStringList nombres;
        for (const auto& [n, b] : archivos) {
            doc(n, b);
            nombres << n;
        }
        paquete.Firma(docs, nombres);
    }

    // Install and delete the list, as the updater's tick does: the program to
    // start, or the error.
    struct Salida {
        QString programa;
        QString error;
    };
    Salida corre() {
        Salida s;
        try {
            s.programa = norvupd::Instalar(docs, prog, norvupd::ClavePublica());
            norvupd::BorrarLista(docs);
        } catch (const std::exception& e) {
            s.error = QString::fromUtf8(e.what());
        }
        return s;
    }

    QTemporaryDir tmp;
    QString docs, prog;
    Paquete paquete;
};

QByteArray lee(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// The cases of the updater's two passes, one row each.
TEST_F(UpdaterTest, InstallsWhatTheListSays) {
    struct Caso {
        const char* nombre;
        std::vector<Entrada> entradas;
        std::map<QString, QByteArray> archivos;  // in the documents folder, signed
        std::map<QString, QByteArray> enPrograma;  // expected in the program folder afterwards
        QStringList quedan;                      // left in the documents folder
        QString arranca;                         // "" NorvalPro, else the patch of the documents folder
        Entrada primero = {};
    };
    const std::vector<Caso> casos = {
        {"record 1 alone is no entry", {}, {{"A.dll", "a"}}, {}, {"A.dll"}, "", {"A.dll", "A.dll", ""}},
        {"zip takes the installed name", {{"paq.zip", "Ayuda.chm", ""}}, {{"paq.zip", "z"}, {"Ayuda.chm", "h"}},
         {{"Ayuda.chm", "h"}}, {"paq.zip"}, ""},
        {"ZIP in capitals is no zip", {{"paq.ZIP", "Ayuda.chm", ""}}, {{"paq.ZIP", "Z"}}, {{"Ayuda.chm", "Z"}}, {}, ""},
        {"MisDoc stays in the documents", {{"notas.txt", "notas.txt", "MisDoc"}}, {{"notas.txt", "n"}}, {},
         {"notas.txt"}, ""},
        {"the list's own record moves nothing", {{"versionPRO.txt", "versionPRO.txt", ""}}, {}, {}, {}, ""},
        {"a new subfolder is made", {{"img.png", "img.png", "Imagenes"}}, {{"img.png", "i"}},
         {{"Imagenes/", ""}, {"Imagenes/img.png", "i"}}, {}, ""},
        {"a missing source is passed over", {{"falta.dll", "falta.dll", ""}, {"b.dll", "B.dll", ""}},
         {{"b.dll", "b"}}, {{"B.dll", "b"}}, {}, ""},
        {"only the first patch starts", {{"p1", "", "Parche"}, {"p2", "", "Parche"}}, {{"p1", "1"}, {"p2", "2"}}, {},
         {"p1", "p2"}, "p1"},
        {"a missing patch lets NorvalPro start", {{"p1", "", "Parche"}, {"c.dll", "c.dll", ""}}, {{"c.dll", "c"}},
         {{"c.dll", "c"}}, {}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(docs).removeRecursively();
        QDir(prog).removeRecursively();
        QDir().mkpath(docs);
        QDir().mkpath(prog);
        paqueteCon(c.entradas, c.archivos, c.primero);
        const Salida s = corre();
        ASSERT_EQ(s.error, QString());
        EXPECT_EQ(s.programa, c.arranca.isEmpty() ? enProg(QStringLiteral("NorvalPro")) : enDocs(c.arranca));
        EXPECT_EQ(Foto(prog), c.enPrograma);
        std::map<QString, QByteArray> quedan;
        for (const QString& n : c.quedan) quedan[n] = c.archivos.at(n);
        EXPECT_EQ(Foto(docs), quedan) << "the list and its digests go, the sources that were copied too";
        if (!c.arranca.isEmpty()) {
            EXPECT_TRUE(QFileInfo(enDocs(c.arranca)).isExecutable());
        }
    }
}

TEST_F(UpdaterTest, AnEmptyOrMissingListStartsTheProgramAndLeavesNoList) {
    for (bool falta : {false, true}) {
        SCOPED_TRACE(falta ? "missing" : "empty");
        if (!falta) EscribeArchivo(enDocs(QStringLiteral("versionPRO.txt")), QByteArray());
        const Salida s = corre();
        EXPECT_EQ(s.error, QString());
        EXPECT_EQ(s.programa, enProg(QStringLiteral("NorvalPro")));
        EXPECT_FALSE(QFile::exists(enDocs(QStringLiteral("versionPRO.txt"))));
    }
}

TEST_F(UpdaterTest, AReplacedProgramKeepsItsPermissions) {
    EscribeArchivo(enProg(QStringLiteral("NorvalPro")), "vieja");
    QFile::setPermissions(enProg(QStringLiteral("NorvalPro")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                   QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                                                   QFileDevice::WriteUser | QFileDevice::ExeUser);
    paqueteCon({{"NorvalPro", "NorvalPro", ""}}, {{"NorvalPro", "nueva"}});
    ASSERT_EQ(corre().error, QString());
    EXPECT_EQ(lee(enProg(QStringLiteral("NorvalPro"))), "nueva");
    EXPECT_TRUE(QFileInfo(enProg(QStringLiteral("NorvalPro"))).isExecutable());
}

TEST_F(UpdaterTest, APartialLastRecordIsIgnored) {
    // 30 bytes of a third entry that would install c.dll.
    Paquete::EscribeLista(docs, {{"b.dll", "b.dll", ""}}, {}, QByteArray("c.dll").leftJustified(30, ' '));
    doc(QStringLiteral("b.dll"), "b");
    doc(QStringLiteral("c.dll"), "c");
    paquete.Firma(docs, {QStringLiteral("b.dll"), QStringLiteral("c.dll")});
    ASSERT_EQ(corre().error, QString());
    EXPECT_TRUE(QFile::exists(enProg(QStringLiteral("b.dll"))));
    EXPECT_FALSE(QFile::exists(enProg(QStringLiteral("c.dll"))));
    EXPECT_TRUE(QFile::exists(enDocs(QStringLiteral("c.dll"))));
}

// A refused update leaves both folders exactly as they were and starts nothing.
TEST_F(UpdaterTest, AnUncheckedOrUnsafeUpdateInstallsNothing) {
    struct Caso {
        const char* nombre;
        std::vector<Entrada> entradas;
        std::function<void(UpdaterTest&)> estropea;
        const char* mensaje;
    };
    const std::vector<Caso> casos = {
        {"a changed file", {{"a.dll", "a.dll", ""}, {"b.dll", "b.dll", ""}},
         [](UpdaterTest& t) { t.doc(QStringLiteral("b.dll"), "cambiado"); }, "no es el que publicó"},
        {"another key's signature", {{"a.dll", "a.dll", ""}},
         [](UpdaterTest& t) { Paquete().Firma(t.docs, {QStringLiteral("a.dll")}); }, "firma"},
        {"no key configured", {{"a.dll", "a.dll", ""}},
         [](UpdaterTest&) {
             settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Datos"),
                                   QStringLiteral("ClaveVersiones"), QString());
         },
         "clave pública"},
        {"a changed list", {{"a.dll", "a.dll", ""}},
         [](UpdaterTest& t) { Paquete::EscribeLista(t.docs, {{"a.dll", "otro.dll", ""}}); }, "versionPRO.txt"},
        {"a changed patch", {{"a.dll", "a.dll", ""}, {"p", "", "Parche"}},
         [](UpdaterTest& t) { t.doc(QStringLiteral("p"), "otro"); }, "no es el que publicó"},
        {"../x", {{"a.dll", "a.dll", ""}, {"b.dll", "../x", ""}}, {}, "ruta no permitida: ../x"},
        {"an absolute path", {{"a.dll", "a.dll", ""}, {"/tmp/x", "x", ""}}, {}, "ruta no permitida: /tmp/x"},
        {"two folder levels", {{"a.dll", "a.dll", ""}, {"b.dll", "b.dll", "Sub/Otra"}}, {}, "ruta no permitida"},
        {"a drive", {{"a.dll", "a.dll", ""}, {"b.dll", "C:b.dll", ""}}, {}, "ruta no permitida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(docs).removeRecursively();
        QDir(prog).removeRecursively();
        QDir().mkpath(docs);
        EscribeArchivo(enProg(QStringLiteral("a.dll")), "vieja");
        settings::SaveSetting(QStringLiteral("NorvaltaPro"), QStringLiteral("Datos"), QStringLiteral("ClaveVersiones"),
                              paquete.clave());
        paqueteCon(c.entradas, {{"a.dll", "nueva"}, {"b.dll", "b"}, {"p", "patch"}});
        if (c.estropea) c.estropea(*this);
        const auto antesDocs = Foto(docs), antesProg = Foto(prog);
        const Salida s = corre();
        EXPECT_TRUE(s.error.contains(QString::fromUtf8(c.mensaje))) << s.error.toStdString();
        EXPECT_EQ(s.programa, QString());
        EXPECT_EQ(Foto(docs), antesDocs);
        EXPECT_EQ(Foto(prog), antesProg);
        EXPECT_FALSE(QFileInfo(enDocs(QStringLiteral("p"))).isExecutable());
    }
}

TEST_F(UpdaterTest, AFailureOnTheThirdOfFourFilesLeavesTheProgramFolderAsItWas) {
    for (bool alColocar : {false, true}) {
        SCOPED_TRACE(alColocar ? "putting in place" : "staging");
        QDir(docs).removeRecursively();
        QDir(prog).removeRecursively();
        QDir().mkpath(docs);
        EscribeArchivo(enProg(QStringLiteral("uno.dll")), "uno viejo");
        EscribeArchivo(enProg(QStringLiteral("Sub/tres.dll")), "tres viejo");
        EscribeArchivo(enProg(QStringLiteral("cuatro.dll")), "cuatro viejo");
        paqueteCon({{"uno.dll", "uno.dll", ""}, {"dos.dll", "dos.dll", "Nueva"}, {"tres.dll", "tres.dll", "Sub"},
                    {"cuatro.dll", "cuatro.dll", ""}},
                   {{"uno.dll", "1"}, {"dos.dll", "2"}, {"tres.dll", "3"}, {"cuatro.dll", "4"}});
        const auto antesDocs = Foto(docs), antesProg = Foto(prog);
        int n = 0;
        if (alColocar)
            opjournal::setStepHook([&n](const QString& paso) {
                if (paso.startsWith(QStringLiteral("place ")) && ++n == 3) throw std::runtime_error("disco lleno");
            });
        else
            files::setWriteHook([&n](const QString&) {
                if (++n == 3) throw std::runtime_error("disco lleno");
            });
        const Salida s = corre();
        files::setWriteHook({});
        opjournal::setStepHook({});
        EXPECT_EQ(s.error, QStringLiteral("disco lleno"));
        EXPECT_EQ(Foto(prog), antesProg) << "no new file, no new folder, no temporary or kept-aside file";
        EXPECT_EQ(Foto(docs), antesDocs);
    }
}

// The program folder and the documents folder as one picture.
std::map<QString, QByteArray> Ambas(const QString& docs, const QString& prog) {
    std::map<QString, QByteArray> m;
    for (const auto& [k, v] : Foto(docs)) m[QStringLiteral("docs/") + k] = v;
    for (const auto& [k, v] : Foto(prog)) m[QStringLiteral("prog/") + k] = v;
    return m;
}

TEST_F(UpdaterTest, AnInstallKilledAtAnyStepIsFinishedOrUndoneByTheNextStart) {
    const auto prepara = [&] {
        QDir(docs).removeRecursively();
        QDir(prog).removeRecursively();
        QDir().mkpath(docs);
        EscribeArchivo(enProg(QStringLiteral("NorvalPro")), "programa viejo");
        QFile::setPermissions(enProg(QStringLiteral("NorvalPro")),
                              QFile::permissions(enProg(QStringLiteral("NorvalPro"))) | QFileDevice::ExeOwner);
        EscribeArchivo(enProg(QStringLiteral("uno.dll")), "uno viejo");
        paqueteCon({{"NorvalPro", "NorvalPro", ""}, {"uno.dll", "uno.dll", ""}, {"dos.dll", "dos.dll", "Nueva"}},
                   {{"NorvalPro", "programa nuevo"}, {"uno.dll", "1"}, {"dos.dll", "2"}});
    };
    const auto instala = [&] { norvupd::Instalar(docs, prog, norvupd::ClavePublica()); };
    prepara();
    const auto antes = Ambas(docs, prog);
    const QStringList pasos = testsupport::Pasos(instala);
    const auto despues = Ambas(docs, prog);
    ASSERT_EQ(despues.at(QStringLiteral("prog/NorvalPro")), "programa nuevo");
    ASSERT_EQ(despues.count(QStringLiteral("docs/uno.dll")), 0u);
    const int swap = int(pasos.indexOf(QStringLiteral("swap")));
    ASSERT_GT(swap, 0);

    std::vector<msgbox::Shown> cajas;
    msgbox::setAnswerer([&](const msgbox::Shown& s) {
        cajas.push_back(s);
        return int(msgbox::vbOK);
    });
    for (int i = 0; i < pasos.size(); ++i) {
        SCOPED_TRACE(pasos.at(i).toStdString());
        prepara();
        ASSERT_TRUE(testsupport::MataEn(pasos.at(i), instala));
        // There is always a program to start, old or new.
        EXPECT_TRUE(QFileInfo(enProg(QStringLiteral("NorvalPro"))).isExecutable());
        cajas.clear();
        {
            norvupd::Form1 f(prog);  // the updater's next start
            f.Form_Load();
        }
        const bool hecha = i > swap + 1;
        EXPECT_EQ(Ambas(docs, prog), hecha ? despues : antes);
        if (i > 0) {
            ASSERT_EQ(cajas.size(), 1u);
            EXPECT_EQ(cajas[0].text,
                      hecha ? "Se ha completado la instalación de la nueva versión del programa, que había quedado a "
                              "medias."
                            : "Se ha deshecho la instalación de la nueva versión del programa, que había quedado a "
                              "medias: todo está como antes.");
        }
        EXPECT_TRUE(QFileInfo(enProg(QStringLiteral("NorvalPro"))).isExecutable());
    }
}

TEST_F(UpdaterTest, TheExecuteBitComesFromTheNewFileToo) {
    paqueteCon({{"NorvalPro", "NorvalPro", ""}, {"herramienta", "herramienta", ""}, {"datos.txt", "datos.txt", ""}},
               {{"NorvalPro", "nueva"}, {"herramienta", "h"}, {"datos.txt", "d"}});
    QFile::setPermissions(enDocs(QStringLiteral("herramienta")),
                          QFile::permissions(enDocs(QStringLiteral("herramienta"))) | QFileDevice::ExeOwner);
    ASSERT_FALSE(QFileInfo(enDocs(QStringLiteral("NorvalPro"))).isExecutable()) << "as a download leaves it";
    ASSERT_EQ(corre().error, QString());
    EXPECT_TRUE(QFileInfo(enProg(QStringLiteral("NorvalPro"))).isExecutable()) << "no old program to take it from";
    EXPECT_TRUE(QFileInfo(enProg(QStringLiteral("herramienta"))).isExecutable());
    EXPECT_FALSE(QFileInfo(enProg(QStringLiteral("datos.txt"))).isExecutable());
}

TEST_F(UpdaterTest, TheHiddenWindowWaitsSixSecondsThenInstallsAndStartsTheProgram) {
    std::vector<shell::Request> arranques;
    shell::setInterceptor([&](const shell::Request& r) {
        arranques.push_back(r);
        return shell::Answer{};
    });
    bool terminado = false;
    norvupd::Form1::Terminar = [&] { terminado = true; };
    EscribeArchivo(enProg(QStringLiteral("NorvalPro")), "programa");
    QFile::setPermissions(enProg(QStringLiteral("NorvalPro")), QFile::permissions(enProg(QStringLiteral("NorvalPro"))) |
                                                                   QFileDevice::ExeOwner);
    paqueteCon({{"a.dll", "a.dll", ""}}, {{"a.dll", "a"}});

    norvupd::Form1 f(prog);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvalta [Actualización]"));
    f.Form_Load();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.Timer1.isActive());
    EXPECT_EQ(f.Timer1.interval(), 6000);
    EXPECT_EQ(f.RutaMisDocumentos, docs);
    EXPECT_TRUE(arranques.empty());

    f.Timer1_Timer();  // the tick
    EXPECT_FALSE(f.Timer1.isActive());
    EXPECT_TRUE(terminado);
    ASSERT_EQ(arranques.size(), 1u);
    EXPECT_EQ(arranques[0].target, enProg(QStringLiteral("NorvalPro")));
    EXPECT_TRUE(arranques[0].args.isEmpty());
    EXPECT_EQ(lee(enProg(QStringLiteral("a.dll"))), "a");
    EXPECT_FALSE(QFile::exists(enDocs(QStringLiteral("versionPRO.txt"))));
    norvupd::Form1::Terminar = {};
}

TEST_F(UpdaterTest, AFailedUpdateSaysSoInTheUpdatersOwnBoxAndStartsNothing) {
    std::vector<msgbox::Shown> cajas;
    msgbox::setAnswerer([&](const msgbox::Shown& s) {
        cajas.push_back(s);
        return int(msgbox::vbOK);
    });
    std::vector<shell::Request> arranques;
    shell::setInterceptor([&](const shell::Request& r) {
        arranques.push_back(r);
        return shell::Answer{};
    });
    bool terminado = false;
    norvupd::Form1::Terminar = [&] { terminado = true; };
    const QString antes = msgbox::title();
    msgbox::setTitle(QStringLiteral("Norvupd"));
    paqueteCon({{"a.dll", "../a.dll", ""}}, {{"a.dll", "a"}});

    norvupd::Form1 f(prog);
    f.Form_Load();
    f.Timer1_Timer();
    msgbox::setTitle(antes);
    norvupd::Form1::Terminar = {};
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_TRUE(cajas[0].text.startsWith(QStringLiteral("Error: El registro 2 de versionPRO.txt")));
    EXPECT_EQ(cajas[0].style, int(msgbox::vbInformation));
    EXPECT_EQ(cajas[0].title, QStringLiteral("Norvupd"));
    EXPECT_TRUE(arranques.empty());
    EXPECT_TRUE(terminado);
    EXPECT_TRUE(QFile::exists(enDocs(QStringLiteral("versionPRO.txt"))));
}

// What NorvalPro journals, found by the updater's start: a year creation that
// a kill cut short is finished or undone there too, and the install is not
// refused for it.
class UpdaterRecoveryTest : public testsupport::NorvaltaTest {};

TEST_F(UpdaterRecoveryTest, TheStartFinishesOrUndoesAYearCreation) {
    yearend::RegistraRecuperaciones();  // as the updater's main does
    auto crea = [&] { yearend::CrearEjercicio(companyFolder(), kYear, 2025, key()); };
    struct Caso {
        const char* paso;
        bool hecho;
        const char* dicho;
    };
    const Caso casos[] = {
        {"ejercicio:copia", false,
         "La creación del ejercicio 2025 de Emp001 no llegó a terminar: se ha deshecho y puede crearlo de nuevo."},
        {"ejercicio:lista", true, "Se ha completado la creación del ejercicio 2025 de Emp001: se ha añadido a su lista "
                                  "de ejercicios."},
    };
    auto nombres = [&] {
        QStringList l = QDir(companyFolder()).entryList(QDir::Files | QDir::Hidden);
        l.sort();
        return l;
    };
    const QStringList antes = nombres();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.paso);
        ASSERT_TRUE(testsupport::MataEn(QString::fromLatin1(c.paso), crea));
        boxes.clear();
        {
            norvupd::Form1 f(programFolder());
            f.Form_Load();
        }
        EXPECT_EQ(boxTexts(), QStringList{QString::fromUtf8(c.dicho)});
        EXPECT_EQ(yearend::EjerciciosDe(companyFolder()).contains("2025"), c.hecho);
        QStringList esperados = antes;
        if (c.hecho) esperados << "Norval2025.mdb";
        esperados.sort();
        EXPECT_EQ(nombres(), esperados) << "nothing of the creation left behind";
        // Nothing waits for a recovery any longer: a new operation starts.
        EXPECT_NO_THROW(opjournal::Journal(programFolder(), QStringLiteral("prueba"), QStringLiteral("la prueba")));
    }
}

}  // namespace
