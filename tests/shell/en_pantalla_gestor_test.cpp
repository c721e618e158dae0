// A window framed late by a busy window manager still ends on the screen,
// title bar and all, under openbox, metacity and xfwm4: the window manager
// is held (the X server grabbed) while the window shows and for a while
// after, as on a loaded machine, then let go.

#include "platform/window.h"
#include "support/EnGestor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScopedPointer>
#include <QScreen>
#include <QWidget>

namespace {

using testsupport::Gestor;
using testsupport::Hasta;

TEST(EnPantalla, DISABLED_EnGestor) {
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    Gestor g;
    ASSERT_TRUE(g.conectado());
    ASSERT_TRUE(Hasta([&] { return g.arrancado(); }, 15000)) << "the window manager did not start";
    // Done starting: it answers.
    ASSERT_TRUE(Hasta([&] { return g.alDia(); }, 30000)) << "the window manager did not answer";
    QScopedPointer<QObject> guarda(window::KeepWindowsOnScreen());
    xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();

    // Its inside placed at the top left corner of the screen: framed there,
    // its title bar would lie above the screen.
    QWidget w;
    w.setWindowTitle(QStringLiteral("Tarde"));
    w.setGeometry(area.left(), area.top(), 400, 300);
    xcb_grab_server(c);
    xcb_flush(c);
    w.show();
    // Held past what a quiet machine takes to frame a window, the program's
    // own events going on meanwhile.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000) QApplication::processEvents(QEventLoop::AllEvents, 50);
    xcb_ungrab_server(c);
    xcb_flush(c);

    auto marco = [&] {
        QRect r;
        xcb_get_geometry_reply_t* geo = xcb_get_geometry_reply(c, xcb_get_geometry(c, Gestor::id(&w)), nullptr);
        xcb_translate_coordinates_reply_t* tr =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, Gestor::id(&w), raiz, 0, 0), nullptr);
        const std::vector<uint32_t> e = g.valores(Gestor::id(&w), "_NET_FRAME_EXTENTS");
        if (geo && tr && e.size() == 4)
            r = QRect(tr->dst_x, tr->dst_y, geo->width, geo->height).adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
        std::free(geo);
        std::free(tr);
        return r;
    };
    ASSERT_TRUE(Hasta([&] { return g.normal(&w) && !marco().isEmpty(); }, 15000)) << "the window was not framed";
    // What the program does once the window manager has framed it, done.
    ASSERT_TRUE(g.alDia());
    EXPECT_TRUE(Hasta([&] { return area.contains(marco()); }, 15000))
        << "the frame lies at " << marco().x() << "," << marco().y() << " " << marco().width() << "x" << marco().height()
        << ", off a screen of " << area.width() << "x" << area.height();
}

NORVALTA_TEST_EN_GESTORES(EnPantallaX11, LaVentanaEnmarcadaTardeQuedaEnLaPantalla, "EnPantalla.DISABLED_EnGestor");

}  // namespace
