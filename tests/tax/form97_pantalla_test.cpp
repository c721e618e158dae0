#include "platform/elastic.h"
#include "platform/window.h"
#include "support/Fixture.h"
#include "tax/Form97.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>

namespace {

class Form97Pantalla : public testsupport::NorvaltaTest {};

// The return window is designed wider than a 1024 x 768 screen: there it
// opens cut to the screen, and its buttons, the whole sheet and the scroll
// bar beside it stay inside the window; on a larger screen it keeps its
// designed size and the sheet its place right of the buttons.
TEST_F(Form97Pantalla, AbreDentroDeLaPantallaConLaHojaYSuBarra) {
    const QSize disenada(window::ToPixels(15900), window::ToPixels(11400));
    const struct {
        QRect pantalla;
        bool cortada;
    } casos[] = {
        {{0, 0, 1024, 768}, true},
        {{0, 0, 1600, 1000}, false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.pantalla.width());
        Form97 f;
        // Placed as the opener places it: centred on the main window.
        f.move(k.pantalla.center() - f.rect().center());
        f.show();
        QApplication::processEvents();
        window::KeepOnScreen(&f, k.pantalla);  // as once the window is framed
        QApplication::processEvents();
        EXPECT_TRUE(k.pantalla.contains(f.frameGeometry())) << f.frameGeometry().x() << "," << f.frameGeometry().y() << " " << f.frameGeometry().width() << "x" << f.frameGeometry().height();
        if (k.cortada) EXPECT_EQ(f.frameGeometry().width(), k.pantalla.width());
        else EXPECT_EQ(f.size(), disenada);
        EXPECT_EQ(f.height(), disenada.height());
        const QRect dentro = f.rect();
        EXPECT_TRUE(dentro.contains(f.VScroll1->geometry())) << f.VScroll1->geometry().x();
        EXPECT_TRUE(dentro.contains(f.Picture1->geometry()));
        EXPECT_EQ(f.Picture1->width(), f.C1E2->width());  // the sheet is not cut
        EXPECT_EQ(f.VScroll1->x(), f.Picture1->geometry().right() + 1);
        const QRect salir(f.Command3->mapTo(&f, QPoint(0, 0)), f.Command3->size());
        EXPECT_LT(salir.right(), f.Picture1->x());  // the sheet does not cover the buttons
        if (!k.cortada) {
            EXPECT_EQ(f.Picture1->x(), window::ToPixels(2903));
        }
    }
}

}  // namespace
