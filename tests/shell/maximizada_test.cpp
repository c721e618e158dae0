// The windows that maximise themselves, under a real window manager
// (openbox, metacity, xfwm4): opened from the menu, each is maximised every
// time it opens, as the window manager reports it (its state, and its frame
// filling the work area), and is maximised again once the window manager
// takes that away (its button or a pager, whatever the window offers).
//
// The outer tests start an X server and the window manager and run the
// judging test in a copy of this program there; none of them skips.

#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/forms.h"
#include "support/EnGestor.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

using testsupport::Gestor;
using testsupport::Hasta;

// Long enough for a window manager on a busy machine; a wait ends as soon
// as what it waits for holds.
constexpr int kPlazo = 15000;

class Maximizada : public testsupport::EnGestor {
protected:
    // The work area the window manager maximises into.
    QRect areaDeTrabajo() {
        const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(conexion())).data->root;
        const std::vector<uint32_t> a = gx.valores(raiz, "_NET_WORKAREA");
        if (a.size() < 4) return {};
        return QRect(int(a[0]), int(a[1]), int(a[2]), int(a[3]));
    }
    // The window's frame on the screen, as the X server has it.
    QRect marco(const QWidget* w) {
        xcb_connection_t* c = conexion();
        const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, Gestor::id(w)), nullptr);
        xcb_translate_coordinates_reply_t* t =
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, Gestor::id(w), raiz, 0, 0), nullptr);
        QRect r;
        if (g && t) {
            r = QRect(t->dst_x, t->dst_y, g->width, g->height);
            const std::vector<uint32_t> e = gx.valores(Gestor::id(w), "_NET_FRAME_EXTENTS");
            if (e.size() == 4) r.adjust(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
        }
        std::free(g);
        std::free(t);
        return r;
    }
    // Maximised as the user sees it: the state, and the frame on the whole
    // work area (a few pixels either way).
    bool llena(const QWidget* w) {
        if (!w || !gx.normal(w) || !gx.maximizada(w)) return false;
        const QRect a = areaDeTrabajo(), m = marco(w);
        auto cerca = [](int x, int y) { return std::abs(x - y) <= 4; };
        return !a.isEmpty() && cerca(m.left(), a.left()) && cerca(m.top(), a.top()) && cerca(m.right(), a.right()) &&
               cerca(m.bottom(), a.bottom());
    }
    QString como(const QWidget* w) {
        const QRect m = marco(w), a = areaDeTrabajo();
        return QStringLiteral("state %1, frame %2x%3+%4+%5 on a work area of %6x%7+%8+%9, %10")
            .arg(gx.maximizada(w) ? QStringLiteral("maximised") : QStringLiteral("not maximised"))
            .arg(m.width()).arg(m.height()).arg(m.x()).arg(m.y())
            .arg(a.width()).arg(a.height()).arg(a.x()).arg(a.y())
            .arg(gx.acciones(w).count(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ")) ? QStringLiteral("a maximise offered")
                                                                                    : QStringLiteral("no maximise offered"));
    }

    // The menu item orden, which shows a window to answer: once it is up it
    // is judged maximised, un-maximised by the window manager and judged
    // again, then closed.
    void abre(const QString& que, const char* orden) {
        QAction* a = m_->menu(QString::fromLatin1(orden));
        if (!a || !a->isEnabled()) return falla(que + QStringLiteral(": no menu item ") + QLatin1String(orden));
        bool juzgando = false, vista = false;
        QTimer t;
        t.setInterval(20);
        QObject::connect(&t, &QTimer::timeout, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (juzgando || vista || !d || !d->isVisible() || !Gestor::id(d) || !gx.normal(d)) return;
            juzgando = vista = true;
            QPointer<QWidget> w = d;
            mira(que + u' ' + QString::fromLatin1(d->metaObject()->className()), w);
            if (auto* dlg = qobject_cast<QDialog*>(w.data())) dlg->reject();
            else if (w) w->close();
            juzgando = false;
        });
        t.start();
        a->trigger();
        t.stop();
        if (!vista) falla(que + QStringLiteral(": no window to answer shown"));
        std::fprintf(stderr, "%s: done\n", qPrintable(que));
    }

    void mira(const QString& que, const QPointer<QWidget>& w) {
        if (!Hasta([&] { return llena(w); }, kPlazo))
            return falla(que + QStringLiteral(": not maximised as it opens (") + como(w) + u')');
        // The window manager's own un-maximise, as its button or a pager
        // asks for it: once it has dealt with it, maximised again.
        gx.pide(w, "_NET_WM_STATE", 0 /* remove */, gx.atomo("_NET_WM_STATE_MAXIMIZED_VERT"),
                gx.atomo("_NET_WM_STATE_MAXIMIZED_HORZ"), 2 /* the user */);
        gx.alDia();
        if (!Hasta([&] { return llena(w); }, kPlazo))
            falla(que + QStringLiteral(": un-maximised by the window manager for good (") + como(w) + u')');
    }

    static xcb_connection_t* conexion() {
        return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    }
};

TEST_F(Maximizada, DISABLED_EnGestor) {
    // A company with entries, and an earlier year beside each year judged
    // (its column is filled): the 2007 model and the 1990 one.
    for (int anio : {kYear - 1, 2006, 2005}) createYear(anio);
    for (int anio : {kYear, kYear - 1, 2006, 2005}) {
        addAccount(QStringLiteral("572000001"), QStringLiteral("Banco"), anio);
        addAccount(QStringLiteral("700000001"), QStringLiteral("Ventas"), anio);
        for (int i = 1; i <= 3; ++i)
            postEntry(QDate(anio, i, 10), {{QStringLiteral("572000001"), 100.0 * i, 0}, {QStringLiteral("700000001"), 0, 100.0 * i}},
                      0, anio);
    }
    arrancaEnGestor();
    if (HasFatalFailure()) return;
    // "Desea obtener el Balance con desglose...": Yes.
    respuestasGrabadas();

    for (int anio : {kYear, 2006}) {
        if (!m_->Combo1->setText(QString::number(anio))) {
            falla(QStringLiteral("the year %1 is not offered").arg(anio));
            continue;
        }
        for (int vez = 1; vez <= 3; ++vez)
            for (const char* orden : {"mnuSituacion", "mnuPyG"})
                abre(QStringLiteral("%1 in %2, opening %3").arg(QLatin1String(orden)).arg(anio).arg(vez), orden);
    }
    juzga();
}

NORVALTA_TEST_EN_GESTORES(MaximizadaX11, LaVentanaQueSeMaximizaSigueMaximizada, "Maximizada.DISABLED_EnGestor");

}  // namespace
