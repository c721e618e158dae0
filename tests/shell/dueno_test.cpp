// Every window the program hands out, after a start as the program makes it
// (the splash, the chooser, the main window and its welcome), is the main
// window's child and, to the window system, a plain window of the
// program's own. What a real window manager makes of that is judged in
// pila_test.cpp.

#include "companies/Form70.h"
#include "companies/Seleccion.h"
#include "platform/window.h"
#include "shell/Arranque.h"
#include "shell/Form1.h"
#include "shell/Form29.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Arranque.h"
#include "support/ConArranque.h"
#include "support/Fixture.h"
#include "treasury/Form89.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <set>

namespace {

class Dueno : public testsupport::ConArranque {};

// Empty when w shows owned by the main window m: its child, and to the
// window system a plain window of the program's own (X11: transient for
// its group, which the shown hook tells the X server), not one owned by a
// single window, which the window manager would minimise with it, nor, with
// a minimise or maximise box, one of a dialog's kind, on which some window
// managers draw neither.
QString SinDueno(const QWidget* w, const Form1& m) {
    if (!w) return QStringLiteral("closed");
    if (!w->isVisible() || w->isMinimized()) return QStringLiteral("not shown");
    if (!w->parentWidget() || w->parentWidget()->window() != &m) return QStringLiteral("not owned by the main window");
    const QWindow* h = w->windowHandle();
    if (!h) return QStringLiteral("no window in the window system");
    if (h->transientParent()) return QStringLiteral("owned by one window: minimising it takes that one with it");
    if ((w->windowFlags() & Qt::WindowMinMaxButtonsHint) && h->type() != Qt::Window)
        return QStringLiteral("of a dialog's kind with a minimise or maximise box");
    return {};
}

// A press and release on the main window's board, and the main window
// brought forward, as the window system does on that click.
void ClicEnPrincipal(Form1& m) {
    QWidget* donde = m.Tablero->isVisible() ? m.Tablero : m.Picture4;
    const QPointF at(10, 10);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, at, donde->mapToGlobal(at), Qt::LeftButton,
                      t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(donde, &e);
    }
    m.raise();
    m.activateWindow();
    QApplication::processEvents();
}

TEST_F(Dueno, CadaVentanaQuedaSobreLaPrincipal) {
    Form1* principal = arrancar();
    ASSERT_TRUE(principal);
    Form1& m = *principal;
    ASSERT_TRUE(m.isVisible());
    ASSERT_EQ(Module1::CarpetaEmpresa, kCompany);
    ASSERT_EQ(fines, 0);
    // The splash and the login come before the main window; the main window
    // owns the others.
    const std::set<QString> antes = {"Form1", "Form29", "Form44"};
    QStringList mal;
    std::set<QString> vistas;
    for (const forms::Clase& c : forms::catalog()) {
        if (antes.count(c.name)) continue;
        QPointer<QWidget> w = c.load();
        if (w && !w->isVisible()) {
            // As the menus show it: shown, brought forward.
            w->show();
            w->raise();
            w->activateWindow();
        }
        QApplication::processEvents();
        if (!w || !w->isVisible()) {
            for (QWidget* x : forms::loaded())
                if (x != &m) forms::unload(x);
            continue;  // it closed itself at once
        }
        vistas.insert(c.name);
        auto mira = [&](const char* cuando) {
            const QString fallo = SinDueno(w, m);
            if (!fallo.isEmpty()) mal << QStringLiteral("%1 %2: %3").arg(c.name, QLatin1String(cuando), fallo);
        };
        mira("shown");
        ClicEnPrincipal(m);
        mira("after a click on the main window");
        if (w) {
            w->showMaximized();
            QApplication::processEvents();
        }
        mira("maximised");
        ClicEnPrincipal(m);
        mira("maximised, after a click on the main window");
        if (w) {
            // A modal dialog of its own, and back to it.
            w->activateWindow();
            QDialog suyo(w);
            window::ShowModal(&suyo);
            QApplication::processEvents();
        }
        mira("after a modal dialog of its own");
        ClicEnPrincipal(m);
        mira("after that, after a click on the main window");
        for (QWidget* x : forms::loaded())
            if (x != &m && !forms::unload(x)) forms::discard(x);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        boxes.clear();
    }
    EXPECT_TRUE(mal.isEmpty()) << mal.join("\n").toStdString();
    // The windows the issue was seen with were among those judged.
    for (const char* n : {"Form73", "Form35", "Form89", "Form7", "Form5"}) EXPECT_TRUE(vistas.count(n)) << n;
    EXPECT_GT(vistas.size(), 60u);
    EXPECT_EQ(fines, 0);
}

// A window that makes itself a plain window after it was loaded is still
// shown owned.
TEST_F(Dueno, LaQueCambiaSusBanderasSigueSobreLaPrincipal) {
    Form1* principal = arrancar();
    ASSERT_TRUE(principal);
    Form89& w = forms::form<Form89>();
    w.setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(SinDueno(&w, *principal).isEmpty()) << SinDueno(&w, *principal).toStdString();
    // Its buttons stay as it set them.
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    ClicEnPrincipal(*principal);
    EXPECT_TRUE(SinDueno(&w, *principal).isEmpty()) << SinDueno(&w, *principal).toStdString();
}

}  // namespace
