#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "shell/Actualizacion.h"
#include "shell/Form71.h"
#include "shell/Form72.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "support/Paquete.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTcpServer>
#include <QTemporaryDir>

using namespace actualizacion;
using testsupport::Entrada;
using testsupport::EscribeArchivo;
using testsupport::Foto;
using testsupport::Paquete;

namespace {

const QString kApp = QStringLiteral("NorvaltaPro");

TEST(UpdateAnswer, TheAnswerIsCutFromTheBodyAndMustBeginWithOne) {
    struct Caso {
        const char* pagina;
        const char* texto;
        bool valida;
    };
    const Caso casos[] = {
        {"<HTML><BODY>\r\n 1 2.0\r\nNotas\r\n</BODY></HTML>", "1 2.0\r\nNotas", true},
        {"<BODY>\r\n 0 2.0\r\n</BODY>", "0 2.0", false},
        {"<BODY>\r\n Aviso\r\n</BODY>", "Aviso", false},
        {"<body>\r\n 1 2.0\r\n</body>", "", false},  // the tags as written
        {"1 2.0", "", false},
        {"<BODY></BODY>", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pagina);
        const QString t = TextoRespuesta(QString::fromUtf8(c.pagina));
        EXPECT_EQ(t, QString::fromUtf8(c.texto));
        EXPECT_EQ(RespuestaValida(t), c.valida);
    }
    const Oferta o = LeeOferta(QStringLiteral("1 2.0.1\r\nPrimera línea\r\nSegunda"));
    EXPECT_EQ(o.version, QStringLiteral("2.0.1"));
    EXPECT_EQ(o.notas, QStringLiteral("Primera línea\nSegunda"));
    EXPECT_THROW(LeeOferta(QStringLiteral("1\r\nNotas")), Error);
    EXPECT_THROW(LeeOferta(QStringLiteral("1 dos")), Error);
}

TEST(UpdateAnswer, ANewerVersionIsAHigherDottedNumber) {
    EXPECT_GT(CompararVersiones(QStringLiteral("1.10"), QStringLiteral("1.9")), 0);
    EXPECT_EQ(CompararVersiones(QStringLiteral("1.0"), QStringLiteral("1")), 0);
    EXPECT_LT(CompararVersiones(QStringLiteral("2"), QStringLiteral("10")), 0);
    EXPECT_GT(CompararVersiones(QStringLiteral("1.0.1"), QStringLiteral("1.0")), 0);
    for (const char* mala : {"", "1..2", "1.a", "-1", "1.0 beta"})
        EXPECT_THROW(CompararVersiones(QString::fromUtf8(mala), QStringLiteral("1")), Error) << mala;
}

TEST(UpdateAnswer, OnlyTheConfiguredHttpsFolderIsAsked) {
    for (const char* mala : {"", "http://upd.example/", "ftp://upd.example/", "https://yo:clave@upd.example/",
                             "https:///sin-host", "upd.example"})
        EXPECT_THROW(UrlServicio(QString::fromUtf8(mala)), Error) << mala;
    const QUrl s = UrlServicio(QStringLiteral("https://upd.example/norvalta"));
    EXPECT_EQ(s.toString(), QStringLiteral("https://upd.example/norvalta/"));
    EXPECT_EQ(UrlDe(s, QStringLiteral("versionPRO.txt")).toString(),
              QStringLiteral("https://upd.example/norvalta/versionPRO.txt"));
    for (const char* malo : {"../x", "a/b", "..", "", "https:x", "//otro.example/x"})
        EXPECT_THROW(UrlDe(s, QString::fromUtf8(malo)), Error) << malo;
    EXPECT_TRUE(RedireccionPermitida(s, QUrl(QStringLiteral("https://UPD.example/otra/ruta"))));
    EXPECT_FALSE(RedireccionPermitida(s, QUrl(QStringLiteral("https://otro.example/norvalta/"))));
    EXPECT_FALSE(RedireccionPermitida(s, QUrl(QStringLiteral("http://upd.example/norvalta/"))));
    EXPECT_FALSE(RedireccionPermitida(s, QUrl(QStringLiteral("https://upd.example:8443/norvalta/"))));
}

// The real transfer, on a loopback port nobody listens on any more: the
// failure comes back as the transfer's code and text.
TEST(UpdateAnswer, TheHttpsTransferReportsARefusedConnection) {
    QTcpServer libre;
    ASSERT_TRUE(libre.listen(QHostAddress::LocalHost));
    const quint16 puerto = libre.serverPort();
    libre.close();
    try {
        Consultar(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(puerto)));
        ADD_FAILURE() << "no error";
    } catch (const ErrorRed& e) {
        EXPECT_NE(e.codigo, 0);
        EXPECT_FALSE(e.texto.isEmpty());
    }
}

// The service is a folder of this test behind the transfer's seam.
class UpdateDialogTest : public testsupport::NorvaltaTest {
public:
    void SetUp() override {
        NorvaltaTest::SetUp();
        ASSERT_TRUE(servidor.isValid());
        settings::SaveSetting(kApp, QStringLiteral("Datos"), QStringLiteral("ServicioVersiones"),
                              QStringLiteral("https://upd.example/norvalta/"));
        settings::SaveSetting(kApp, QStringLiteral("Datos"), QStringLiteral("ClaveVersiones"), paquete.clave());
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
        setTransporte([this](const QUrl& url, QIODevice& destino, qint64) {
            pedidos << url.toString();
            const QString prefijo = QStringLiteral("https://upd.example/norvalta/");
            QString nombre = url.toString().startsWith(prefijo) ? url.toString().mid(prefijo.size()) : QStringLiteral("?");
            if (nombre.isEmpty()) nombre = QStringLiteral("index.html");
            QFile f(QDir(servidor.path()).filePath(nombre));
            if (!f.open(QIODevice::ReadOnly)) throw ErrorRed(404, QStringLiteral("Not Found"));
            destino.write(f.readAll());
        });
        shell::setInterceptor([this](const shell::Request& r) {
            arranques.push_back(r);
            return shell::Answer{};
        });
        Form71::Terminar = [this] { terminado = true; };
        Form71::CarpetaProgramas = programFolder();
        EscribeArchivo(QDir(programFolder()).filePath(QStringLiteral("NorvupdPRO")), "updater");
        QFile::setPermissions(QDir(programFolder()).filePath(QStringLiteral("NorvupdPRO")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        window::setModalDriver([this](QWidget* w) {
            auto* f = qobject_cast<Form72*>(w);
            ASSERT_NE(f, nullptr);
            ofertas << f->NuevaVers + u'|' + f->Text1->toPlainText();
            if (!instalar) {
                f->Option2->setChecked(true);
                f->Check1->setChecked(declinar);
            }
            f->close();
        });
    }
    void TearDown() override {
        setTransporte({});
        shell::setInterceptor({});
        window::setModalDriver({});
        Form71::Terminar = {};
        Form71::CarpetaProgramas.clear();
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }

    QString docs() const { return Module1::CarpetaEspecial(5); }
    void sirve(const QString& nombre, const QByteArray& bytes) {
        EscribeArchivo(QDir(servidor.path()).filePath(nombre), bytes);
    }
    void ofrece(const char* version) {
        sirve(QStringLiteral("index.html"),
              QByteArray("<HTML><BODY>\r\n 1 ") + version + "\r\nNovedades\r\n</BODY></HTML>");
    }
    // A version of two files; a.dll goes into the program folder.
    void publica(const std::vector<Entrada>& entradas = {{"a.dll", "a.dll", ""}, {"leeme.txt", "leeme.txt", "MisDoc"}}) {
        Paquete::EscribeLista(servidor.path(), entradas);
        sirve(QStringLiteral("a.dll"), "nueva");
        sirve(QStringLiteral("leeme.txt"), "lea");
        paquete.Firma(servidor.path(), {QStringLiteral("a.dll"), QStringLiteral("leeme.txt")});
    }
    QString noActualizar() const { return settings::GetSetting(kApp, QStringLiteral("Opciones"), QStringLiteral("NoActualizar")); }

    QTemporaryDir servidor;
    Paquete paquete;
    QStringList pedidos;
    QStringList ofertas;
    std::vector<shell::Request> arranques;
    bool terminado = false;
    bool instalar = true;
    bool declinar = false;
};

TEST_F(UpdateDialogTest, TheCheckBoxKeepsThePeriodicCheckSetting) {
    {
        Form71 f;
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvalta [Actualización]"));
        EXPECT_TRUE(f.Check1->isChecked()) << "no setting: ticked";
        f.Check1->click();
        EXPECT_EQ(settings::GetSetting(kApp, QStringLiteral("Opciones"), QStringLiteral("Actualizar")), u"NO");
    }
    Form71 g;
    EXPECT_FALSE(g.Check1->isChecked());
    g.Check1->click();
    EXPECT_EQ(settings::GetSetting(kApp, QStringLiteral("Opciones"), QStringLiteral("Actualizar")), u"SI");
}

TEST_F(UpdateDialogTest, WithNoServiceConfiguredTheButtonSaysSo) {
    settings::SaveSetting(kApp, QStringLiteral("Datos"), QStringLiteral("ServicioVersiones"), QString());
    Form71 f;
    f.Command1->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("No hay ningún servicio de actualizaciones configurado")));
    EXPECT_TRUE(pedidos.isEmpty());
}

TEST_F(UpdateDialogTest, AFailedOrUnusableAnswerDownloadsNothing) {
    struct Caso {
        const char* nombre;
        const char* pagina;  // nullptr: the service answers 404
        const char* mensaje;
    };
    const Caso casos[] = {
        {"refused", nullptr, "Error: 404:Not Found"},
        {"starts with 0", "<BODY>\r\n 0 2.0\r\n</BODY>", "Error versión"},
        {"a letter", "<BODY>\r\n Mantenimiento\r\n</BODY>", "Error versión"},
        {"no version", "<BODY>\r\n 1 dos\r\n</BODY>", "Error: La versión no es válida: dos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        boxes.clear();
        QFile::remove(QDir(servidor.path()).filePath(QStringLiteral("index.html")));
        if (c.pagina) sirve(QStringLiteral("index.html"), c.pagina);
        Form71 f;
        f.Command1->click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.mensaje));
        EXPECT_TRUE(ofertas.isEmpty());
        EXPECT_FALSE(f.Timer1.isActive());
    }
    EXPECT_EQ(pedidos, QStringList(4, QStringLiteral("https://upd.example/norvalta/")));
}

TEST_F(UpdateDialogTest, NoNewerVersionSaysSoOnTheStagePanel) {
    ofrece("1.0");
    Form71 f;
    f.Command1->click();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(f.Etapa(), 4);
    EXPECT_FALSE(f.Label4->isHidden());
    EXPECT_TRUE(ofertas.isEmpty());
}

TEST_F(UpdateDialogTest, DecliningForGoodKeepsTheVersionAndDownloadsNothing) {
    ofrece("2.0");
    publica();
    instalar = false;
    declinar = true;
    Form71 f;
    f.Command1->click();
    EXPECT_EQ(ofertas, QStringList{QStringLiteral("2.0|Novedades")});
    EXPECT_EQ(noActualizar(), u"2.0");
    EXPECT_FALSE(QFile::exists(QDir(docs()).filePath(QStringLiteral("versionPRO.txt"))));
    EXPECT_FALSE(f.Timer1.isActive());
}

TEST_F(UpdateDialogTest, InstallingDownloadsCheckedFilesThenStartsTheUpdaterAndEnds) {
    ofrece("2.0");
    publica();
    Form71 f;
    f.Command1->click();
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].text.toStdString());
    EXPECT_EQ(noActualizar(), QString());
    const std::map<QString, QByteArray> esperado = {
        {"a.dll", "nueva"},
        {"leeme.txt", "lea"},
        {"versionPRO.txt", Foto(servidor.path()).at("versionPRO.txt")},
        {"versionPRO.sha256", Foto(servidor.path()).at("versionPRO.sha256")},
        {"versionPRO.sig", Foto(servidor.path()).at("versionPRO.sig")},
    };
    EXPECT_EQ(Foto(docs()), esperado);
    EXPECT_EQ(f.Etapa(), 3);
    EXPECT_TRUE(f.Timer1.isActive());
    EXPECT_EQ(f.Timer1.interval(), 2000);
    EXPECT_TRUE(arranques.empty());

    f.Timer1_Timer();
    EXPECT_FALSE(f.Timer1.isActive());
    ASSERT_EQ(arranques.size(), 1u);
    EXPECT_EQ(arranques[0].target, QDir(programFolder()).filePath(QStringLiteral("NorvupdPRO")));
    EXPECT_TRUE(arranques[0].args.isEmpty());
    EXPECT_TRUE(terminado);
}

TEST_F(UpdateDialogTest, AnUncheckedDownloadLeavesNothingInTheDocuments) {
    struct Caso {
        const char* nombre;
        std::function<void(UpdateDialogTest&)> estropea;
        const char* mensaje;
        bool pideArchivos;
    };
    const std::vector<Caso> casos = {
        {"a changed file", [](UpdateDialogTest& t) { t.sirve(QStringLiteral("a.dll"), "otra"); },
         "no es el que publicó", true},
        {"another key", [](UpdateDialogTest& t) { Paquete().Firma(t.servidor.path(), {QStringLiteral("a.dll")}); },
         "firma", false},
        {"a path in the list",
         [](UpdateDialogTest& t) {
             Paquete::EscribeLista(t.servidor.path(), {{"a.dll", "../a.dll", ""}});
             t.paquete.Firma(t.servidor.path(), {QStringLiteral("a.dll")});
         },
         "ruta no permitida: ../a.dll", false},
        {"a missing file", [](UpdateDialogTest& t) { QFile::remove(QDir(t.servidor.path()).filePath("leeme.txt")); },
         "Error: 404:Not Found", true},
        {"no key configured",
         [](UpdateDialogTest&) {
             settings::SaveSetting(kApp, QStringLiteral("Datos"), QStringLiteral("ClaveVersiones"), QString());
         },
         "No está configurada la clave pública", false},
    };
    ofrece("2.0");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        settings::SaveSetting(kApp, QStringLiteral("Datos"), QStringLiteral("ClaveVersiones"), paquete.clave());
        publica();
        c.estropea(*this);
        boxes.clear();
        pedidos.clear();
        Form71 f;
        f.Command1->click();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.contains(QString::fromUtf8(c.mensaje))) << boxes[0].text.toStdString();
        EXPECT_TRUE(Foto(docs()).empty());
        EXPECT_FALSE(f.Timer1.isActive());
        EXPECT_EQ(pedidos.contains(QStringLiteral("https://upd.example/norvalta/a.dll")), c.pideArchivos);
    }
}

TEST_F(UpdateDialogTest, AnUpdaterThatDoesNotStartIsReportedAndTheProgramGoesOn) {
    QFile::remove(QDir(programFolder()).filePath(QStringLiteral("NorvupdPRO")));
    Form71 f;
    f.Timer1.start();
    f.Timer1_Timer();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error: No se encuentra el programa")));
    EXPECT_FALSE(terminado);
    EXPECT_FALSE(f.Timer1.isActive());
}

TEST_F(UpdateDialogTest, TheNotesWindowAnswersHoweverItCloses) {
    struct Caso {
        const char* nombre;
        std::function<void(Form72&)> elige;
        bool cargar;
        const char* noActualizar;
    };
    const std::vector<Caso> casos = {
        {"close box on Instalar", [](Form72&) {}, true, ""},
        {"Instalar after ticking the box",
         [](Form72& f) {
             f.Option2->setChecked(true);
             f.Check1->setChecked(true);
             f.Option1->setChecked(true);
         },
         true, ""},
        {"not now", [](Form72& f) { f.Option2->setChecked(true); }, false, ""},
        {"never", [](Form72& f) {
             f.Option2->setChecked(true);
             f.Check1->setChecked(true);
         },
         false, "3.1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        settings::SaveSetting(kApp, QStringLiteral("Opciones"), QStringLiteral("NoActualizar"), QStringLiteral("x"));
        Form72& f = forms::show<Form72>();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvalta [Información sobre la versión]"));
        EXPECT_TRUE(f.Option1->isChecked());
        EXPECT_FALSE(f.Check1->isEnabled());
        f.NuevaVers = QStringLiteral("3.1");
        Form71::Cargar = !c.cargar;
        c.elige(f);
        f.close();
        EXPECT_EQ(Form71::Cargar, c.cargar);
        EXPECT_EQ(noActualizar(), QString::fromUtf8(c.noActualizar));
        EXPECT_FALSE(forms::isLoaded<Form72>());
    }
}

TEST_F(UpdateDialogTest, ThePeriodicCheckOffersOnlyANewUndeclinedVersionAndSaysNothingOnFailure) {
    publica();
    instalar = false;
    struct Caso {
        const char* nombre;
        const char* version;  // nullptr: the service answers 404
        const char* actualizar;
        const char* declinada;
        bool ofrece;
        bool pregunta;
    };
    const Caso casos[] = {
        {"new", "2.0", "SI", "", true, true},
        {"declined", "2.0", "SI", "2.0", false, true},
        {"another declined", "2.1", "SI", "2.0", true, true},
        {"not newer", "1.0", "SI", "", false, true},
        {"switched off", "2.0", "NO", "", false, false},
        {"service fails", nullptr, "SI", "", false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(QDir(servidor.path()).filePath(QStringLiteral("index.html")));
        if (c.version) ofrece(c.version);
        settings::SaveSetting(kApp, QStringLiteral("Opciones"), QStringLiteral("Actualizar"), QString::fromUtf8(c.actualizar));
        settings::SaveSetting(kApp, QStringLiteral("Opciones"), QStringLiteral("NoActualizar"), QString::fromUtf8(c.declinada));
        ofertas.clear();
        pedidos.clear();
        ComprobacionPeriodica();
        EXPECT_EQ(ofertas.size(), c.ofrece ? 1 : 0);
        EXPECT_EQ(!pedidos.isEmpty(), c.pregunta);
        EXPECT_TRUE(boxes.empty());
        EXPECT_FALSE(forms::isLoaded<Form71>());
    }
    settings::SaveSetting(kApp, QStringLiteral("Opciones"), QStringLiteral("Actualizar"), QStringLiteral("SI"));
    settings::SaveSetting(kApp, QStringLiteral("Datos"), QStringLiteral("ServicioVersiones"), QString());
    pedidos.clear();
    ComprobacionPeriodica();
    EXPECT_TRUE(pedidos.isEmpty()) << "no service, no question";
}

TEST_F(UpdateDialogTest, InstallingFromThePeriodicCheckShowsTheDialogDownloading) {
    ofrece("2.0");
    publica();
    ComprobacionPeriodica();
    ASSERT_TRUE(forms::isLoaded<Form71>());
    Form71& f = forms::form<Form71>();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Etapa(), 3);
    EXPECT_TRUE(f.Timer1.isActive());
    EXPECT_TRUE(QFile::exists(QDir(docs()).filePath(QStringLiteral("versionPRO.txt"))));
}

}  // namespace
