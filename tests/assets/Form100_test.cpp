// The locations window left open across a company switch: its rename and
// delete touch none of the open company's locations by the numbers of the
// ones it showed; once activated it shows the open company's, the name
// typed kept.

#include "assets/Form100.h"

#include "companies/Seleccion.h"
#include "platform/grid.h"
#include "platform/inputs.h"
#include "shell/Form1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/CambiosAbiertos.h"
#include "support/Dicho.h"
#include "support/Fixture.h"
#include "support/SegundaEmpresa.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

namespace {

// Two companies whose locations share the numbers 1 and 2 but not the names, so a command that
// used a number remembered from the other company would hit a real row and show up in the names.
class Form100Cambio : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        testsupport::PrincipalParaCambios(kYear);
        openBavar().exec("INSERT INTO Centros (NCentro, Localizacion) VALUES (1, 'Almacén'), (2, 'Oficina')");
        // The copy is made after the locations are inserted, because the updates below need rows 1
        // and 2 to exist in it.
        dos_ = QDir(testsupport::CopiarEmpresa(dataRoot(), companyFolder())).filePath("Bavar.mdb");
        db::Connection(dos_, key()).exec("UPDATE Centros SET Localizacion = 'Nave' WHERE NCentro = 1;"
                                         "UPDATE Centros SET Localizacion = 'Tienda' WHERE NCentro = 2");
    }
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
    // Reads the file through a connection of its own, so the result does not depend on what the
    // window shows.
    QStringList centros(const QString& ruta) {
        db::Connection c(ruta, key());
        db::Statement s = c.prepare("SELECT NCentro, Localizacion FROM Centros ORDER BY NCentro");
        QStringList out;
        while (s.step()) out << QString::number(s.integer(0)) + u' ' + s.text(1);
        return out;
    }
    static QStringList filas(Form100& f) {
        QStringList out;
        // Row 0 is skipped as the heading; the locations start at row 1.
        for (int r = 1; r < f.VSF1->Rows(); ++r) out << f.VSF1->TextMatrix(r, 0);
        return out;
    }
    QString dos_;
};

// Each command is pressed on a window still filled from the first company. The press must only
// refill the list, clear the chosen row, keep the typed name and say so.
TEST_F(Form100Cambio, RenameAndDeleteAfterASwitchTouchNothingAndSaySo) {
    struct Caso {
        const char* orden;
        void (*pulsar)(Form100&);
    };
    const Caso casos[] = {
        {"Modificar", [](Form100& f) { f.Command2->click(); }},
        {"Eliminar Centro", [](Form100& f) { f.mnuEliminar->trigger(); }},
        {"Añadir", [](Form100& f) { f.Command1->click(); }},
    };
    const QStringList antes = centros(dos_);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.orden);
        Form100& f = forms::form<Form100>();  // not shown: nothing activates it
        f.Pulsar(1, false);  // "Almacén", number 1 of Emp001
        f.Text1->setText("Almacén Norte");
        testsupport::AbrirOtraEmpresa();
        boxes.clear();
        // A yes is ready in case the command asks for confirmation. Unchanged rows therefore mean
        // that it stopped before acting, not that it was declined.
        answers = {msgbox::vbYes};
        caso.pulsar(f);
        EXPECT_EQ(centros(dos_), antes);
        EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {"Nombre del Centro"}, {"Centros donde se localizan los activos"})});
        EXPECT_EQ(filas(f), (QStringList{"Nave", "Tienda"}));
        EXPECT_EQ(f.Seleccion, 0);
        EXPECT_EQ(f.Text1->text(), "Almacén Norte");
        // The window is unloaded and the first company reopened, so the next case again starts
        // with a window filled before the switch.
        forms::unloadAll();
        companies::AbrirEmpresa("Emp001", "Uno", kYear, {"2024"}, false);
    }
    EXPECT_EQ(centros(bavarPath()), (QStringList{"1 Almacén", "2 Oficina"}));
}

TEST_F(Form100Cambio, ActivatedAfterASwitchItShowsTheOpenCompanysLocations) {
    Form100& f = forms::form<Form100>();
    f.Pulsar(2, false);
    testsupport::AbrirOtraEmpresa();
    // The window is never shown, so the activation is sent by hand. That alone refills the list,
    // with no command pressed, and as no name was typed the message speaks only of the list.
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activa);
    EXPECT_EQ(filas(f), (QStringList{"Nave", "Tienda"}));
    EXPECT_EQ(boxTexts(), QStringList{testsupport::Dicho({}, {}, {"Centros donde se localizan los activos"})});
    // A row chosen now is the open company's.
    f.Pulsar(2, false);
    // Row 2 now stands for number 2 of the second company. The rename must reach Tienda there and
    // leave Oficina, the same number in the first company, as it was.
    f.Text1->setText("Tienda Sur");
    answers = {msgbox::vbYes};
    f.Command2->click();
    EXPECT_EQ(centros(dos_), (QStringList{"1 Nave", "2 Tienda Sur"}));
    EXPECT_EQ(centros(bavarPath()), (QStringList{"1 Almacén", "2 Oficina"}));
}

// After a switch the first press says what is open before the command's own
// checks: with no name typed or no row chosen, the words are the switch's
// alone, and the next press checks.
TEST_F(Form100Cambio, AfterASwitchTheFirstPressSaysWhatIsOpenBeforeItsChecks) {
    // fila 0 means that no row is chosen, and a null despues means that the second press shows no
    // box.
    struct Caso {
        const char* orden;
        const char* nombre;
        int fila;
        void (*pulsar)(Form100&);
        const char* despues;
    };
    const Caso casos[] = {
        {"Modificar sin nombre", "", 1, [](Form100& f) { f.Command2->click(); },
         "Debe introducir el nuevo nombre del Centro."},
        {"Modificar sin fila", "Almacén Norte", 0, [](Form100& f) { f.Command2->click(); },
         "Debe seleccionar el nombre del Centro que se va a modificar."},
        {"Añadir sin nombre", "", 0, [](Form100& f) { f.Command1->click(); }, nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.orden);
        Form100& f = forms::form<Form100>();  // not shown: nothing activates it
        f.Pulsar(caso.fila, false);
        f.Text1->setText(caso.nombre);
        testsupport::AbrirOtraEmpresa();
        boxes.clear();
        caso.pulsar(f);
        EXPECT_EQ(boxTexts().size(), 1);
        EXPECT_TRUE(boxTexts().value(0).contains("Esta ventana se ha puesto al día")) << boxTexts().join('|').toStdString();
        boxes.clear();
        // The refill has cleared the chosen row, so in the first case both name and row are
        // missing by now. The message about the name shows that the name is checked before the
        // row. Adding with no name does nothing and says nothing.
        caso.pulsar(f);
        EXPECT_EQ(boxTexts(), caso.despues ? QStringList{caso.despues} : QStringList{});
        EXPECT_EQ(centros(dos_), (QStringList{"1 Nave", "2 Tienda"}));
        forms::unloadAll();
        companies::AbrirEmpresa("Emp001", "Uno", kYear, {"2024"}, false);
    }
}

}  // namespace
