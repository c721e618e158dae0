// Where the keys go under a real window manager (openbox, metacity, xfwm4):
// a window that opens for the user to type in is active; after a modal
// window closes the active window is the one on top; a window opened from
// another gives the focus back to it as it closes.
//
// The outer tests start an X server and the window manager and run the
// judging test in a copy of this program there; none of them skips.

#include "assets/Form100.h"
#include "assets/Form99.h"
#include "books/Form5.h"
#include "journal/Form57.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/EnGestor.h"
#include "tax/Form97.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>

namespace {

using testsupport::Gestor;
using testsupport::Hasta;

class Foco : public testsupport::EnGestor {
protected:
    // The topmost of the program's windows the window manager shows.
    QWidget* arriba() {
        std::vector<QWidget*> ws;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && Gestor::id(t) && gx.normal(t)) ws.push_back(t);
        const xcb_window_t x = gx.arriba(ws);
        for (QWidget* t : ws)
            if (Gestor::id(t) == x) return t;
        return nullptr;
    }
    static QString nombre(const QWidget* w) {
        return w ? QString::fromLatin1(w->metaObject()->className()) : QStringLiteral("none");
    }
    QWidget* activa() {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (Gestor::id(t) && Gestor::id(t) == gx.activa()) return t;
        return nullptr;
    }
    // w active for the window manager and for the program (the keys go to it).
    bool activaYa(const QWidget* w) { return w && gx.activa() == Gestor::id(w) && QApplication::activeWindow() == w; }
    void espera(const QString& que, const QWidget* w) {
        if (!Hasta([&] { return activaYa(w); }, 5000))
            falla(QStringLiteral("%1: %2 is not active (%3 is, %4 on top)").arg(que, nombre(w), nombre(activa()), nombre(arriba())));
    }

    // Runs abre, which shows a window to answer; once that one is up and
    // active, it is closed by its close box.
    void cierraAlSalir(const std::function<void()>& abre) {
        QTimer t;
        t.setInterval(20);
        QObject::connect(&t, &QTimer::timeout, [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (d && d->isVisible() && gx.normal(d) && gx.activa() == Gestor::id(d) && !d->property("focoCerrada").toBool()) {
                d->setProperty("focoCerrada", true);
                gx.cierra(d);
            }
        });
        t.start();
        abre();
        t.stop();
    }

};

TEST_F(Foco, DISABLED_EnGestor) {
    arrancaEnGestor();
    if (HasFatalFailure()) return;

    // A window to answer asked from the main window while a maximised
    // working window lies above it: once it closes, the keys go to the
    // window on top.
    {
        Form97& declaracion = forms::show<Form97>();
        declaracion.showMaximized();
        ASSERT_TRUE(Hasta([&] { return gx.normal(&declaracion) && declaracion.isMaximized() && activaYa(&declaracion); }, 5000));
        const std::pair<const char*, std::function<void()>> modales[] = {
            {"the journal's options", [&] { m_->menu(QStringLiteral("mnuVerDiario"))->trigger(); }},
            {"a message box", [] {
                 msgbox::setAnswerer({});
                 msgbox::MsgBox(QStringLiteral("uno"), msgbox::vbOKOnly);
             }},
        };
        for (const auto& [que, abre] : modales) {
            gx.trae(m_);
            if (!Hasta([&] { return activaYa(m_); }, 5000)) {
                falla(QStringLiteral("%1: the main window was not brought forward").arg(QLatin1String(que)));
                continue;
            }
            cierraAlSalir(abre);
            respuestasGrabadas();
            QWidget* top = nullptr;
            if (!Hasta([&] { return (top = arriba()) && activaYa(top); }, 5000))
                falla(QStringLiteral("%1 from the main window under a maximised Form97, once closed: %2 active, %3 on top")
                          .arg(QLatin1String(que), nombre(activa()), nombre(arriba())));
        }
        cierraMenos();
    }

    // The journal's search opens active: what the user types goes into it.
    {
        Form5& diario = forms::show<Form5>();
        ASSERT_TRUE(Hasta([&] { return activaYa(&diario); }, 5000));
        m_->menu(QStringLiteral("mnuBuscarAs"))->trigger();
        ASSERT_TRUE(forms::isLoaded<Form57>());
        espera(QStringLiteral("the journal's search as it opens"), &forms::form<Form57>());
        cierraMenos();
    }

    // The locations opened from the asset register give the focus back to
    // it as they close.
    {
        Form99& registro = forms::show<Form99>();
        ASSERT_TRUE(Hasta([&] { return activaYa(&registro); }, 5000));
        registro.mnuCentros->trigger();
        ASSERT_TRUE(forms::isLoaded<Form100>());
        Form100& centros = forms::form<Form100>();
        espera(QStringLiteral("the locations as they open"), &centros);
        gx.cierra(&centros);
        ASSERT_TRUE(Hasta([&] { return !forms::isLoaded<Form100>() || !centros.isVisible(); }, 5000));
        espera(QStringLiteral("the asset register once the locations closed"), &registro);
        cierraMenos();
    }

    juzga();
}

NORVALTA_TEST_EN_GESTORES(FocoX11, LasTeclasVanALaVentanaQueSeVe, "Foco.DISABLED_EnGestor");

}  // namespace
