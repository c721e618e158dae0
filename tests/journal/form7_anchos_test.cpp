// The entry editor's columns share the grid's width at every layout: at the
// designed size, maximised and back.

#include "journal/Form7.h"
#include "platform/grid.h"
#include "platform/window.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QCoreApplication>

namespace {

class Form7Anchos : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
};

}  // namespace

TEST_F(Form7Anchos, LasColumnasSiguenALaVentanaEnCadaDisposicion) {
    Form7& f = forms::form<Form7>();
    DataGrid* g = f.MSFlexGrid1;
    for (const bool maximizada : {false, true, false}) {
        SCOPED_TRACE(maximizada);
        if (maximizada) {
            f.showMaximized();
        } else {
            f.showNormal();
            f.resize(window::ToPixels(11400), window::ToPixels(7320));
        }
        QCoreApplication::processEvents();
        // The room inside the grid's frame, as the columns share it.
        const int ancho = window::ToTwips(g->contentsRect().width());
        const int a = qRound(ancho / 100.0);
        EXPECT_EQ(g->ColWidth(0), 28 * a);
        EXPECT_EQ(g->ColWidth(2), 15 * a);
        EXPECT_EQ(g->ColWidth(3), 15 * a);
        EXPECT_EQ(g->ColWidth(6), 12 * a);
        EXPECT_EQ(g->ColWidth(1), ancho - 70 * a - 10);
    }
}
