// Every window the program hands out, after a start as the program makes it
// (the splash, the chooser, the main window and its welcome), is owned by
// the main window in the window system's terms: a click on the main window
// never hides it behind. One with a minimise box is owned by the program as
// a whole instead (X11: transient for its group), so that minimising it
// leaves the main window shown.

#include "accounts/FORM84.h"
#include "companies/Form70.h"
#include "companies/Seleccion.h"
#include "platform/window.h"
#include "shell/Arranque.h"
#include "shell/Form1.h"
#include "shell/Form29.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Arranque.h"
#include "support/Fixture.h"
#include "tax/Form25.h"
#include "treasury/Form89.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <xcb/xcb.h>

namespace {

class Dueno : public testsupport::NorvaltaTest {
protected:
    void SetUp() override {
        NorvaltaTest::SetUp();
        testsupport::PreparaArranque(fines);
        companies::EnlazarElegirYConfigurar();
        arranque::EscribirNLoc(dataRoot());
        window::setModalDriver([this](QWidget* w) { modal(w); });
    }
    void TearDown() override {
        testsupport::DejaArranque();
        NorvaltaTest::TearDown();
    }

    // The user at each modal window: the chooser opens the one company, the
    // welcome is left; any other is cancelled.
    void modal(QWidget* w) {
        if (auto* c = qobject_cast<Form70*>(w)) return c->Command1->click();
        if (auto* d = qobject_cast<QDialog*>(w)) return d->reject();
        w->hide();
    }

    // The start: the splash, four seconds later its start-up step (the
    // chooser, the main window), and a second after that the welcome.
    Form1* arrancar() {
        Module1::RutaDatos.clear();
        Module1::CarpetaEmpresa.clear();
        Module1::EjercicioActual = 0;
        Form29& s = forms::form<Form29>();
        if (!s.Form_Load()) return nullptr;
        s.show();
        s.Timer1_Timer();
        if (!forms::isLoaded<Form1>()) return nullptr;
        Form1& m = forms::form<Form1>();
        m.Timer3_Timer();
        QApplication::processEvents();
        return &m;
    }

    int fines = 0;
};

// What the window system keeps above the window it belongs to: on X11 only a
// window of a dialog's kind is told its owner (WM_TRANSIENT_FOR); a plain
// window that names one is stacked like any other.
bool SeQuedaEncima(const QWindow* h) {
    switch (h->type()) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// Empty when w shows owned by the main window m: kept above it and, with a
// minimise box, minimised without it. A window of a dialog's kind with no
// transient parent is, on X11, transient for the program's group: above
// every plain window of the program, and minimised alone; one that names
// the main window takes the main window with it when minimised.
QString SinDueno(const QWidget* w, const Form1& m) {
    if (!w) return QStringLiteral("closed");
    if (!w->isVisible() || w->isMinimized()) return QStringLiteral("not shown");
    if (!w->parentWidget() || w->parentWidget()->window() != &m) return QStringLiteral("not owned by the main window");
    const QWindow* h = w->windowHandle();
    if (!h) return QStringLiteral("no window in the window system");
    if (w->windowFlags() & Qt::WindowMinimizeButtonHint) {
        if (h->transientParent())
            return QStringLiteral("owned by one window: minimising it takes that one with it");
    } else if (h->transientParent() != m.windowHandle()) {
        return QStringLiteral("no owner in the window system");
    }
    if (!SeQuedaEncima(h)) return QStringLiteral("a plain window: not kept above its owner");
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

// The real window system: an X server of its own (and, when installed, the
// window manager the program was seen with), the windows shown as the
// program shows them, what the window manager is told read back.

bool Hasta(const std::function<bool()>& cumple, int ms) {
    QElapsedTimer t;
    t.start();
    while (!cumple()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}

xcb_atom_t Atomo(xcb_connection_t* c, const char* nombre) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(nombre)), nombre), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// A property of 32-bit values (windows, states), empty when not set.
std::vector<uint32_t> Valores(xcb_connection_t* c, xcb_window_t w, xcb_atom_t propiedad) {
    std::vector<uint32_t> v;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, propiedad, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
    if (r && r->format == 32) {
        const auto* d = static_cast<const uint32_t*>(xcb_get_property_value(r));
        v.assign(d, d + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return v;
}

// A request to the window manager, as a pager or the user's click makes it.
void AlGestor(xcb_connection_t* c, xcb_window_t raiz, xcb_window_t w, xcb_atom_t tipo, uint32_t dato) {
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = tipo;
    e.data.data32[0] = dato;
    xcb_send_event(c, 0, raiz, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

// Run by the test below in a copy of this program on its own X server.
TEST_F(Dueno, DISABLED_EnX11) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "an X11 run only";
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    ASSERT_TRUE(c);
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const bool conGestor = qEnvironmentVariableIsSet("NORVALTA_TEST_WM");
    if (conGestor) {
        ASSERT_TRUE(Hasta([&] { return !Valores(c, raiz, Atomo(c, "_NET_SUPPORTING_WM_CHECK")).empty(); }, 10000))
            << "the window manager did not start";
    }

    Form1* principal = arrancar();
    ASSERT_TRUE(principal);
    Form1& m = *principal;
    FORM84& sola = forms::form<FORM84>();  // minimised alone
    Form25& suya = forms::form<Form25>();  // without a minimise box
    ASSERT_TRUE(sola.windowFlags() & Qt::WindowMinimizeButtonHint);
    ASSERT_FALSE(suya.windowFlags() & Qt::WindowMinimizeButtonHint);
    sola.show();
    suya.show();
    QApplication::processEvents();
    const auto xm = xcb_window_t(m.winId()), xsola = xcb_window_t(sola.winId()), xsuya = xcb_window_t(suya.winId());
    auto duenoDe = [&](xcb_window_t w) {
        const std::vector<uint32_t> v = Valores(c, w, XCB_ATOM_WM_TRANSIENT_FOR);
        return v.empty() ? xcb_window_t(0) : v.front();
    };
    EXPECT_EQ(duenoDe(xsola), raiz) << "not transient for the whole program";
    EXPECT_EQ(duenoDe(xsuya), xm) << "not transient for the main window";
    // Each show tells it again.
    sola.hide();
    QApplication::processEvents();
    sola.show();
    QApplication::processEvents();
    EXPECT_EQ(duenoDe(xsola), raiz) << "shown again: not transient for the whole program";
    if (!conGestor) return;

    const xcb_atom_t pila = Atomo(c, "_NET_CLIENT_LIST_STACKING"), activa = Atomo(c, "_NET_ACTIVE_WINDOW");
    auto posicion = [&](xcb_window_t w) {
        const std::vector<uint32_t> p = Valores(c, raiz, pila);
        return int(std::find(p.begin(), p.end(), w) - p.begin()) - int(p.size());
    };
    ASSERT_TRUE(Hasta([&] { return posicion(xm) < 0 && posicion(xsola) < 0 && posicion(xsuya) < 0; }, 5000))
        << "the window manager did not take the windows";
    // Brought forward as a click brings it: the main window once the
    // working window was.
    auto alFrente = [&](xcb_window_t w) {
        AlGestor(c, raiz, w, activa, 2);
        return Hasta([&] { return Valores(c, raiz, activa) == std::vector<uint32_t>{w}; }, 5000);
    };
    ASSERT_TRUE(alFrente(xsola));
    ASSERT_TRUE(alFrente(xm));
    EXPECT_GT(posicion(xsola), posicion(xm)) << "the main window went above the working window";
    EXPECT_GT(posicion(xsuya), posicion(xm)) << "the main window went above the window without a minimise box";

    // Minimised alone: the main window stays shown.
    AlGestor(c, raiz, xsola, Atomo(c, "WM_CHANGE_STATE"), 3 /* IconicState */);
    const xcb_atom_t estado = Atomo(c, "WM_STATE");
    ASSERT_TRUE(Hasta([&] {
        const std::vector<uint32_t> e = Valores(c, xsola, estado);
        return !e.empty() && e.front() == 3;
    }, 5000)) << "not minimised";
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xm), nullptr);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->map_state, XCB_MAP_STATE_VIEWABLE) << "the main window was minimised with it";
    std::free(a);
}

// Ends what it started on every way out: asked first, so that the X server
// takes its lock and socket away; killed when it will not go.
struct Proceso : QProcess {
    ~Proceso() override {
        if (state() == QProcess::NotRunning) return;
        terminate();
        if (waitForFinished(5000)) return;
        kill();
        waitForFinished(5000);
    }
};

// On X11 a working window with a minimise box stays above the main window
// when the main window is brought forward, and is minimised alone; one
// without stays above it as its own.
TEST(DuenoX11, LaQueSeMinimizaSolaQuedaSobreLaPrincipal) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh)";
    Proceso servidor;
    servidor.setStandardErrorFile(QProcess::nullDevice());
    // It picks a free display and says which.
    servidor.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(servidor.waitForStarted(10000));
    QByteArray dicho;
    QElapsedTimer t;
    t.start();
    while (!dicho.contains('\n') && servidor.state() == QProcess::Running && t.elapsed() < 15000)
        if (servidor.waitForReadyRead(500)) dicho += servidor.readAllStandardOutput();
    bool ok = false;
    const int pantalla = dicho.trimmed().toInt(&ok);
    ASSERT_TRUE(ok) << "Xvfb gave no display: " << dicho.toStdString();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The copy runs the one test it is given, whatever share of the tests
    // this run was handed.
    for (const QString& k : env.keys())
        if (k.startsWith(QLatin1String("GTEST_"))) env.remove(k);
    env.remove(QStringLiteral("XAUTHORITY"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(pantalla));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    Proceso gestor;
    if (const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox")); !openbox.isEmpty()) {
        gestor.setProcessEnvironment(env);
        gestor.setStandardOutputFile(QProcess::nullDevice());
        gestor.setStandardErrorFile(QProcess::nullDevice());
        gestor.start(openbox, {});
        ASSERT_TRUE(gestor.waitForStarted(10000));
        env.insert(QStringLiteral("NORVALTA_TEST_WM"), QStringLiteral("1"));
    }
    Proceso copia;
    copia.setProcessEnvironment(env);
    copia.setProcessChannelMode(QProcess::MergedChannels);
    copia.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=Dueno.DISABLED_EnX11")});
    ASSERT_TRUE(copia.waitForStarted(10000));
    const bool acabo = copia.waitForFinished(90000);
    const QString salida = QString::fromLocal8Bit(copia.readAll());
    ASSERT_TRUE(acabo) << "the copy did not finish:\n" << salida.toStdString();
    EXPECT_EQ(copia.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QLatin1String("[       OK ] Dueno.DISABLED_EnX11"))) << salida.toStdString();
}

}  // namespace
