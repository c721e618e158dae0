// Windows without a close box: the close the window manager asks (its
// title bar's button, which some window managers draw whatever the hints
// say) is refused, and the window's own ways out still close it.

#include "budgets/Form50.h"
#include "companies/Form70.h"
#include "journal/Form61.h"
#include "shell/Form44.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWindow>
#include <functional>

namespace {

class SinCierre : public testsupport::NorvaltaTest {
protected:
    void TearDown() override {
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
};

TEST_F(SinCierre, ElCierreDelGestorDeVentanasSeRehusa) {
    struct Caso {
        const char* nombre;
        std::function<QWidget*()> ventana;
    };
    const Caso casos[] = {
        {"Form44", [] { return static_cast<QWidget*>(&forms::form<Form44>()); }},
        {"Form50", [] { return static_cast<QWidget*>(&forms::form<Form50>()); }},
        {"Form61", [] { return static_cast<QWidget*>(&forms::form<Form61>()); }},
        {"Form70", [] { return static_cast<QWidget*>(&forms::form<Form70>()); }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // The registry deletes a window once it has closed.
        QPointer<QWidget> w = k.ventana();
        w->show();
        QApplication::processEvents();
        ASSERT_TRUE(w->windowHandle());
        // What the window manager's close arrives as: a close event to the
        // window's handle, not through the program's own close().
        QCloseEvent pedido;
        QApplication::sendEvent(w->windowHandle(), &pedido);
        QApplication::processEvents();
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
        w->close();  // its own way out
        QApplication::processEvents();
        EXPECT_TRUE(!w || !w->isVisible());
        forms::unloadAll();
    }
}

}  // namespace
