// The program's windows under a real window manager (openbox and metacity):
// what the window manager reports after the user's clicks. The window to
// answer is on top and active, whatever is clicked; every working window
// stays above the main window, minimises alone and is offered the buttons
// its flags give; refusing a state a window does not offer touches no other
// window.
//
// The outer tests start an X server and the window manager and run the
// judging test in a copy of this program there; none of them skips: a
// missing X server or window manager is a failure.

#include "accounts/FORM84.h"
#include "accounts/Form35.h"
#include "board/Form8.h"
#include "calculator/Form32.h"
#include "companies/Form70.h"
#include "companies/Seleccion.h"
#include "platform/inputs.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Arranque.h"
#include "shell/Form1.h"
#include "shell/Form29.h"
#include "shell/Form54.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Arranque.h"
#include "support/ConArranque.h"
#include "support/Fixture.h"
#include "support/GestorX11.h"
#include "tax/FORM52.h"
#include "tax/Form108.h"
#include "tax/Form18.h"
#include "tax/Form97.h"
#include "templates/Form67.h"
#include "templates/Form74.h"
#include "templates/Form76.h"
#include "treasury/Form60.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

using testsupport::Gestor;
using testsupport::Hasta;

class Pila : public testsupport::ConArranque {
protected:
    static QString nombreDe(xcb_window_t x) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (Gestor::id(w) == x) return QString::fromLatin1(w->metaObject()->className()) + u' ' + w->windowTitle();
        return QStringLiteral("0x%1").arg(x, 0, 16);
    }

    static std::vector<QWidget*> delPrograma() {
        std::vector<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->internalWinId()) out.push_back(w);
        return out;
    }

    // Unloads every window but the main one and those kept.
    static void cierraMenos(const std::set<QWidget*>& quedan) {
        for (QWidget* x : forms::loaded())
            if (x != &forms::form<Form1>() && !quedan.count(x) && !forms::unload(x)) forms::discard(x);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // The window to answer d: on top of the program's windows and active,
    // as shown and after a click on each window given.
    void juzgaArriba(QWidget* d, const QString& que, const std::vector<QWidget*>& clics) {
        auto mira = [&](const QString& cuando) {
            const bool ok = Hasta([&] { return g.arriba(delPrograma()) == Gestor::id(d) && g.activa() == Gestor::id(d); },
                                  3000);
            if (!ok)
                mal << QStringLiteral("%1 (%2), %3: %4").arg(que, d->objectName().isEmpty() ? QString::fromLatin1(d->metaObject()->className()) : d->objectName(), cuando,
                                                          g.arriba(delPrograma()) == Gestor::id(d) ? QStringLiteral("not active") : QStringLiteral("not on top"));
        };
        mira(QStringLiteral("shown"));
        for (QWidget* w : clics) {
            if (!w || !w->isVisible()) continue;
            g.clicEnTitulo(w);
            QApplication::processEvents();
            mira(QStringLiteral("after a click on ") + QString::fromLatin1(w->metaObject()->className()));
        }
    }

    // Runs accion; each window to answer it shows (a modal window, a box),
    // one after another, is judged and then answered: by contesta where it
    // answers it, else with its cancel.
    void respondiendo(const QString& que, const std::function<void()>& accion, const std::vector<QWidget*>& clics,
                      const std::function<bool(QWidget*)>& contesta = {}) {
        // Marked on the window: a box made after another may take its address.
        const char* const visto = "pilaVisto";
        bool juzgando = false;
        QTimer t;
        t.setInterval(20);
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (juzgando) return;
            QWidget* d = QApplication::activeModalWidget();
            if (!d || d->property(visto).toBool() || !d->isVisible() || !Gestor::id(d) || !g.normal(d)) return;
            juzgando = true;
            d->setProperty(visto, true);
            QPointer<QWidget> p = d;
            juzgaArriba(d, que, clics);
            ++respondidas;
            if (p && contesta && contesta(p)) {
            } else if (p) {
                if (auto* dlg = qobject_cast<QDialog*>(p.data())) dlg->reject();
                else p->close();
            }
            if (p && p->isVisible()) p->hide();
            juzgando = false;
        });
        t.start();
        accion();
        t.stop();
    }

    Gestor g;
    QStringList mal;
    int respondidas = 0;
};

// Run by the tests below in a copy of this program on an X server with a
// window manager.
TEST_F(Pila, DISABLED_EnGestor) {
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    ASSERT_TRUE(g.conectado());
    const QString gestor = qEnvironmentVariable("NORVALTA_TEST_WM");
    ASSERT_FALSE(gestor.isEmpty());
    ASSERT_TRUE(Hasta([&] { return g.arrancado(); }, 15000)) << "the window manager did not start";
    const bool metacity = gestor == QLatin1String("metacity");

    Form1* principal = arrancar();
    ASSERT_TRUE(principal);
    Form1& m = *principal;
    ASSERT_TRUE(Hasta([&] { return g.normal(&m); }, 5000)) << "the main window was not taken";
    cierraMenos({});

    // Witnesses: a working window the user minimised, and one left shown.
    FORM84& minimizada = forms::show<FORM84>();
    Form35& testigo = forms::show<Form35>();
    ASSERT_TRUE(Hasta([&] { return g.normal(&minimizada) && g.normal(&testigo); }, 5000));
    // Asked again while the window manager is still taking the window.
    for (int i = 0; i < 5 && !g.iconica(&minimizada); ++i) {
        g.minimiza(&minimizada);
        Hasta([&] { return g.iconica(&minimizada); }, 1000);
    }
    ASSERT_TRUE(g.iconica(&minimizada)) << "FORM84 was not minimised";
    const std::set<QWidget*> testigos = {&minimizada, &testigo};
    auto testigosComoEstaban = [&](const QString& tras) {
        if (!g.iconica(&minimizada)) mal << QStringLiteral("%1: the minimised FORM84 came back").arg(tras);
        if (!g.normal(&testigo)) mal << QStringLiteral("%1: Form35 no longer shows").arg(tras);
        if (!g.normal(&m)) mal << QStringLiteral("%1: the main window no longer shows").arg(tras);
    };

    // Every working window, shown as the menus show it.
    const std::set<QString> antes = {"Form1", "Form29", "Form44", "FORM84", "Form35"};
    std::set<QString> vistas;
    for (const forms::Clase& c : forms::catalog()) {
        if (antes.count(c.name)) continue;
        QPointer<QWidget> w = c.load();
        if (w && !w->isVisible()) {
            w->show();
            w->raise();
            w->activateWindow();
        }
        QApplication::processEvents();
        if (!w || !w->isVisible() || window::ToAnswer(w) ||
            !Hasta([&] { return !w || g.normal(w); }, 3000)) {
            cierraMenos(testigos);
            continue;
        }
        vistas.insert(c.name);
        auto falla = [&](const QString& que) {
            mal << QStringLiteral("%1: %2").arg(c.name, que);
            std::fprintf(stderr, "%s\n", qPrintable(mal.back()));
        };

        // The buttons its flags give, and (metacity) no others; a window
        // without a frame or a title bar has none drawn. A window of a fixed
        // size cannot be maximised, whatever its flags.
        const Qt::WindowFlags banderas = w->windowFlags();
        const bool sinTitulo = (banderas & Qt::FramelessWindowHint) ||
                               ((banderas & Qt::CustomizeWindowHint) && !(banderas & Qt::WindowTitleHint));
        if (!sinTitulo) {
            const std::set<QString> a = g.acciones(w);
            const bool min = w->windowFlags() & Qt::WindowMinimizeButtonHint;
            const bool max = (w->windowFlags() & Qt::WindowMaximizeButtonHint) && w->minimumSize() != w->maximumSize();
            const bool ofreceMin = a.count("_NET_WM_ACTION_MINIMIZE"), ofreceMax = a.count("_NET_WM_ACTION_MAXIMIZE_HORZ");
            if (min && !ofreceMin) falla(QStringLiteral("no minimise button"));
            // metacity frames a dialog's kind without them, whatever it offers.
            const std::vector<uint32_t> tipo = g.valores(Gestor::id(w), "_NET_WM_WINDOW_TYPE");
            if ((min || max) && (tipo.empty() || tipo.front() != g.atomo("_NET_WM_WINDOW_TYPE_NORMAL")))
                falla(QStringLiteral("of a dialog's kind: framed without its minimise and maximise buttons"));
            if (max && !ofreceMax) falla(QStringLiteral("no maximise button"));
            if (metacity && !min && ofreceMin) falla(QStringLiteral("a minimise button it does not have"));
            if (metacity && !max && ofreceMax) falla(QStringLiteral("a maximise button it does not have"));
        }
        const bool min = w->windowFlags() & Qt::WindowMinimizeButtonHint;

        // Above the main window after a click on it (once its own activation,
        // which waits for the window to be mapped, is over).
        // Qt asks for it once the window is exposed; the window manager's
        // answer is let through before the click.
        Hasta([&] { return !w || (w->windowHandle()->isExposed() && g.activa() == Gestor::id(w)); }, 2000);
        // A window that maximises itself a moment after it shows has done so.
        Hasta([] { return false; }, 300);
        // Its title bar, unless the window covers it (maximised): then as
        // the task bar brings it.
        if (w && w->frameGeometry().contains(m.geometry().center().x(), m.frameGeometry().top() + 2)) g.trae(&m);
        else g.clicEnTitulo(&m);
        // Once more when a window that was still settling took it back.
        if (!Hasta([&] { return g.activa() == Gestor::id(&m); }, 1500)) g.trae(&m);
        if (!Hasta([&] { return g.activa() == Gestor::id(&m); }, 3000))
            falla(QStringLiteral("the click did not bring the main window forward (%1 active)").arg(nombreDe(g.activa())));
        if (!Hasta([&] { return w && g.encima(w, &m); }, 2000)) falla(QStringLiteral("below the main window after a click on it"));

        // Minimised alone; or, without a minimise button, refused without
        // touching any other window.
        if (w) g.minimiza(w);
        if (min) {
            if (!Hasta([&] { return !w || g.iconica(w); }, 3000)) falla(QStringLiteral("not minimised"));
            QApplication::processEvents();
            testigosComoEstaban(c.name + QStringLiteral(" minimised"));
            if (w) g.trae(w);
            if (!Hasta([&] { return !w || g.normal(w); }, 3000)) falla(QStringLiteral("not brought back"));
        } else {
            // The window manager's change undone, or refused by it.
            Hasta([&] { return !w || g.iconica(w); }, 300);
            if (!Hasta([&] { return !w || g.normal(w); }, 3000)) falla(QStringLiteral("minimised without a minimise button"));
            Hasta([] { return false; }, 400);
            testigosComoEstaban(c.name + QStringLiteral(" refused a minimise"));
        }
        cierraMenos(testigos);
    }
    // The windows the issue was seen with were among those judged.
    for (const char* n : {"Form7", "Form4", "Form89", "Form60", "Form25", "Form97", "Form101", "Form74"})
        EXPECT_TRUE(vistas.count(n)) << n;
    EXPECT_GT(vistas.size(), 60u);

    // The windows to answer, for real: modal, their own loops, no answerer.
    window::setModalDriver({});
    msgbox::setAnswerer({});
    forms::show<Form35>();
    ASSERT_TRUE(Hasta([&] { return g.activa() == Gestor::id(&testigo); }, 3000));
    const std::vector<QWidget*> clics = {&testigo, &m};
    // What the menus and the toolbar open to be answered, from a working window.
    for (const char* orden : {"mnuSelEmpresa", "mnuPeriodo", "mnuAcceso", "mnuModDatos", "mnuVerDiario", "mnuMovCta",
                              "mnuSituacion", "mnuPyG", "mnuConfiguracion", "mnuRenumAs", "mnuMovIyG", "mnuM115",
                              "mnuM130", "mnuM300", "mnuAcerca"}) {
        QAction* a = m.menu(QString::fromLatin1(orden));
        ASSERT_TRUE(a) << orden;
        if (!a->isEnabled()) continue;
        // The menus are the main window's: a click there first, as the user
        // reaches them, with the working window above it.
        forms::show<Form35>();
        Hasta([&] { return g.activa() == Gestor::id(&testigo); }, 2000);
        g.clicEnTitulo(&m);
        Hasta([&] { return g.activa() == Gestor::id(&m) && m.isActiveWindow(); }, 2000);
        respondiendo(QString::fromLatin1(orden), [a] { a->trigger(); }, clics);
        cierraMenos(testigos);
    }
    const int deLosMenus = respondidas;
    EXPECT_GE(deLosMenus, 8);
    // The ledger's options from the toolbar.
    g.clicEnTitulo(&m);
    Hasta([&] { return g.activa() == Gestor::id(&m) && m.isActiveWindow(); }, 2000);
    respondiendo(QStringLiteral("toolbar button 8"), [&] { m.toolButton(8)->trigger(); }, clics);
    cierraMenos(testigos);
    // A box right after another box, and right after a modal dialog closed:
    // no window is active as each shows.
    forms::show<Form35>();
    Hasta([&] { return g.activa() == Gestor::id(&testigo); }, 2000);
    respondiendo(QStringLiteral("a box after a box"), [] {
        msgbox::MsgBox(QStringLiteral("uno"), msgbox::vbOKOnly);
        msgbox::MsgBox(QStringLiteral("dos"), msgbox::vbOKOnly);
    }, clics);
    respondiendo(QStringLiteral("a box after a modal dialog"), [] {
        window::ShowModal(&forms::form<Form54>());
        msgbox::MsgBox(QStringLiteral("tres"), msgbox::vbOKOnly);
    }, clics);
    EXPECT_GE(respondidas, deLosMenus + 5);
    cierraMenos(testigos);

    // The calculator from a field stays above the field's window.
    Form60& caja = forms::show<Form60>();
    ASSERT_TRUE(Hasta([&] { return g.normal(&caja) && g.activa() == Gestor::id(&caja) && caja.isActiveWindow(); }, 3000));
    caja.Text2->setFocus();
    QKeyEvent mas(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    QApplication::sendEvent(caja.Text2, &mas);
    ASSERT_TRUE(forms::isLoaded<Form32>());
    Form32& calc = forms::form<Form32>();
    ASSERT_TRUE(Hasta([&] { return g.normal(&calc); }, 3000));
    if (!Hasta([&] { return g.encima(&calc, &caja); }, 2000)) mal << QStringLiteral("the calculator opened below Form60");
    g.clicEnTitulo(&caja);
    Hasta([&] { return g.activa() == Gestor::id(&caja); }, 2000);
    if (!Hasta([&] { return g.encima(&calc, &caja); }, 2000))
        mal << QStringLiteral("the calculator went below Form60 at a click on it (transient for %1, Form60 %2, type %3)")
                   .arg(nombreDe([&] {
                       const std::vector<uint32_t> v = g.valores(Gestor::id(&calc), "WM_TRANSIENT_FOR");
                       return v.empty() ? 0u : v.front();
                   }()), nombreDe(Gestor::id(&caja)))
                   .arg(int(calc.windowType()));
    cierraMenos(testigos);

    // A tax book's print options accepted, and the box that says where the
    // document went with no printer installed, over the book that printed.
    {
        Form18& libro = forms::show<Form18>();
        ASSERT_TRUE(Hasta([&] { return g.normal(&libro) && libro.isActiveWindow(); }, 3000));
        const int antes = respondidas;
        respondiendo(QStringLiteral("the income book's print"), [&] { libro.Command1->click(); }, {&libro, &m},
                     [](QWidget* d) {
                         if (!qobject_cast<FORM52*>(d)) return false;
                         for (QPushButton* b : d->findChildren<QPushButton*>())
                             if (b->text() == QLatin1String("&Aceptar")) {
                                 b->click();
                                 return true;
                             }
                         return false;
                     });
        EXPECT_EQ(respondidas, antes + 2) << "the print options and the box where the document went";
        cierraMenos(testigos);
    }
    // Posting a template from the template list (its line dialog) while the
    // template editor is up.
    {
        Form67& lista = forms::show<Form67>();
        Form74& editor = forms::show<Form74>();
        ASSERT_TRUE(Hasta([&] { return g.normal(&editor) && g.normal(&lista); }, 3000));
        // Brought forward as the task bar brings it: the editor may cover its
        // title bar.
        g.trae(&lista);
        ASSERT_TRUE(Hasta([&] { return lista.isActiveWindow() && g.activa() == Gestor::id(&lista); }, 3000));
        const int antes = respondidas;
        respondiendo(QStringLiteral("Form76 from Form67 with Form74 up"), [] { window::ShowModal(&forms::form<Form76>()); },
                     {&editor, &lista, &m});
        EXPECT_GT(respondidas, antes);
        cierraMenos(testigos);
    }
    // The property's address from the 347's property sheet stays above it.
    {
        Form97& declaracion = forms::show<Form97>();
        ASSERT_TRUE(Hasta([&] { return g.normal(&declaracion) && declaracion.isActiveWindow(); }, 3000));
        declaracion.TDBT13[0]->setText(QStringLiteral("B12345678"));
        QPushButton* datos = nullptr;
        for (QPushButton* b : declaracion.findChildren<QPushButton*>())
            if (b->toolTip() == QLatin1String("Datos del inmueble") && !datos) datos = b;
        ASSERT_TRUE(datos);
        datos->click();
        ASSERT_TRUE(forms::isLoaded<Form108>());
        Form108& direccion = forms::form<Form108>();
        ASSERT_TRUE(Hasta([&] { return g.normal(&direccion); }, 3000));
        if (!Hasta([&] { return g.encima(&direccion, &declaracion); }, 2000))
            mal << QStringLiteral("Form108 opened below Form97");
        g.clicEnTitulo(&declaracion);
        Hasta([&] { return g.activa() == Gestor::id(&declaracion); }, 2000);
        if (!Hasta([&] { return g.encima(&direccion, &declaracion); }, 2000))
            mal << QStringLiteral("Form108 went below Form97 at a click on it");
        cierraMenos(testigos);
    }

    // The pictures' window from the main window's menu, over the entry editor.
    forms::show<Form35>();
    m.menu(QStringLiteral("mnuDirecta"))->trigger();
    QApplication::processEvents();
    m.menu(QStringLiteral("mnuImg"))->trigger();
    ASSERT_TRUE(forms::isLoaded<Form8>());
    juzgaArriba(&forms::form<Form8>(), QStringLiteral("mnuImg"), {});
    cierraMenos(testigos);

    EXPECT_TRUE(mal.isEmpty()) << gestor.toStdString() << ":\n" << mal.join("\n").toStdString();
    EXPECT_EQ(fines, 0);
}

class PilaX11 : public ::testing::TestWithParam<const char*> {};

TEST_P(PilaX11, ElQueHayQueContestarArribaYLasDeTrabajoSobreLaPrincipal) {
    testsupport::CorreEnGestor(QString::fromLatin1(GetParam()), QStringLiteral("Pila.DISABLED_EnGestor"));
}

INSTANTIATE_TEST_SUITE_P(Gestores, PilaX11, ::testing::Values("openbox", "metacity"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
