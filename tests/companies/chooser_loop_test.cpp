// The chooser as the program shows it: in a modal loop of its own, which
// each way out must end.

#include "companies/Form70.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "ventana_fixture.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

class ChooserLoopTest : public VentanaTest {};

TEST_F(ChooserLoopTest, SelectingOrLeavingEndsTheModalLoop) {
    struct Way {
        const char* what;
        QPushButton* Form70::*button;
        bool opens;
    } ways[] = {{"Seleccionar", &Form70::Command1, true}, {"Salir", &Form70::Command4, false}};
    for (const Way& w : ways) {
        Module1::CarpetaEmpresa.clear();
        Form70::FinPrograma = false;
        QPointer<Form70> d = &forms::form<Form70>();
        bool stuck = false;
        QTimer::singleShot(0, d, [d, &w] { (d->*w.button)->click(); });
        // Right after the click: a window still on screen would keep the loop going.
        QTimer::singleShot(0, [d, &stuck] {
            if (d && d->isVisible()) {
                stuck = true;
                d->hide();
            }
        });
        d->exec();
        EXPECT_FALSE(stuck) << w.what;
        EXPECT_FALSE(forms::isLoaded<Form70>()) << w.what;
        EXPECT_EQ(Module1::CarpetaEmpresa == QStringLiteral("Emp001"), w.opens) << w.what;
        EXPECT_EQ(Form70::FinPrograma, !w.opens) << w.what;
        forms::unloadAll();
    }
}

}  // namespace
