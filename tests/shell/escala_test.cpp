// Windows of the shell as they follow their window's size: the bookmark
// rows grow with it, and the users' list fills its grid from the first time
// it is shown.

#include "platform/elastic.h"
#include "platform/grid.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Form43.h"
#include "shell/Form65.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class Escala : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
};

// Grown half as large again, every part of the bookmark window grows by
// that much, the banner as the rows: none keeps its designed height while
// another takes the room.
TEST_F(Escala, LasPaginasWebCrecenConLaVentana) {
    Form65& f = forms::form<Form65>();
    f.show();
    QApplication::processEvents();
    struct Medida {
        int banda, fila, paso, cabecera, boton;
        double letra;
    };
    auto mide = [&] {
        return Medida{f.C1Elastic2->height(), f.Text1[0]->height(), f.Text1[7]->y() - f.Text1[0]->y(),
                      f.Text1[0]->y() - f.Label1->y(), f.Command1->height(), f.Text1[0]->font().pointSizeF()};
    };
    const Medida antes = mide();
    f.resize(f.size() * 3 / 2);
    QApplication::processEvents();
    const Medida despues = mide();
    EXPECT_NEAR(despues.banda, antes.banda * 1.5, 2);
    EXPECT_NEAR(despues.fila, antes.fila * 1.5, 2);
    EXPECT_NEAR(despues.paso, antes.paso * 1.5, 2);
    EXPECT_NEAR(despues.cabecera, antes.cabecera * 1.5, 2);  // the headings stay over their rows
    EXPECT_NEAR(despues.boton, antes.boton * 1.5, 2);
    EXPECT_NEAR(despues.letra, antes.letra * 1.5, 0.3);
    EXPECT_NEAR(f.C1Elastic2->font().pointSizeF(), 14 * 1.5, 0.3);  // the banner's own size, grown
    EXPECT_LT(f.Text1[7]->geometry().bottom(), f.Command1->y());
}

// The first "&Ver Usuarios" after the window opens gives the column the
// grid's whole width less 5 twips, as the next ones do.
TEST_F(Escala, LaColumnaDeUsuariosLlenaLaRejillaLaPrimeraVez) {
    Module1::UsuarioActual = QStringLiteral("Administrador");
    for (const int puntos : {9, 12}) {
        SCOPED_TRACE(puntos);
        Module1::TFuenteVentanas = puntos;
        settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QString::number(puntos));
        Form43& f = forms::form<Form43>();
        f.show();
        QApplication::processEvents();
        f.Command8_Click();
        ASSERT_TRUE(f.Frame1->isVisible());
        const int lleno = window::ToTwips(f.VSF1->viewport()->width()) - 5;
        EXPECT_EQ(f.VSF1->ColWidth(0), lleno);
        f.Command9->click();
        f.Command8_Click();
        EXPECT_EQ(f.VSF1->ColWidth(0), lleno);
        forms::unload<Form43>();
    }
    settings::SaveSetting("NorvaltaPro", "Valores", "TLetra", QStringLiteral("9"));
    Module1::TFuenteVentanas = 9;
}

}  // namespace
