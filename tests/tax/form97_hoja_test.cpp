// How far down the sheet of the 347 return reaches: four times its top
// above the foot of the work area, unless that lies below the window's own
// foot, where it ends as far above it as it starts below the window's top.

#include "platform/elastic.h"
#include "platform/window.h"
#include "support/Fixture.h"
#include "tax/Form97.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>

namespace {

class Form97Hoja : public testsupport::NorvaltaTest {};

TEST_F(Form97Hoja, LaHojaLlegaHastaDondeDejaElAreaDeTrabajo) {
    Form97 f;
    f.show();
    QApplication::processEvents();
    const int arriba = window::ToPixels(240);
    const int area = f.screen()->availableGeometry().height();
    const struct {
        int alto;  // of the window
        int hoja;
    } casos[] = {
        {area + 200, area - 4 * arriba},  // taller than the work area
        {area, area - 4 * arriba},
        {area - 2 * arriba, area - 4 * arriba},  // the sheet's foot just inside
        {area - 3 * arriba, area - 4 * arriba},  // ... at the window's foot
        {area - 3 * arriba - 1, area - 5 * arriba - 1},  // it would end below it
        {area / 2, area / 2 - 2 * arriba},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.alto);
        f.resize(f.width(), k.alto);
        QApplication::processEvents();
        EXPECT_EQ(f.Picture1->y(), arriba);
        EXPECT_EQ(f.Picture1->height(), k.hoja);
        EXPECT_EQ(f.VScroll1->height(), k.hoja);
        EXPECT_EQ(f.VScroll1->maximum(), std::max(0, f.C1E2->height() - k.hoja));
        EXPECT_LE(f.Picture1->geometry().bottom(), f.height() - 1);
    }
}

}  // namespace
