// The VAT rates window spreads its columns over the grid's own width, frame
// included, at its designed size and whatever size it is given.

#include "journal/Form48.h"

#include "platform/window.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
#include <cmath>

namespace {

class Form48Columnas : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
};

TEST_F(Form48Columnas, SeRepartenSobreElAnchoDeLaRejilla) {
    Form48& f = forms::form<Form48>();
    f.show();
    QApplication::processEvents();
    ASSERT_GT(f.FG1.width(), f.FG1.viewport()->width());  // where the two differ
    for (const QSize tamano : {f.size(), QSize(1024, 708)}) {
        f.resize(tamano);
        QApplication::processEvents();
        const int ancho = window::ToTwips(f.FG1.width());
        const int u = int(std::lround(ancho / 100.0)) * 12;
        SCOPED_TRACE(ancho);
        EXPECT_EQ(f.FG1.ColWidth(0), u);
        EXPECT_EQ(f.FG1.ColWidth(2), u);
        EXPECT_EQ(f.FG1.ColWidth(1), ancho - 2 * u - 50);
        EXPECT_EQ(f.FG1.ColWidth(3), 0);
    }
}

}  // namespace
