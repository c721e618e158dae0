#pragma once
// A program's windows under a real window manager: what the window manager
// reports (read from the X server), the requests a pager or a frame's
// button makes, the user's clicks through the X server's test extension,
// and the start of an X server with a window manager in which a copy of
// the test program runs one test.

#include <gtest/gtest.h>

#include "platform/window.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <source_location>
#include <cstdio>
#include <string>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace testsupport {

// The whole run of a test under a window manager has this long once its
// clock is started, so that a run with many faults still ends with its
// list: past it no wait waits any more.
inline QElapsedTimer& Reloj() {
    static QElapsedTimer t;
    return t;
}
inline bool FueraDePlazo() { return Reloj().isValid() && Reloj().elapsed() > 225000; }

// Waits for what it is given, woken by each event (the window manager's
// changes of the properties judged reach the program as events).
inline bool Hasta(const std::function<bool()>& cumple, int ms,
                  std::source_location donde = std::source_location::current()) {
    QElapsedTimer t;
    t.start();
    QTimer despierta;
    despierta.start(20);
    while (!cumple()) {
        if (t.elapsed() > ms || FueraDePlazo()) {
            // Where it gave up, for the list that follows.
            std::fprintf(stderr, "gave up waiting at %s:%u after %lld ms\n", donde.file_name(), unsigned(donde.line()),
                         t.elapsed());
            return false;
        }
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// What the window manager says, read from the X server.
class Gestor {
public:
    Gestor() {
        const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        c_ = x11 ? x11->connection() : nullptr;
        if (c_) raiz_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    bool conectado() const { return c_ != nullptr; }

    xcb_atom_t atomo(const char* nombre) {
        if (auto it = atomos_.find(nombre); it != atomos_.end()) return it->second;
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(nombre)), nombre), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return atomos_[nombre] = a;
    }
    std::vector<uint32_t> valores(xcb_window_t w, const char* propiedad) {
        std::vector<uint32_t> v;
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, atomo(propiedad), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
        if (r && r->format == 32) {
            const auto* d = static_cast<const uint32_t*>(xcb_get_property_value(r));
            v.assign(d, d + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return v;
    }
    bool arrancado() { return !valores(raiz_, "_NET_SUPPORTING_WM_CHECK").empty(); }

    static xcb_window_t id(const QWidget* w) { return w && w->internalWinId() ? xcb_window_t(w->internalWinId()) : 0; }

    // Its place in the stacking from the top: 0 the topmost, -1 not there.
    int desdeArriba(const QWidget* w) {
        const std::vector<uint32_t> p = valores(raiz_, "_NET_CLIENT_LIST_STACKING");
        const auto it = std::find(p.begin(), p.end(), id(w));
        return it == p.end() ? -1 : int(p.end() - it) - 1;
    }
    bool encima(const QWidget* a, const QWidget* b) {
        const int pa = desdeArriba(a), pb = desdeArriba(b);
        return pa >= 0 && pb >= 0 && pa < pb;
    }
    // The topmost of the program's windows the window manager shows.
    xcb_window_t arriba(const std::vector<QWidget*>& delPrograma) {
        const std::vector<uint32_t> p = valores(raiz_, "_NET_CLIENT_LIST_STACKING");
        for (auto it = p.rbegin(); it != p.rend(); ++it)
            for (const QWidget* w : delPrograma)
                if (id(w) == *it && w->isVisible() && !iconica(w)) return *it;
        return 0;
    }
    xcb_window_t activa() {
        const std::vector<uint32_t> a = valores(raiz_, "_NET_ACTIVE_WINDOW");
        return a.empty() ? 0 : a.front();
    }
    bool iconica(const QWidget* w) {
        const std::vector<uint32_t> e = valores(id(w), "WM_STATE");
        return !e.empty() && e.front() == 3;
    }
    bool normal(const QWidget* w) {
        const std::vector<uint32_t> e = valores(id(w), "WM_STATE");
        return !e.empty() && e.front() == 1;
    }
    // The window's state as the window manager keeps it, in words.
    QString estadoDicho(const QWidget* w) {
        const std::vector<uint32_t> e = valores(id(w), "WM_STATE");
        if (e.empty()) return QStringLiteral("not managed");
        switch (e.front()) {
        case 0: return QStringLiteral("withdrawn");
        case 1: return estado(w, "_NET_WM_STATE_HIDDEN") ? QStringLiteral("normal, hidden") : QStringLiteral("normal");
        case 3: return QStringLiteral("minimised");
        default: return QStringLiteral("state %1").arg(e.front());
        }
    }
    std::set<QString> acciones(const QWidget* w) {
        std::set<QString> out;
        for (uint32_t a : valores(id(w), "_NET_WM_ALLOWED_ACTIONS")) {
            xcb_get_atom_name_reply_t* r = xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, a), nullptr);
            if (!r) continue;
            out.insert(QString::fromLatin1(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r)));
            std::free(r);
        }
        return out;
    }

    // A request to the window manager, as a pager or the frame's button makes it.
    void pide(xcb_window_t w, const char* tipo, uint32_t d0, uint32_t d1 = 0, uint32_t d2 = 0, uint32_t d3 = 0) {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 32;
        e.window = w;
        e.type = atomo(tipo);
        e.data.data32[0] = d0;
        e.data.data32[1] = d1;
        e.data.data32[2] = d2;
        e.data.data32[3] = d3;
        xcb_send_event(c_, 0, raiz_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&e));
        xcb_flush(c_);
    }
    void pide(const QWidget* w, const char* tipo, uint32_t d0, uint32_t d1 = 0, uint32_t d2 = 0, uint32_t d3 = 0) {
        pide(id(w), tipo, d0, d1, d2, d3);
    }
    void minimiza(const QWidget* w) { pide(w, "WM_CHANGE_STATE", 3 /* IconicState */); }
    void trae(const QWidget* w) { pide(w, "_NET_ACTIVE_WINDOW", 2 /* the user, through a pager */); }
    // The close box, as a pager asks for it.
    void cierra(const QWidget* w) { pide(w, "_NET_CLOSE_WINDOW", 0); }
    // "Show desktop" on or off, as a panel asks for it.
    void escritorio(bool si) { pide(raiz_, "_NET_SHOWING_DESKTOP", si ? 1 : 0); }
    bool estado(const QWidget* w, const char* cual) {
        const std::vector<uint32_t> e = valores(id(w), "_NET_WM_STATE");
        return std::find(e.begin(), e.end(), atomo(cual)) != e.end();
    }
    bool maximizada(const QWidget* w) {
        return estado(w, "_NET_WM_STATE_MAXIMIZED_VERT") && estado(w, "_NET_WM_STATE_MAXIMIZED_HORZ");
    }
    // The frame's maximise button, and its roll-up one.
    void alternaMaximizada(const QWidget* w) {
        pide(w, "_NET_WM_STATE", 2 /* toggle */, atomo("_NET_WM_STATE_MAXIMIZED_VERT"),
             atomo("_NET_WM_STATE_MAXIMIZED_HORZ"), 2);
    }
    void enrolla(const QWidget* w) { pide(w, "_NET_WM_STATE", 1 /* add */, atomo("_NET_WM_STATE_SHADED"), 0, 2); }
    // The window w is transient for, 0 for none.
    xcb_window_t dueno(const QWidget* w) {
        const std::vector<uint32_t> v = valores(id(w), "WM_TRANSIENT_FOR");
        return v.empty() ? 0 : v.front();
    }
    // Once the window manager has dealt with all that was asked of it
    // before, and the program with what it reported: it answers a request
    // for a frame's extents in turn, and its answer reaches the program
    // after all it sent before; twice, for what it does once idle done
    // between the two. Then again while the program waits for the window
    // manager itself, or has acted on what it answered.
    bool alDia(std::source_location donde = std::source_location::current()) {
        for (int vez = 0; vez < 10; ++vez) {
            const unsigned long antes = window::WindowManagerRounds();
            for (int i = 0; i < 2; ++i)
                if (!idaYVuelta(donde)) return false;
            if (!Hasta([] { return !window::AwaitingWindowManager(); }, 15000, donde)) return false;
            if (window::WindowManagerRounds() == antes) return true;
        }
        return false;
    }
    bool viendoEscritorio() {
        const std::vector<uint32_t> v = valores(raiz_, "_NET_SHOWING_DESKTOP");
        return !v.empty() && v.front() == 1;
    }
    // What a press the user makes in w gives the program: the X server's time
    // of now, which it stamps its next requests with (a window manager lets
    // a window come forward over the one the user is at only from a request
    // no older than the user's last action there). For a button pressed
    // through the program rather than through the X server.
    bool aLaHora(const QWidget* w, std::source_location donde = std::source_location::current()) {
        const xcb_atom_t a = atomo("NORVALTA_TEST_AHORA");
        return llegaTras(id(w), a, [&] { xcb_change_property(c_, XCB_PROP_MODE_APPEND, id(w), a, XCB_ATOM_STRING, 8, 0, nullptr); },
                         donde);
    }

    // The user's click at p of w (its own coordinates), through the X server.
    void clic(const QWidget* w, QPoint p) {
        const QPoint g = w->mapToGlobal(p);
        pulsa(int16_t(g.x()), int16_t(g.y()));
    }

    // The user's click on the window's title bar, through the X server: the
    // window manager takes it as the user's. Towards the middle, where no
    // window of the program above it covers the title; false, and no click,
    // where they cover all of it (the task bar brings such a window).
    bool clicEnTitulo(const QWidget* w) {
        xcb_translate_coordinates_reply_t* r =
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, id(w), raiz_, 0, 0), nullptr);
        if (!r) return false;
        const int x = r->dst_x, y = r->dst_y;
        std::free(r);
        const std::vector<uint32_t> marco = valores(id(w), "_NET_FRAME_EXTENTS");
        const int arribaMarco = marco.size() == 4 ? int(marco[2]) : 0;
        const int cy = arribaMarco > 4 ? y - arribaMarco / 2 : y + 2;
        // A title off the screen takes no click (the X server would put the
        // pointer on whatever lies at the edge).
        if (cy < 0) return false;
        // Away from the last press where the title leaves room, so as not
        // to wait for the double-click time.
        std::vector<int> libres;
        for (const int dx : {0, -w->width() / 5, w->width() / 5, -w->width() / 3, w->width() / 3})
            if (!tapado(w, QPoint(x + w->width() / 2 + dx, cy))) libres.push_back(x + w->width() / 2 + dx);
        if (libres.empty()) return false;
        int cx = libres.front();
        for (const int l : libres)
            if (!cercaDeLaUltima(l, cy, false)) {
                cx = l;
                break;
            }
        pulsa(int16_t(cx), int16_t(cy));
        enTitulo_ = QPoint(cx, cy);
        return true;
    }
    // Where the last click on a title went.
    QPoint dondeEnTitulo() const { return enTitulo_; }

    // p of the screen lies on a window of the program stacked above w.
    bool tapado(const QWidget* w, QPoint p) {
        const std::vector<uint32_t> pila = valores(raiz_, "_NET_CLIENT_LIST_STACKING");
        auto it = std::find(pila.begin(), pila.end(), id(w));
        if (it == pila.end()) return false;
        for (++it; it != pila.end(); ++it)
            for (const QWidget* x : QApplication::topLevelWidgets())
                if (id(x) == *it && x->isVisible() && !iconica(x) && x->frameGeometry().contains(p)) return true;
        return false;
    }

private:
    // What haz asks for, then the new value of w's property a as the program
    // takes it in.
    bool llegaTras(xcb_window_t w, xcb_atom_t a, const std::function<void()>& haz, std::source_location donde) {
        struct Llega : QAbstractNativeEventFilter {
            xcb_window_t w;
            xcb_atom_t a;
            bool llego = false;
            bool nativeEventFilter(const QByteArray& tipo, void* m, qintptr*) override {
                const auto* e = static_cast<const xcb_generic_event_t*>(m);
                if (tipo == "xcb_generic_event_t" && (e->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
                    const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
                    if (p->window == w && p->atom == a && p->state == XCB_PROPERTY_NEW_VALUE) llego = true;
                }
                return false;
            }
        } llega;
        llega.w = w;
        llega.a = a;
        qApp->installNativeEventFilter(&llega);
        haz();
        xcb_flush(c_);
        const bool ok = Hasta([&] { return llega.llego; }, 5000, donde);
        qApp->removeNativeEventFilter(&llega);
        return ok;
    }

    // One request the window manager answers in turn, and its answer taken
    // in by the program as it takes in every event, in order.
    bool idaYVuelta(std::source_location donde) {
        if (!testigo_) {
            testigo_ = xcb_generate_id(c_);
            const uint32_t mascara = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_create_window(c_, XCB_COPY_FROM_PARENT, testigo_, raiz_, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                              XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mascara);
        }
        const xcb_atom_t extents = atomo("_NET_FRAME_EXTENTS");
        const bool ok = llegaTras(testigo_, extents, [&] {
            xcb_delete_property(c_, testigo_, extents);
            pide(testigo_, "_NET_REQUEST_FRAME_EXTENTS", 0);
        }, donde);
        // What the program does at what came before it.
        QApplication::processEvents();
        return ok;
    }

    // One click at (x, y) of the screen, never taken for the second of a
    // double click (at which a window manager maximises a window by its
    // title, and xfwm4 drops the click). A press near the last one counts
    // with it within the double-click time (openbox's 500 ms the longest of
    // the three); xfwm4, still deciding what a press was, takes any press
    // within its 250 ms after it for the second. A user's separate clicks
    // are that far apart: so are these, under every window manager.
    void pulsa(int16_t x, int16_t y) {
        // The pointer goes there at once, as before any wait.
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, raiz_, x, y, 0);
        xcb_flush(c_);
        QTimer despierta;
        despierta.start(20);
        while (cercaDeLaUltima(x, y)) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        xcb_test_fake_input(c_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c_);
        ultima().donde = QPoint(x, y);
        ultima().cuando.start();
    }
    struct Pulsacion {
        QPoint donde;
        QElapsedTimer cuando;
    };
    static Pulsacion& ultima() {
        static Pulsacion p;
        return p;
    }
    // Taken with the last press for a double click (openbox and metacity
    // measure a few pixels; 40 leaves room).
    static bool cercaDeLaUltima(int x, int y, bool enCualquierSitio = true) {
        const Pulsacion& u = ultima();
        if (!u.cuando.isValid()) return false;
        return (enCualquierSitio && u.cuando.elapsed() < 300) ||
               (u.cuando.elapsed() < 600 && (QPoint(x, y) - u.donde).manhattanLength() < 40);
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t raiz_ = 0;
    xcb_window_t testigo_ = 0;
    QPoint enTitulo_;
    std::map<std::string, xcb_atom_t> atomos_;
};

// Ends what it started on every way out.
struct Proceso : QProcess {
    ~Proceso() override {
        if (state() == QProcess::NotRunning) return;
        terminate();
        if (waitForFinished(5000)) return;
        kill();
        waitForFinished(5000);
    }
};

// Starts an X server with the window manager nombre and runs the test
// prueba (a disabled one) in a copy of this program there, with
// NORVALTA_TEST_WM set to nombre; fails, never skips, when either is missing.
inline void CorreEnGestor(const QString& nombre, const QString& prueba) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb is not installed (scripts/install-deps.sh)";
    const QString wm = QStandardPaths::findExecutable(nombre);
    ASSERT_FALSE(wm.isEmpty()) << nombre.toStdString() << " is not installed (scripts/install-deps.sh)";
    Proceso servidor;
    servidor.setStandardErrorFile(QProcess::nullDevice());
    // It picks a free display and says which.
    servidor.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                          QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(servidor.waitForStarted(10000)) << "Xvfb did not start";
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
    gestor.setProcessEnvironment(env);
    gestor.setStandardOutputFile(QProcess::nullDevice());
    gestor.setStandardErrorFile(QProcess::nullDevice());
    // metacity without a compositor to wait for. The X server has no panel,
    // so a window kept on the screen takes the whole of it, which metacity
    // would take for an old program's full screen. xfwm4 needs a message bus
    // of its own.
    if (nombre == QLatin1String("metacity")) {
        gestor.start(wm, {QStringLiteral("--no-composite"), QStringLiteral("--no-force-fullscreen")});
    } else if (nombre == QLatin1String("xfwm4")) {
        const QString bus = QStandardPaths::findExecutable(QStringLiteral("dbus-run-session"));
        ASSERT_FALSE(bus.isEmpty()) << "dbus-run-session is not installed (scripts/install-deps.sh)";
        gestor.start(bus, {wm, QStringLiteral("--compositor=off")});
    } else {
        gestor.start(wm, QStringList{});
    }
    ASSERT_TRUE(gestor.waitForStarted(10000)) << nombre.toStdString() << " did not start";
    env.insert(QStringLiteral("NORVALTA_TEST_WM"), nombre);
    Proceso copia;
    copia.setProcessEnvironment(env);
    copia.setProcessChannelMode(QProcess::MergedChannels);
    copia.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + prueba});
    ASSERT_TRUE(copia.waitForStarted(10000));
    const bool acabo = copia.waitForFinished(280000);
    const QString salida = QString::fromLocal8Bit(copia.readAll());
    ASSERT_TRUE(acabo) << "the copy did not finish:\n" << salida.toStdString();
    ASSERT_EQ(gestor.state(), QProcess::Running) << nombre.toStdString() << " ended during the run";
    EXPECT_EQ(copia.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("[       OK ] ") + prueba)) << salida.toStdString();
}

}  // namespace testsupport
