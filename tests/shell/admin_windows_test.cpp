/*
 * Works the users window, the settings dialog and the window registry by filling widgets and
 * clicking buttons, then checks the recorded message boxes, the Usuarios table, the stored
 * settings and the Module1 globals. Session values such as ClaveUsuario, RutaDatos and the font
 * names are set before forms::form creates a window, because loading reads them. Nested modal
 * windows are answered by a driver callback, which stands in for the user while the click that
 * opened them is still running. The last tests check lifetime: a window may be unloaded while one
 * of its own handlers is still on the stack.
 */
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Claves.h"
#include "shell/Form1.h"
#include "shell/Form102.h"
#include "shell/Form43.h"
#include "shell/Form54.h"
#include "shell/Module1.h"
#include "shell/Usuarios.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

class AdminWindowsTest : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        // The driver and ElegirEmpresa may hold lambdas that capture a test's locals by reference,
        // so both are replaced before another test can call them.
        window::setModalDriver({});
        forms::unloadAll();
        Form1::ElegirEmpresa = {};
        Form1::Terminar = [] { QCoreApplication::exit(0); };
        NorvaltaTest::TearDown();
    }
    // Reads the column from the database, not from the window. Qt treats a null and an empty
    // string as equal, so comparing with QString() covers a user without a password either way.
    QString stored(const QString& user) {
        return openBavis().scalar(QStringLiteral("SELECT \"Contraseña\" FROM Usuarios WHERE Usuario = ?"), {user}).toString();
    }
    // Fills the three boxes without submitting them; the caller then clicks Command3 to set a
    // password or Command1 to carry out the chosen action.
    void type(Form43& f, const QString& user, const QString& p1, const QString& p2) {
        f.Text1->setText(user);
        f.Text2->setText(p1);
        f.Text3->setText(p2);
    }
};

TEST_F(AdminWindowsTest, PasswordChecksOfTheUsersWindow) {
    using usuarios::Fallo;
    // The cases fix the limits: five characters are too short and six are enough, an empty repeat
    // has its own result, and "abcdeF" against "abcdef" shows that case counts.
    struct Case {
        const char *user, *p1, *p2;
        Fallo fallo;
    } cases[] = {
        {"", "secreto", "secreto", Fallo::SinNombre},   {"Ana", "abcde", "abcde", Fallo::ClaveCorta},
        {"Ana", "abcdef", "", Fallo::SinRepetir},       {"Ana", "abcdef", "abcdeF", Fallo::NoCoinciden},
        {"Ana", "abcdef", "abcdef", Fallo::Bien},
    };
    for (const Case& c : cases) EXPECT_EQ(usuarios::CompruebaCampos(c.user, c.p1, c.p2), c.fallo) << c.p1 << "/" << c.p2;

    Form43& f = forms::form<Form43>();
    type(f, "Administrador", "abcde", "abcde");
    f.Command3->click();
    EXPECT_EQ(boxTexts().last(), QStringLiteral("Tiene que introducir la contraseña, con un mínimo de 6 caracteres"));
    EXPECT_EQ(stored("Administrador"), QString());
    type(f, "Administrador", "abcdef", "abcdeg");
    f.Command3->click();
    EXPECT_EQ(boxTexts().last(), QStringLiteral("Las contraseñas introducidas no coinciden"));
    EXPECT_TRUE(f.Text2->text().isEmpty() && f.Text3->text().isEmpty());
    // The administrator without a password may set his own; adding users
    // becomes possible at once.
    EXPECT_FALSE(f.Command5->isEnabled());
    // The mismatch emptied both password boxes, so both must be typed again.
    type(f, "Administrador", "abcdef", "abcdef");
    f.Command3->click();
    EXPECT_EQ(boxTexts().last(), QStringLiteral("Se ha puesto la contraseña."));
    // The table holds a hash that Coincide can check, while ClaveUsuario keeps the typed text for
    // the session.
    EXPECT_TRUE(claves::Coincide(stored("Administrador"), "abcdef"));
    EXPECT_TRUE(claves::EsHash(stored("Administrador")));
    EXPECT_EQ(Module1::ClaveUsuario, QStringLiteral("abcdef"));
    EXPECT_TRUE(f.Command5->isEnabled());
}

TEST_F(AdminWindowsTest, AdministratorAddsAndDeletesUsers) {
    // Without a WHERE clause this sets the password of whatever users exist; ClaveUsuario below
    // holds the same password in clear.
    openBavis().execute(QStringLiteral("UPDATE Usuarios SET \"Contraseña\" = ?"), {claves::FormaGuardada("admin1")});
    Module1::ClaveUsuario = QStringLiteral("admin1");
    Form43& f = forms::form<Form43>();
    EXPECT_TRUE(f.Text1->isReadOnly());
    EXPECT_FALSE(f.Command1->isEnabled());

    f.Command5->click();  // Yes, then the notice
    EXPECT_FALSE(f.Text1->isReadOnly());
    // Accion selects what Command1 carries out: 1 adds the typed user, 2 deletes it.
    EXPECT_EQ(f.Accion, 1);
    type(f, "Marta", "marta1", "marta1");
    f.Command1->click();
    EXPECT_EQ(boxTexts().last(), QStringLiteral("Se ha creado el Usuario."));
    EXPECT_TRUE(f.Text1->isReadOnly());
    // A read-only QLineEdit still accepts setText, so the name can be changed here although the
    // box is locked to typing.
    f.Text1->setText("MARTA");  // the same action again, the name in other letters
    f.Command1->click();
    EXPECT_EQ(boxTexts().last(), QStringLiteral("Ya existe un Usuario con ese nombre."));
    // The refused duplicate left the existing row and its password as they were.
    EXPECT_TRUE(claves::Coincide(stored("Marta"), "marta1"));

    f.Command6->click();
    EXPECT_EQ(f.Accion, 2);
    f.Text1->setText("administrador");
    f.Command1->click();
    EXPECT_EQ(boxTexts().last(), QStringLiteral("No se puede eliminar el usuario 'Administrador'."));
    f.Text1->setText("marta");
    answers = {msgbox::vbYes};
    f.Command1->click();
    // The question is followed by the notice of the result, so it is the last box but one.
    EXPECT_EQ(boxes[boxes.size() - 2].text, QStringLiteral("Está seguro de que desea eliminar el Usuario marta?"));
    EXPECT_EQ(boxes[boxes.size() - 2].style & msgbox::vbDefaultButton2, msgbox::vbDefaultButton2);
    EXPECT_EQ(boxTexts().last(), QStringLiteral("Se eliminó el Usuario."));
    db::Connection b = openBavis();
    EXPECT_EQ(usuarios::Lista(b), QStringList({"Administrador"}));
}

TEST_F(AdminWindowsTest, AnotherUserOnlySetsHisOwnPassword) {
    db::Connection b = openBavis();
    usuarios::AnadirUsuario(b, "Luis", "luis99");
    // The session name differs in case from the stored "Luis", and the window shows the session's
    // spelling.
    Module1::UsuarioActual = QStringLiteral("luis");
    Form43& f = forms::form<Form43>();
    EXPECT_EQ(f.Text1->text(), QStringLiteral("luis"));
    EXPECT_TRUE(f.Text1->isReadOnly());
    for (QPushButton* x : {f.Command4, f.Command5, f.Command6, f.Command8}) EXPECT_FALSE(x->isEnabled());
    EXPECT_TRUE(f.Command3->isEnabled());
}

TEST_F(AdminWindowsTest, ConfigurationShowsTheDefaultsAndAppliesChoicesAtOnce) {
    Module1::RutaDatos = paths::programFolder();
    // The main window must exist first, since the font size chosen below is checked on its central
    // widget.
    Form1& main = forms::form<Form1>();
    Form54& f = forms::form<Form54>();
    EXPECT_TRUE(Module1::CargadoForm54);
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(f.Combo2->currentText(), QStringLiteral("9"));
    EXPECT_EQ(f.Combo4->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(f.Combo5->currentText(), QStringLiteral("9"));
    EXPECT_EQ(f.Combo3->currentText(), QString());
    EXPECT_TRUE(f.Option3->isChecked());
    EXPECT_TRUE(f.Option1->isChecked());
    EXPECT_TRUE(f.Label13->text().isEmpty());
    EXPECT_TRUE(boxes.empty()) << boxTexts().join('|').toStdString();

    f.Combo2->setCurrentText("12");
    // Setting the text from code does not emit Qt's activated signal, which belongs to a user's
    // choice, so the handler is called directly.
    f.Combo2_Click();
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Valores", "TLetra"), QStringLiteral("12"));
    EXPECT_EQ(Module1::TFuenteVentanas, 12);
    EXPECT_EQ(main.centralWidget()->font().pointSize(), 12);
    f.Command7->click();
    EXPECT_EQ(Module1::NFuenteImpresion, QStringLiteral("Arial Narrow"));
    f.Option4->click();
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Valores", "CArea"), QStringLiteral("Plan"));
    f.Combo3->setCurrentIndex(f.Combo3->count() - 1);
    f.Combo3_Click();
    EXPECT_EQ(settings::GetSetting("NorvaltaPro", "Valores", "Impresora"), QStringLiteral("Predeterminada del sistema"));

    f.close();
    EXPECT_FALSE(Module1::CargadoForm54);
}

// A stored font that is not installed cannot be selected: the load stops
// there with "Error: " + the description, and what it filled stays.
TEST_F(AdminWindowsTest, ConfigurationStopsAtAFontThatIsNotInstalled) {
    const QString falta = QStringLiteral("Fuente Que No Existe");
    // With the window font missing, loading stops before Combo1 gets a choice; with the print font
    // missing, Combo1 and Combo2 already show Arial and 9, and it stops at Combo4.
    struct Caso {
        QString ventanas, impresion;
        bool ventanasElegida;  // the window font and size were chosen before the stop
    } casos[] = {{falta, QStringLiteral("Arial"), false}, {QStringLiteral("Arial"), falta, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventanas.toStdString());
        boxes.clear();
        Module1::NFuenteVentanas = c.ventanas;
        Module1::NFuenteImpresion = c.impresion;
        Form54& f = forms::form<Form54>();
        EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("Error: La fuente %1 no está instalada.").arg(falta)});
        EXPECT_GT(f.Combo4->count(), 0);  // the lists are filled before the choices
        EXPECT_EQ(f.Combo1->currentText(), c.ventanasElegida ? QStringLiteral("Arial") : QString());
        EXPECT_EQ(f.Combo2->currentText(), c.ventanasElegida ? QStringLiteral("9") : QString());
        EXPECT_EQ(f.Combo4->currentIndex(), -1);
        EXPECT_EQ(f.Combo5->currentIndex(), -1);
        EXPECT_EQ(f.Combo3->count(), 0);  // the printer list comes after
        // The next case needs a fresh load, because the fonts are read while loading.
        forms::unload<Form54>();
    }
    // These globals outlive the window, so a missing font must not stay behind for later tests.
    Module1::NFuenteVentanas = Module1::NFuenteImpresion = QStringLiteral("Arial");
}

TEST_F(AdminWindowsTest, ConfigurationHandsOverToTheChooserAfterTheDataLocation) {
    // "Modificar", moved to another computer's folder: the label follows, and
    // "&Aceptar" hands over to the chooser, which this dialog leaves to.
    const QString server = QDir(dataRoot()).absolutePath();
    // Runs inside f.Command1->click(), so the new folder is already accepted when that click
    // returns.
    window::setModalDriver([&](QWidget* w) {
        auto* d = qobject_cast<Form102*>(w);
        ASSERT_NE(d, nullptr);
        d->Option2->setChecked(true);
        d->Text1->setText(server);
        d->Command2->click();
    });
    Module1::RutaDatos = paths::programFolder();
    Form54& f = forms::form<Form54>();
    f.Command1->click();
    EXPECT_TRUE(f.Option2->isChecked());
    EXPECT_EQ(f.Label13->text(), QDir::toNativeSeparators(server));
    EXPECT_EQ(f.CambioDatos, -1);

    int chooser = 0;
    // The dialog is unloaded while the chooser runs; a QPointer turns null on deletion, whereas
    // the reference f would dangle.
    QPointer<Form54> dialog = &f;
    Form1::ElegirEmpresa = [&] {
        ++chooser;
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_TRUE(dialog->Timer1.isActive());
        // Calling the timer's handler directly avoids the wait and unloads the dialog while the
        // Command3 handler is still running.
        dialog->Timer1_Timer();  // half a second later, while the chooser shows
        EXPECT_FALSE(forms::isLoaded<Form54>());
        return 1;
    };
    f.Command3->click();
    EXPECT_EQ(chooser, 1);
    EXPECT_FALSE(Module1::CargadoForm54);
}

// A window unloaded by a window it showed modal stays alive until the
// handler that showed it has returned.
class Probe : public QDialog {
public:
    std::function<void()> enModal;
    bool vivo = false;
    void Abrir() {
        QDialog otro;
        window::setModalDriver([this](QWidget*) {
            if (enModal) enModal();
            // Forces pending deleteLater calls to run now. If unloading had queued this window for
            // plain deletion, it would be destroyed here and the write to vivo would touch freed
            // memory.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        window::ShowModal(&otro);
        vivo = true;  // touches this window after the modal one
    }
};

TEST_F(AdminWindowsTest, AWindowUnloadedInsideAModalLoopGoesAfterIt) {
    Probe& p = forms::form<Probe>();
    QPointer<Probe> watch = &p;
    p.enModal = [&] { forms::unload<Probe>(); };
    p.Abrir();
    // An ASSERT, because p is a dangling reference if the window has already gone.
    ASSERT_FALSE(watch.isNull());
    EXPECT_TRUE(p.vivo);
    EXPECT_FALSE(forms::isLoaded<Probe>());
    // Abrir has returned, so the postponed deletion can now take place.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

}  // namespace
