#include "companies/Form17.h"
#include "companies/Form70.h"
#include "companies/Seleccion.h"
#include "platform/inputs.h"
#include "platform/lockfile.h"
#include "platform/opjournal.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Arranque.h"
#include "shell/Claves.h"
#include "shell/Form1.h"
#include "shell/Form102.h"
#include "shell/Form29.h"
#include "shell/Form44.h"
#include "shell/Form54.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Arranque.h"
#include "support/Fixture.h"
#include "support/OtraCuenta.h"
#include "support/Paquete.h"
#include "support/Usuario.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs start-up as a user meets it: each modal window the program shows is
// answered by the step given for its class, and noted.
class StartupTest : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        testsupport::PreparaArranque(ended);
        // The chooser; unless a test says otherwise the user picks the one
        // company there is.
        elegir = [this] {
            companies::AbrirEmpresa(kCompany, kCompanyName, kYear, {QString::number(kYear)});
            return 1;
        };
        Form1::ElegirEmpresa = [this] {
            shown << QStringLiteral("Form70");
            return elegir();
        };
        window::setModalDriver([this](QWidget* w) {
            const QString name = QString::fromLatin1(w->metaObject()->className());
            // The welcome window comes a second after the main window, by the
            // clock: on a busy machine inside a test's own steps.
            if (name == QLatin1String("Form36")) {
                ++bienvenidas;
                return;
            }
            shown << name;
            auto it = steps.find(name);
            ASSERT_NE(it, steps.end()) << name.toStdString();
            it->second(w);
        });
        QFile::remove(arranque::RutaNLoc());
    }
    void TearDown() override {
        testsupport::DejaArranque();
        NorvaltaTest::TearDown();
    }
    // The splash load and, four seconds later, its start-up step.
    void start() {
        Module1::RutaDatos.clear();
        Module1::CarpetaEmpresa.clear();
        Module1::EjercicioActual = 0;
        Module1::UsuarioActual.clear();
        Form29& s = forms::form<Form29>();
        ASSERT_TRUE(s.Form_Load());
        EXPECT_TRUE(s.Timer1.isActive());
        s.Timer1_Timer();
    }
    void login(const QString& user, const QString& password) {
        steps["Form44"] = [=, this](QWidget* w) {
            auto* d = static_cast<Form44*>(w);
            logins << d->Text1->text();
            if (d->Text1->text().isEmpty()) d->Text1->setText(user);
            d->Text2->setText(password);
            d->Command1->click();
        };
    }
    void setUsers(const std::vector<std::pair<QString, QString>>& rows) {
        db::Connection c = openBavis();
        c.execute(QStringLiteral("DELETE FROM Usuarios"));
        for (const auto& [u, p] : rows)
            c.execute(QStringLiteral("INSERT INTO Usuarios (Usuario, \"Contraseña\") VALUES (?, ?)"), {u, p});
    }
    QString stored(const QString& user) {
        return openBavis().scalar(QStringLiteral("SELECT \"Contraseña\" FROM Usuarios WHERE Usuario = ?"), {user}).toString();
    }
    void writeNLoc(const QByteArray& bytes) {
        QFile f(arranque::RutaNLoc());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readNLoc() {
        QFile f(arranque::RutaNLoc());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static void pulsa(QWidget* to, int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        QApplication::sendEvent(to, &e);
    }
    std::map<QString, std::function<void(QWidget*)>> steps;
    std::function<int()> elegir;
    QStringList shown, logins;
    int bienvenidas = 0;
    int ended = 0;
};

TEST_F(StartupTest, FreshProgramFolderAsksWhereTheDataLieThenMakesTheFirstCompany) {
    // Nothing but the program: no installation database, no NLoc.dat, no company.
    ASSERT_TRUE(QFile::remove(bavisPath()));
    steps["Form102"] = [this](QWidget* w) {
        // The program folder is the data root before the user answers.
        EXPECT_EQ(readNLoc(), programFolder().toUtf8());
        EXPECT_EQ(Module1::RutaDatos, programFolder());
        auto* d = static_cast<Form102*>(w);
        EXPECT_TRUE(d->Option1->isChecked());
        // A fixed dialog: no minimise or maximise box, and Enter accepts it.
        EXPECT_FALSE(d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        pulsa(d->Text1, Qt::Key_Return);
        EXPECT_FALSE(forms::isLoaded<Form102>());
    };
    steps["Form17"] = [this](QWidget* w) {
        auto* d = static_cast<Form17*>(w);
        // It opens on "Código", and Enter walks the fields in their order.
        EXPECT_EQ(d->focusWidget(), d->Text1);
        const QWidget* orden[] = {d->Text1, d->Text2, d->Text3, d->Text4, d->Text8,
                                  d->Text5, d->Text6, d->Text7, d->DTP1,  d->Command1};
        for (size_t i = 0; i + 1 < std::size(orden); ++i) {
            pulsa(d->focusWidget(), Qt::Key_Return);
            EXPECT_EQ(d->focusWidget(), orden[i + 1]) << i;
        }
        d->Text1->SetText(QStringLiteral("7"));
        d->Text2->SetText(QStringLiteral("Ferretería Soler"));
        d->DTP1->SetValue(QDate(2025, 1, 1));
        // Enter on the focused "Aceptar" presses it.
        pulsa(d->Command1, Qt::Key_Return);
    };
    // What the chooser does when the data root has no company.
    elegir = [] {
        window::ShowModal(&forms::form<Form17>());
        return Module1::CarpetaEmpresa.isEmpty() ? 0 : 1;
    };
    start();

    EXPECT_EQ(shown, QStringList({"Form102", "Form70", "Form17"}));
    EXPECT_TRUE(logins.isEmpty());
    EXPECT_EQ(Module1::UsuarioActual, QStringLiteral("Administrador"));
    EXPECT_EQ(stored("Administrador"), QString());  // the installation database as delivered
    EXPECT_EQ(readNLoc(), programFolder().toUtf8());
    EXPECT_EQ(Module1::CarpetaEmpresa, QStringLiteral("Emp007"));
    EXPECT_TRUE(QFile::exists(QDir(programFolder()).filePath(QStringLiteral("Emp007/Norval2025.mdb"))));
    Form1& f = forms::form<Form1>();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(forms::form<Form29>().isVisible());
    EXPECT_EQ(f.Combo1->text(), QStringLiteral("2025"));
    // The main window, frame included, fills the work area.
    ASSERT_TRUE(f.screen());
    EXPECT_EQ(f.frameGeometry(), f.screen()->availableGeometry());
    EXPECT_EQ(Module1::InicioEjercicio, QDate(2025, 1, 1));
    EXPECT_EQ(Module1::FinEjercicio, QDate(2025, 12, 31));
    EXPECT_TRUE(f.Timer3.isActive() || bienvenidas == 1);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();

    // One second later the splash goes and the welcome window shows.
    f.Timer3_Timer();
    EXPECT_FALSE(forms::isLoaded<Form29>());
    EXPECT_GE(bienvenidas, 1);
}

// The chooser's two ways to the configuration dialog, at the first start:
// the program's own chooser and dialogs, each in its real modal loop, the
// user's step run from inside that loop.
TEST_F(StartupTest, TheChooserHandsOverToTheConfigurationAndBackToTheMainWindow) {
    for (const bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "Configuración del programa" : "&Configurar");
        forms::unloadAll();
        arranque::SueltaCopia();
        QDir(QDir(programFolder()).filePath(QStringLiteral("Emp007"))).removeRecursively();
        QFile::remove(bavisPath());
        QFile::remove(arranque::RutaNLoc());
        shown.clear();
        boxes.clear();
        ended = 0;  // the main window of the round before ended the program as it unloaded
        companies::EnlazarElegirYConfigurar();
        window::setModalDriver([this](QWidget* w) {
            const QString name = QString::fromLatin1(w->metaObject()->className());
            shown << name;
            auto it = steps.find(name);
            ASSERT_NE(it, steps.end()) << name.toStdString();
            auto* d = qobject_cast<QDialog*>(w);
            ASSERT_NE(d, nullptr) << name.toStdString();
            QPointer<QWidget> p = w;
            QTimer::singleShot(0, w, [p, step = it->second] {
                if (p) step(p);
            });
            d->hide();
            d->exec();
        });
        steps["Form102"] = [](QWidget* w) { static_cast<Form102*>(w)->Command2->click(); };
        int elecciones = 0;
        steps["Form70"] = [&, menu](QWidget* w) {
            auto* f = static_cast<Form70*>(w);
            if (++elecciones == 1) {
                ASSERT_TRUE(f->Command6->isEnabled());
                if (!menu) return f->Command6->click();
                f->mnuConfigurar->trigger();
                // Modeless: the dialog stays on screen, and the user accepts it.
                EXPECT_FALSE(forms::isLoaded<Form70>());
                ASSERT_TRUE(forms::isLoaded<Form54>());
                EXPECT_TRUE(forms::form<Form54>().isVisible());
                QTimer::singleShot(0, [] {
                    ASSERT_TRUE(forms::isLoaded<Form54>());
                    forms::form<Form54>().Command3->click();
                });
                return;
            }
            f->Command5->click();  // "&Nueva": the data root has no company yet
        };
        steps["Form54"] = [](QWidget* w) { static_cast<Form54*>(w)->Command3->click(); };
        // The welcome window comes a second after the main window: on a busy
        // machine that second can pass before the checks below.
        steps["Form36"] = [](QWidget* w) { static_cast<QDialog*>(w)->reject(); };
        steps["Form17"] = [](QWidget* w) {
            auto* d = static_cast<Form17*>(w);
            d->Text1->SetText(QStringLiteral("7"));
            d->Text2->SetText(QStringLiteral("Ferretería Soler"));
            d->DTP1->SetValue(QDate(2025, 1, 1));
            d->Command1->click();
        };
        start();
        const bool bienvenida = !shown.isEmpty() && shown.last() == QStringLiteral("Form36");
        if (bienvenida) shown.removeLast();

        EXPECT_EQ(elecciones, 2);
        EXPECT_EQ(shown, menu ? QStringList({"Form102", "Form70", "Form70", "Form17"})
                              : QStringList({"Form102", "Form70", "Form54", "Form70", "Form17"}));
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(Module1::CarpetaEmpresa, QStringLiteral("Emp007"));
        EXPECT_EQ(Module1::EjercicioActual, 2025);
        Form1& f = forms::form<Form1>();
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.Timer3.isActive() || bienvenida);
        EXPECT_TRUE(f.windowTitle().contains(QStringLiteral("Ferretería Soler")));
        EXPECT_FALSE(Module1::CargadoForm54);
        EXPECT_FALSE(Module1::CargadoForm70);
        EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
    }
}

TEST_F(StartupTest, WithOneCompanyItGoesStraightToTheMainWindow) {
    writeNLoc("  " + dataRoot().toUtf8() + " \r\n");
    {
        QFile left(QDir(programFolder()).filePath("NEMP.DAT"));  // a company list left over goes, whatever its case
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    }
    start();

    EXPECT_EQ(shown, QStringList({"Form70"}));
    EXPECT_EQ(Module1::RutaDatos, dataRoot());
    EXPECT_FALSE(QFile::exists(QDir(programFolder()).filePath("NEMP.DAT")));
    Form1& f = forms::form<Form1>();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.windowTitle().contains(kCompanyName));
    EXPECT_EQ(Module1::EjercicioActual, kYear);
    EXPECT_EQ(Module1::InicioEjercicio, QDate(kYear, 1, 1));
    EXPECT_EQ(Module1::PuntoDecimal, inputs::PuntoDecimal());
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Valores", "DateF76", "x"), QString());
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();
}

TEST_F(StartupTest, LeavingTheChooserEndsTheProgram) {
    writeNLoc(dataRoot().toUtf8());
    elegir = [] { return 0; };
    start();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(forms::form<Form1>().Timer3.isActive());
}

TEST_F(StartupTest, AdministratorWithPasswordLogsInWithHisNameFilledIn) {
    writeNLoc(dataRoot().toUtf8());
    setUsers({{"Administrador", claves::FormaGuardada("clave99")}});
    int attempt = 0;
    steps["Form44"] = [&](QWidget* w) {
        auto* d = static_cast<Form44*>(w);
        logins << d->Text1->text() + "/" + d->Text2->text();
        // The name is ready to correct: the caret after its last letter.
        d->activateWindow();
        QApplication::processEvents();
        EXPECT_TRUE(d->Text1->hasFocus());
        EXPECT_EQ(d->Text1->cursorPosition(), 13);
        if (attempt == 0) {
            testsupport::Tecla(d->Text1, Qt::Key_Backspace);
            EXPECT_EQ(d->Text1->text(), QStringLiteral("Administrado"));
        }
        d->Text2->setText(++attempt == 1 ? "mala" : "clave99");
        d->Command1->click();
    };
    start();
    // A fresh dialog each attempt, the name filled in again.
    EXPECT_EQ(logins, QStringList({"Administrador/", "Administrador/"}));
    EXPECT_EQ(boxTexts(), QStringList({"La clave no es correcta."}));
    EXPECT_EQ(Module1::UsuarioActual, QStringLiteral("Administrador"));
    EXPECT_EQ(Module1::ClaveUsuario, QStringLiteral("clave99"));
    EXPECT_TRUE(forms::form<Form1>().isVisible());
}

TEST_F(StartupTest, OtherUsersLogInWithEmptyFieldsAndAnyCaseOfTheirName) {
    writeNLoc(dataRoot().toUtf8());
    setUsers({{"Administrador", claves::FormaGuardada("clave99")}, {"Marta", "antigua"}, {"Luis", ""}});
    struct Attempt {
        QString user, password;
    };
    const std::vector<Attempt> attempts = {
        {"", ""},                  // nothing typed
        {"Luis", "x"},             // a user without password takes only an empty one
        {"marta", "ANTIGUA"},      // passwords keep their case
        {"marta", "antigua"},      // a plain password of an older database
    };
    size_t n = 0;
    steps["Form44"] = [&](QWidget* w) {
        auto* d = static_cast<Form44*>(w);
        EXPECT_TRUE(d->Text1->text().isEmpty());
        d->Text1->setText(attempts[n].user);
        d->Text2->setText(attempts[n].password);
        ++n;
        d->Command1->click();
    };
    start();
    EXPECT_EQ(n, attempts.size());
    EXPECT_EQ(boxTexts(), QStringList({"Debe introducir nombre de Usuario y contraseña.", "La clave no es correcta.",
                                       "La clave no es correcta."}));
    EXPECT_EQ(Module1::UsuarioActual, QStringLiteral("marta"));
    // Stored hashed from now on, and still the same password.
    const QString now = stored("Marta");
    EXPECT_TRUE(claves::EsHash(now)) << now.toStdString();
    EXPECT_TRUE(claves::Coincide(now, "antigua"));
    EXPECT_FALSE(claves::Coincide(now, "antiguA"));
}

TEST_F(StartupTest, CancellingTheLoginEndsTheProgram) {
    writeNLoc(dataRoot().toUtf8());
    setUsers({{"Administrador", claves::FormaGuardada("clave99")}});
    steps["Form44"] = [](QWidget* w) { static_cast<Form44*>(w)->Command3->click(); };
    start();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(forms::isLoaded<Form1>());
}

// Esc closes the login without answering: the attempt is made with what the
// last "&Aceptar" gave (nothing the first time) and the login asks again.
TEST_F(StartupTest, EscAtTheLoginAsksAgainWithTheLastAnswer) {
    writeNLoc(dataRoot().toUtf8());
    setUsers({{"Administrador", claves::FormaGuardada("clave99")}, {"Marta", claves::FormaGuardada("buena")}});
    struct Attempt {
        QString user, password;
        bool esc;
    };
    const std::vector<Attempt> attempts = {
        {"", "", true},               // nothing answered yet
        {"Marta", "mala", false},     // a wrong password
        {"Marta", "buena", true},     // the right one typed, but Esc: the wrong one is tried again
        {"Marta", "buena", false},
    };
    size_t n = 0;
    steps["Form44"] = [&](QWidget* w) {
        auto* d = static_cast<Form44*>(w);
        ASSERT_LT(n, attempts.size());
        const Attempt& a = attempts[n++];
        d->Text1->setText(a.user);
        d->Text2->setText(a.password);
        if (!a.esc) return d->Command1->click();
        d->Text2->setFocus();
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d->focusWidget() ? d->focusWidget() : d, &e);
        EXPECT_FALSE(d->isVisible());
    };
    start();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(n, attempts.size());
    EXPECT_EQ(boxTexts(), QStringList({"Debe introducir nombre de Usuario y contraseña.", "La clave no es correcta.",
                                       "La clave no es correcta."}));
    EXPECT_EQ(Module1::UsuarioActual, QStringLiteral("Marta"));
    EXPECT_TRUE(forms::isLoaded<Form1>() && forms::form<Form1>().isVisible());
}

TEST_F(StartupTest, PasswordRules) {
    const QString hash = claves::FormaGuardada("secreto");
    EXPECT_NE(hash, claves::FormaGuardada("secreto"));  // a salt of its own each time
    EXPECT_EQ(claves::FormaGuardada(""), QString());
    struct Case {
        QString stored, typed;
        bool match;
    } cases[] = {
        {"", "", true},          {"", "x", false},          {hash, "secreto", true}, {hash, "Secreto", false},
        {hash, "", false},       {"plano1", "plano1", true}, {"plano1", "plano", false},
    };
    for (const Case& c : cases) EXPECT_EQ(claves::Coincide(c.stored, c.typed), c.match) << c.stored.toStdString() << "/" << c.typed.toStdString();
}

TEST_F(StartupTest, DataLocationAsAClientNeedsAnExistingFolder) {
    Module1::RutaDatos = dataRoot();
    arranque::EscribirNLoc(dataRoot());
    Form102& d = forms::form<Form102>();
    d.show();
    d.Option2->setChecked(true);
    for (const QString& typed : {QString("   "), QDir(dataRoot()).filePath("no-existe")}) {
        d.Text1->setText(typed);
        d.Command2->click();
        EXPECT_TRUE(forms::isLoaded<Form102>());
    }
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(readNLoc(), dataRoot().toUtf8());

    const QString server = QFileInfo(dataRoot()).dir().filePath("servidor");
    ASSERT_TRUE(QDir().mkpath(server));
    d.Text1->setText("  " + server + "  ");
    d.Command2->click();
    EXPECT_FALSE(forms::isLoaded<Form102>());
    EXPECT_EQ(readNLoc(), server.toUtf8());
    EXPECT_EQ(Module1::RutaDatos, server);
    EXPECT_EQ(arranque::LeerNLoc(), server);
}

// A kill between creating a lock file and writing its holder leaves it
// empty; one later leaves it naming a process gone. Neither stops the next
// start, nor the operations after it.
TEST_F(StartupTest, LockFilesLeftByAKillStopNeitherTheStartNorAnOperation) {
    const pid_t muerto = ::fork();
    if (muerto == 0) ::_exit(0);
    ::waitpid(muerto, nullptr, 0);
    const QDir prog(programFolder());
    for (const QByteArray& dejado : {QByteArray(), QByteArray::number(qint64(muerto)) + "\n"}) {
        SCOPED_TRACE(dejado.toStdString());
        arranque::SueltaCopia();
        for (const char* n : {"NorvalPro.lock", ".norvalta-op.lock"}) {
            QFile f(prog.filePath(QString::fromLatin1(n)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(dejado);
        }
        arranque::RecuperaOperaciones();
        Form29& s = forms::form<Form29>();
        EXPECT_TRUE(s.Form_Load());
        s.Timer1.stop();
        forms::unload<Form29>();
        EXPECT_TRUE(boxes.empty()) << boxTexts().join(u'|').toStdString();

        const QString a = prog.filePath(QStringLiteral("a.txt"));
        QFile::remove(a);
        {
            QFile f(prog.filePath(QStringLiteral("origen")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("nuevo");
        }
        opjournal::FileSwap op(programFolder(), QStringLiteral("la prueba"));
        op.stage(prog.filePath(QStringLiteral("origen")), a);
        EXPECT_NO_THROW(op.commit());
        EXPECT_TRUE(QFile::exists(a));
    }
}

// A kill inside the list writer leaves its hidden temporary beside the list;
// the next start removes those of that exact shape, and nothing else.
TEST_F(StartupTest, TheStartRemovesWhatAKilledListWriterLeft) {
    arranque::EscribirNLoc(dataRoot());
    const QDir emp(companyFolder()), prog(programFolder());
    auto deja = [](const QString& ruta, bool viejo) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("medio");
        f.flush();  // before the time is set, or the write sets it again
        if (viejo) f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    };
    const QStringList van{emp.filePath(".Selan.dat.1k3zq9x0a2b4c.tmp"), prog.filePath(".Nemp.dat.5f.tmp")};
    const QStringList quedan{
        emp.filePath(".Selan.dat.2m7.tmp"),  // younger than a minute: maybe another copy writing it
        emp.filePath(".Selan.dat.tmp"),      emp.filePath("Selan.dat.2m7.tmp"), emp.filePath(".Selan.dat.2M7.tmp"),
        emp.filePath(".Notas.txt.2m7.tmp"),  emp.filePath(".Selan.dat.2m7.nuevo"),
    };
    for (const QString& r : van) deja(r, true);
    for (const QString& r : quedan) deja(r, r != quedan.front());
    arranque::RecuperaOperaciones();
    for (const QString& r : van) EXPECT_FALSE(QFile::exists(r)) << r.toStdString();
    for (const QString& r : quedan) EXPECT_TRUE(QFile::exists(r)) << r.toStdString();
    EXPECT_TRUE(boxes.empty());
}

TEST_F(StartupTest, OneCopyPerProgramFolderAcrossProcesses) {
    // Another copy, a process of its own, runs from the same program folder.
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NORVALTA_HOME"), programFolder());
    other.setProcessEnvironment(env);
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.setWorkingDirectory(programFolder());
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=LockHolder.DISABLED_HoldsTheProgramFolderUntilKilled")});
    ASSERT_TRUE(other.waitForStarted());
    QByteArray said;
    while (!said.contains("lock held") && other.waitForReadyRead(30000)) said += other.readAll();
    ASSERT_TRUE(said.contains("lock held")) << said.toStdString();

    Form29& s = forms::form<Form29>();
    EXPECT_FALSE(s.Form_Load());
    EXPECT_EQ(boxTexts(), QStringList({"Ya está cargado el programa."}));
    EXPECT_FALSE(s.Timer1.isActive());

    // The other copy dies without letting go: its lock goes with it.
    other.kill();
    ASSERT_TRUE(other.waitForFinished());
    EXPECT_TRUE(s.Form_Load());
    EXPECT_TRUE(s.Timer1.isActive());
    s.Timer1.stop();
    EXPECT_EQ(boxes.size(), 1u);
}

// A journalled operation in the program folder carpeta (origen put in place
// as a.txt): "hecha", or what it says when refused.
QString operacionEn(const QString& carpeta, const QString& origen) {
    try {
        opjournal::FileSwap cambio(carpeta, QStringLiteral("la prueba"));
        cambio.stage(origen, QDir(carpeta).filePath(QStringLiteral("a.txt")));
        cambio.commit();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("hecha");
}

// The program folder's locks seen from another account (nobody): a lock file
// it may only read is taken as any file a kill left; a live holder is another
// copy or operation; where no lock file can be opened or made the user is
// told so, with the folder and the system's reason, and the start goes on.
TEST_F(StartupTest, TheLocksOfASharedProgramFolderAsAnotherAccountMeetsThem) {
    if (::geteuid() != 0) GTEST_SKIP() << "another account is played by root dropping to nobody";
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    testsupport::Modo(base.path(), 0755);
    const QString origen = QDir(base.path()).filePath(QStringLiteral("origen"));
    {
        QFile f(origen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("nuevo");
    }
    const pid_t muerto = ::fork();
    if (muerto == 0) ::_exit(0);
    ::waitpid(muerto, nullptr, 0);
    const QString permiso = QString::fromLocal8Bit(std::strerror(EACCES));
    const QString otraCopia = QStringLiteral("Ya está cargado el programa.");
    const QString otraOperacion = QStringLiteral(
        "Hay otra operación en curso con los archivos del programa; inténtelo de nuevo dentro de unos momentos.");
    const QString sinComprobar = QStringLiteral(
        "No se puede comprobar si ya está cargado el programa: no se puede abrir ni crear el archivo de bloqueo en la "
        "carpeta %1 (%2).");
    const QString sinOperacion =
        QStringLiteral("No se puede hacer la prueba: no se puede abrir ni crear el archivo de bloqueo en la carpeta %1 (%2).");
    struct Caso {
        const char* que;
        unsigned carpeta;
        int archivos;  // the mode of the lock files root left; -1 none
        bool vivo;     // root's copy and operation hold them
        bool sigue;    // the start goes on
        enum { Nada, OtraCopia, SinComprobar } inicio;
        enum { Hecha, OtraOperacion, SinOperacion } operacion;
    } casos[] = {
        {"left by a killed copy of another account", 01777, 0644, false, true, Caso::Nada, Caso::Hecha},
        {"a folder without write access", 0555, -1, false, true, Caso::SinComprobar, Caso::SinOperacion},
        {"a live holder of another account", 01777, 0644, true, false, Caso::OtraCopia, Caso::OtraOperacion},
        {"no lock file possible", 01777, 0600, false, true, Caso::SinComprobar, Caso::SinOperacion},
    };
    forms::form<Form29>();
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const QString carpeta = QDir(base.path()).filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkdir(carpeta));
        const QString programa = QDir(carpeta).filePath(QStringLiteral("NorvalPro.lock"));
        const QString operaciones = QDir(carpeta).filePath(QStringLiteral(".norvalta-op.lock"));
        if (c.archivos >= 0)
            for (const QString& r : {programa, operaciones}) {
                QFile f(r);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(QByteArray::number(qint64(muerto)) + "\n");
                f.close();
                testsupport::Modo(r, unsigned(c.archivos));
            }
        testsupport::Modo(carpeta, c.carpeta);
        lockfile::HolderLock copia(programa), operacion(operaciones);
        if (c.vivo) {
            ASSERT_TRUE(copia.tryLock(0) && operacion.tryLock(0));
        }

        testsupport::OtraCuenta otra([&] {
            paths::setProgramFolder(carpeta);
            boxes.clear();
            Form29& s = forms::form<Form29>();
            const bool sigue = s.Form_Load();
            s.Timer1.stop();
            return QStringList({sigue ? "sigue" : "acaba", boxTexts().join(u'|'), operacionEn(carpeta, origen)})
                .join(u'\n')
                .toUtf8();
        });
        const QStringList dijo = QString::fromUtf8(otra.dijo()).split(u'\n');
        ASSERT_EQ(dijo.size(), 3) << otra.dijo().toStdString();
        EXPECT_EQ(dijo[0].toStdString(), c.sigue ? "sigue" : "acaba");
        const QString enCarpeta = QDir::toNativeSeparators(carpeta);
        const QString inicio[] = {QString(), otraCopia, sinComprobar.arg(enCarpeta, permiso)};
        const QString op[] = {QStringLiteral("hecha"), otraOperacion, sinOperacion.arg(enCarpeta, permiso)};
        EXPECT_EQ(dijo[1].toStdString(), inicio[c.inicio].toStdString());
        EXPECT_EQ(dijo[2].toStdString(), op[c.operacion].toStdString());
        otra.suelta();
        copia.unlock();
        operacion.unlock();
        testsupport::Modo(carpeta, 0755);
    }
}

// A lock file is never followed: where another account put a link in its
// place (to a file of root's, or to nothing yet) the start and the operations
// say they cannot have it, and the link's target is neither written nor made.
TEST_F(StartupTest, ALockFileThatIsALinkIsNeverFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "the other account is played by root dropping to nobody";
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    testsupport::Modo(base.path(), 0755);
    const QString fuera = QDir(base.path()).filePath(QStringLiteral("fuera"));
    const QString origen = QDir(base.path()).filePath(QStringLiteral("origen"));
    const QString sinComprobar = QStringLiteral(
        "No se puede comprobar si ya está cargado el programa: no se puede abrir ni crear el archivo de bloqueo en la "
        "carpeta %1 (es un enlace simbólico).");
    const QString sinOperacion = QStringLiteral(
        "No se puede hacer la prueba: no se puede abrir ni crear el archivo de bloqueo en la carpeta %1 (es un enlace "
        "simbólico).");
    struct Caso {
        const char* enlace;  // the lock file made a link
        bool colgando;       // to a file not there
    } casos[] = {
        {"NorvalPro.lock", false},
        {"NorvalPro.lock", true},
        {".norvalta-op.lock", false},
        {".norvalta-op.lock", true},
    };
    forms::form<Form29>();
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.enlace) + (c.colgando ? " dangling" : " to root's file"));
        const QString carpeta = QDir(base.path()).filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkdir(carpeta));
        testsupport::Modo(carpeta, 01777);
        const QString destino = QDir(fuera).filePath(QString::number(n));
        ASSERT_TRUE(QDir().mkpath(fuera));
        if (!c.colgando) testsupport::EscribeArchivo(destino, "de root\n");
        const QString enlace = QDir(carpeta).filePath(QString::fromLatin1(c.enlace));
        testsupport::OtraCuenta otra([&] {
            return ::symlink(QFile::encodeName(destino).constData(), QFile::encodeName(enlace).constData()) == 0
                       ? QByteArray("hecho")
                       : QByteArray(std::strerror(errno));
        });
        ASSERT_EQ(otra.dijo(), "hecho");
        otra.suelta();
        testsupport::EscribeArchivo(origen, "nuevo");

        paths::setProgramFolder(carpeta);
        arranque::SueltaCopia();
        boxes.clear();
        Form29& s = forms::form<Form29>();
        EXPECT_TRUE(s.Form_Load()) << "a check that cannot be made is not another copy";
        s.Timer1.stop();
        const QString enCarpeta = QDir::toNativeSeparators(carpeta);
        const bool programa = QLatin1String(c.enlace) == QLatin1String("NorvalPro.lock");
        EXPECT_EQ(boxTexts().join(u'|').toStdString(), programa ? sinComprobar.arg(enCarpeta).toStdString() : "");
        EXPECT_EQ(operacionEn(carpeta, origen).toStdString(),
                  programa ? "hecha" : sinOperacion.arg(enCarpeta).toStdString());
        arranque::SueltaCopia();

        if (c.colgando) {
            EXPECT_FALSE(QFileInfo::exists(destino)) << "the link's target is never made";
        } else {
            QFile f(destino);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "de root\n");
        }
        EXPECT_TRUE(QFileInfo(enlace).isSymLink()) << "the other account's link is left as it was";
        testsupport::Modo(carpeta, 0755);
    }
}

// The other copy of the test above: started by it as a process of its own.
TEST(LockHolder, DISABLED_HoldsTheProgramFolderUntilKilled) {
    ASSERT_TRUE(arranque::PrimeraCopia());
    std::fputs("lock held\n", stdout);
    std::fflush(stdout);
    char buf[64];
    while (std::fread(buf, 1, sizeof buf, stdin) > 0) {
    }
}

}  // namespace
