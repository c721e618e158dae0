// The heading row of the budget editor's line lists is as tall as their
// lines at every size of the window, so that "Cuenta" and "Importe anual"
// show whole.

#include "budgets/Form47.h"
#include "platform/grid.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QFontMetrics>

namespace {

class CabeceraEscala : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
};

TEST_F(CabeceraEscala, LaCabeceraCreceComoLasLineas) {
    Form47& f = forms::form<Form47>();
    f.show();
    QApplication::processEvents();
    for (const int veces : {1, 2}) {
        SCOPED_TRACE(veces);
        if (veces > 1) f.resize(f.size() * veces);
        QApplication::processEvents();
        for (DataGrid* g : f.MSFlexGrid1) {
            g->setRows(2);
            const int cabecera = g->RowHeight(0), linea = g->RowHeight(1);
            EXPECT_EQ(cabecera, linea);
            EXPECT_GE(cabecera, QFontMetrics(g->font()).height() * 15);  // twips
            g->setRows(1);
        }
    }
}

}  // namespace
