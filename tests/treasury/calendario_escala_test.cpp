// The reminder calendar keeps the letters of its day cells ("Arial" 14.25)
// and of its weekday headings ("Arial" 9.75 bold), scaled with the window as
// the cells are.

#include "platform/elastic.h"
#include "shell/forms.h"
#include "support/Fixture.h"
#include "treasury/Form39.h"

#include <QApplication>
#include <QPushButton>

namespace {

// The windows are unloaded first, while what the base fixture set up for them still stands.
class CalendarioEscala : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
};

TEST_F(CalendarioEscala, LasLetrasCrecenConLasCeldas) {
    Form39& f = forms::show<Form39>();
    QApplication::processEvents();
    // The height at the opening size is the yardstick: the first pass must match it and the second
    // must double it, within 2 pixels.
    const int alto = f.Command4[10]->height();
    for (const int veces : {1, 2}) {
        SCOPED_TRACE(veces);
        if (veces > 1) f.resize(f.size() * veces);
        // The layout follows a resize through events, so the scale and heights are read only after
        // these have run.
        QApplication::processEvents();
        // Expected sizes come from the scale the window reports, not from the factor: at a scale
        // of 2, the days would need 28.5 points and the headings 19.5.
        const double escala = f.C1Elastic1->FontScale();
        EXPECT_NEAR(f.Command4[10]->height(), alto * veces, 2);
        for (QPushButton* dia : {f.Command4[0], f.Command4[10], f.Command4[41]}) {
            EXPECT_EQ(dia->font().family(), QStringLiteral("Arial"));
            EXPECT_FALSE(dia->font().bold());
            EXPECT_NEAR(dia->font().pointSizeF(), 14.25 * escala, 0.3) << dia->objectName().toStdString();
        }
        for (QPushButton* cabecera : {f.Command3[0], f.Command3[6]}) {
            EXPECT_EQ(cabecera->font().family(), QStringLiteral("Arial"));
            EXPECT_TRUE(cabecera->font().bold());
            EXPECT_NEAR(cabecera->font().pointSizeF(), 9.75 * escala, 0.3);
        }
    }
}

}  // namespace
