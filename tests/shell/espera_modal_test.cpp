// A window shown to be answered under a real window manager (openbox,
// metacity, xfwm4): minimised by the window manager, or hidden by "show
// desktop" and brought back, it is still up to be answered; its caller
// goes on only once it is closed, and then the program takes input again.
//
// The outer tests start an X server and the window manager and run the
// judging test in a copy of this program there; none of them skips.

#include "accounts/Form73.h"
#include "journal/Editor.h"
#include "journal/Form7.h"
#include "matching/Form86.h"
#include "platform/grid.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/forms.h"
#include "support/EnGestor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using testsupport::Gestor;
using testsupport::Hasta;

// Steps run one after another from whatever event loop is running (the
// modal one included): each waits for its condition, polled, up to its
// give-up, then acts. None runs inside another, so a modal loop that ends
// returns to its caller at once.
class Guion : public QObject {
public:
    void paso(const QString& espera, std::function<bool()> listo, std::function<void()> luego = {}, int ms = 5000) {
        pasos_.push_back({espera, std::move(listo), std::move(luego), ms});
    }
    void empieza() {
        reloj_.start();
        connect(&t_, &QTimer::timeout, this, [this] { mira(); });
        t_.start(20);
    }
    bool acabado() const { return i_ >= pasos_.size(); }
    QString fallo;
    std::function<void()> alFallar;
    std::function<QString()> detalle;

private:
    struct Paso {
        QString espera;
        std::function<bool()> listo;
        std::function<void()> luego;
        int ms;
    };
    void mira() {
        if (acabado()) return t_.stop();
        Paso& p = pasos_[i_];
        if (!p.listo()) {
            if (reloj_.elapsed() <= p.ms) return;
            if (fallo.isEmpty()) fallo = QStringLiteral("gave up waiting for: ") + p.espera + (detalle ? u' ' + detalle() : QString());
            i_ = pasos_.size();
            t_.stop();
            if (alFallar) alFallar();
            return;
        }
        ++i_;
        reloj_.restart();
        if (p.luego) p.luego();
    }
    std::vector<Paso> pasos_;
    size_t i_ = 0;
    QElapsedTimer reloj_;
    QTimer t_;
};

// Presses that reached a window of the program (one blocked by a modal
// window gets none): w's, or, when otras, any window's but w's.
class Pulsaciones : public QObject {
public:
    explicit Pulsaciones(QWidget* w, bool otras = false) : w_(w), otras_(otras) { qApp->installEventFilter(this); }
    int n = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress && e->spontaneous() && o->isWidgetType() &&
            (static_cast<QWidget*>(o)->window() == w_) != otras_)
            ++n;
        return false;
    }

private:
    QPointer<QWidget> w_;
    bool otras_;
};

// Minimises of a window, as the window system reports them.
class Minimizaciones : public QObject {
public:
    explicit Minimizaciones(QWidget* w) : w_(w) { w->installEventFilter(this); }
    int n = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == w_ && e->type() == QEvent::WindowStateChange && w_->isMinimized()) ++n;
        return false;
    }

private:
    QPointer<QWidget> w_;
};

// A point of w where a press does nothing: over the window's own ground,
// a frame or a label.
QPoint Neutro(QWidget* w) {
    for (int y = 4; y < w->height(); y += 6)
        for (int x = 4; x < w->width(); x += 6) {
            QWidget* c = w->childAt(x, y);
            if (!c || qobject_cast<QLabel*>(c) || QByteArray(c->metaObject()->className()) == "QWidget" ||
                QByteArray(c->metaObject()->className()) == "QFrame" || c->inherits("elastic::Elastic"))
                return {x, y};
        }
    return {2, 2};
}

// The button that leaves a window without a close box.
QPushButton* Salida(QWidget* w) {
    for (const char* t : {"Cancelar", "No contabilizar", "Salir"})
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->isVisible() && b->text().remove(u'&').trimmed() == QLatin1String(t)) return b;
    return nullptr;
}

class EsperaModal : public testsupport::EnGestor {
protected:
    // One window to answer: abre shows it (and returns once it is done);
    // the window manager minimises it, shows the desktop and back, then
    // closes it as its close box does.
    void fila(const QString& que, const std::function<void()>& abre, const std::function<void(QWidget*)>& cierra = {}) {
        QPointer<QWidget> w;
        bool volvio = false;
        std::unique_ptr<Pulsaciones> otras;
        std::unique_ptr<Pulsaciones> propia;
        std::unique_ptr<Minimizaciones> minimizaciones;
        QElapsedTimer pedida;
        pedida.start();
        Guion g;
        auto falla = [&](const QString& x) { this->falla(que + QStringLiteral(": ") + x); };
        auto sigueArriba = [&](const QString& tras) {
            if (volvio) falla(QStringLiteral("the caller went on after ") + tras);
            else if (!w || !w->isVisible()) falla(QStringLiteral("no longer shown after ") + tras);
            else if (QApplication::activeModalWidget() != w) falla(QStringLiteral("no longer blocks after ") + tras);
        };
        g.paso(QStringLiteral("a window to answer shown, taken by the window manager and active"), [&] {
            QWidget* d = QApplication::activeModalWidget();
            if (!d || !d->isVisible() || !gx.normal(d) || !d->windowHandle()->isExposed() || gx.activa() != Gestor::id(d))
                return false;
            w = d;
            minimizaciones = std::make_unique<Minimizaciones>(d);
            return true;
        }, [&] {
            if (gx.acciones(w).count(QStringLiteral("_NET_WM_ACTION_MINIMIZE"))) gx.minimiza(w);
            else minimizada_ = true;  // nothing to minimise it with
            pedida.restart();
        });
        // Refused (the window shown again), or the program's windows taken
        // down with it: then brought back from the task bar.
        auto todasAbajo = [&] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t != w && t->isVisible() && Gestor::id(t) && gx.normal(t)) return false;
            return true;
        };
        g.paso(QStringLiteral("the minimise refused, or the program's windows minimised with it"), [&] {
            if (w && (gx.iconica(w) || minimizaciones->n > 0)) minimizada_ = true;
            // Asked again while the window manager is still taking the window
            // (openbox lets some requests go for seconds after a window maps).
            if (w && !minimizada_ && pedida.elapsed() > 700) {
                gx.minimiza(w);
                pedida.restart();
            }
            if (!w || volvio) return true;
            if (!minimizada_) return false;
            return (gx.normal(w) && !w->isMinimized() && w->windowHandle()->isExposed()) || (gx.iconica(w) && todasAbajo());
        }, [&] {
            sigueArriba(QStringLiteral("a minimise"));
            if (w && gx.iconica(w)) gx.trae(w);
        }, 20000);
        g.paso(QStringLiteral("the program's windows shown again"), [&] {
            return !w || volvio ||
                   (gx.normal(w) && w->windowHandle()->isExposed() && gx.normal(m_) && m_->windowHandle()->isExposed());
        }, [&] {
            sigueArriba(QStringLiteral("a minimise and back"));
            gx.escritorio(true);
        });
        // The main window hidden with the desktop (the window to answer may
        // stay, as one that cannot be minimised does).
        g.paso(QStringLiteral("the desktop shown"), [&] {
            return !w || volvio || (gx.viendoEscritorio() && (gx.iconica(m_) || !m_->windowHandle()->isExposed()));
        }, [&] { gx.escritorio(false); });
        g.paso(QStringLiteral("the windows back from the desktop"), [&] {
            return !w || volvio ||
                   (!gx.viendoEscritorio() && gx.normal(w) && w->windowHandle()->isExposed() && gx.normal(m_) &&
                    m_->windowHandle()->isExposed());
        }, [&] {
            sigueArriba(QStringLiteral("the desktop shown and back"));
            propia = std::make_unique<Pulsaciones>(w.data());
            otras = std::make_unique<Pulsaciones>(w.data(), true);
            gx.clic(m_, Neutro(m_));
            if (w) gx.clic(w, Neutro(w));
            pedida.restart();
        });
        // The press on the window to answer reached it, the one on the main
        // window before it did not.
        g.paso(QStringLiteral("the press on the window to answer"), [&] {
            if (!w || volvio || propia->n > 0) return true;
            // Again where the window is now, while it is still being placed.
            if (pedida.elapsed() > 700) {
                gx.clic(w, Neutro(w));
                pedida.restart();
            }
            return false;
        }, [&] {
            if (otras->n > 0) falla(QStringLiteral("another window took a press while it was up"));
            if (w && cierra) cierra(w);
            else if (w) gx.cierra(w);
            pedida.restart();
        });
        g.paso(QStringLiteral("the caller going on after the close"), [&] {
            // Without a close box, closed by its button that leaves it.
            if (w && !volvio && !cierra && pedida.elapsed() > 1000) {
                if (QPushButton* b = Salida(w)) gx.clic(b, b->rect().center());
                pedida.restart();
            }
            return volvio;
        }, [&] {
            if (w && w->isVisible()) falla(QStringLiteral("its caller went on while it is still shown"));
            otras = std::make_unique<Pulsaciones>(nullptr, true);
            gx.clic(m_, Neutro(m_));
        });
        g.paso(QStringLiteral("a press taken after the close"), [&] { return otras->n > 0; });
        minimizada_ = false;
        // Given up: whatever is still up to be answered goes, so that the
        // caller returns and the next row runs.
        QTimer rescate;
        rescate.setInterval(500);
        QObject::connect(&rescate, &QTimer::timeout, [&] {
            for (QWidget* d : QApplication::topLevelWidgets())
                if (!volvio && d->isVisible() && window::ToAnswer(d)) {
                    if (auto* dlg = qobject_cast<QDialog*>(d)) dlg->reject();
                    d->close();
                }
        });
        g.alFallar = [&] { rescate.start(); };
        g.detalle = [&] {
            if (!w) return QStringLiteral("(no window)");
            return QStringLiteral("(%1: %2, %3 minimised %4 times, %5, the desktop %6, %7)")
                .arg(QString::fromLatin1(w->metaObject()->className()),
                     gx.iconica(w) ? QStringLiteral("iconic") : gx.normal(w) ? QStringLiteral("normal") : QStringLiteral("withdrawn"),
                     w->isMinimized() ? QStringLiteral("minimised") : QStringLiteral("not minimised"))
                .arg(minimizaciones ? minimizaciones->n : -1)
                .arg(w->windowHandle()->isExposed() ? QStringLiteral("exposed") : QStringLiteral("not exposed"),
                     gx.viendoEscritorio() ? QStringLiteral("shown") : QStringLiteral("not shown"),
                     volvio ? QStringLiteral("returned") : QStringLiteral("waiting")) +
                   QStringLiteral(" stacked from the top: ") + apilado();
        };
        g.empieza();
        abre();
        volvio = true;
        if (!Hasta([&] { return g.acabado(); }, 30000)) g.fallo = QStringLiteral("the steps did not end");
        rescate.stop();
        if (!g.fallo.isEmpty()) falla(g.fallo);
        if (w && w->isVisible()) w->close();
        std::fprintf(stderr, "%s: done\n", qPrintable(que));
    }

    // The program's windows the window manager lists, from the top, with
    // the active one marked.
    QString apilado() {
        QStringList out;
        std::vector<QWidget*> ws;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->internalWinId()) ws.push_back(t);
        std::sort(ws.begin(), ws.end(), [&](QWidget* a, QWidget* b) { return gx.desdeArriba(a) < gx.desdeArriba(b); });
        for (QWidget* t : ws)
            if (gx.desdeArriba(t) >= 0)
                out << QString::fromLatin1(t->metaObject()->className()) + (gx.iconica(t) ? QStringLiteral(" iconic") : QString()) +
                           (gx.activa() == Gestor::id(t) ? QStringLiteral(" active") : QString());
        return out.join(QStringLiteral(", "));
    }

    bool minimizada_ = false;
};

TEST_F(EsperaModal, DISABLED_EnGestor) {
    const int factura = postEntry(QDate(2024, 3, 1), {{QStringLiteral("443000004"), 121, 0}, {QStringLiteral("157200003"), 0, 121}});
    arrancaEnGestor();
    if (HasFatalFailure()) return;

    // The entry editor from the matching window's "Ver Asiento": the grid is
    // refilled once the editor is closed.
    {
        Form86& t = forms::show<Form86>();
        ASSERT_TRUE(Hasta([&] { return gx.normal(&t); }, 5000));
        int r = 1;
        while (r < t.VSF1->Rows() && t.VSF1->TextMatrix(r, Form86::cAsiento).toInt() != factura) ++r;
        ASSERT_LT(r, t.VSF1->Rows());
        fila(QStringLiteral("Form7 from Form86's Ver Asiento"), [&] {
            t.Fila = r;
            t.mnuVerAs_Click();
        });
        // The editor already open as a working window.
        forms::show<Form7>();
        ASSERT_TRUE(Hasta([&] { return gx.normal(&forms::form<Form7>()); }, 5000));
        fila(QStringLiteral("Form7 open, from Form86's Ver Asiento"), [&] {
            t.Fila = r;
            t.mnuVerAs_Click();
        });
        forms::unload(&t);
    }
    // What the main window's menus show to be answered.
    for (const char* orden : {"mnuVerDiario", "mnuMovCta", "mnuSituacion"}) {
        QAction* a = m_->menu(QString::fromLatin1(orden));
        ASSERT_TRUE(a) << orden;
        fila(QString::fromLatin1(orden), [a] { a->trigger(); });
    }
    // The chooser has no close box: it goes with the company chosen again.
    fila(QStringLiteral("mnuSelEmpresa"), [&] { m_->menu(QStringLiteral("mnuSelEmpresa"))->trigger(); }, [&](QWidget* d) {
        if (auto* c = qobject_cast<Form70*>(d)) gx.clic(c->Command1, c->Command1->rect().center());
    });
    // Every other window the program shows modal, shown so.
    for (const char* nombre : {"FORM52", "FORM90", "Form106", "Form12", "Form15", "Form17", "Form2", "Form23", "Form3",
                               "Form32", "Form36", "Form4", "Form41", "Form44", "Form45", "Form50", "Form53", "Form54",
                               "Form59", "Form61", "Form64", "Form7", "Form72", "Form76", "Form77", "Form79", "Form80",
                               "Form81", "Form82", "Form83", "Form85", "Form87", "Form102"}) {
        const auto catalogo = forms::catalog();
        const auto c = std::find_if(catalogo.begin(), catalogo.end(), [&](const forms::Clase& k) { return k.name == QLatin1String(nombre); });
        if (c == catalogo.end()) {
            falla(QStringLiteral("%1: not in the registry").arg(QLatin1String(nombre)));
            continue;
        }
        // The login's "Cancelar" ends the program.
        std::function<void(QWidget*)> cierra;
        if (c->name == QLatin1String("Form44"))
            cierra = [&](QWidget* d) {
                for (QPushButton* b : d->findChildren<QPushButton*>())
                    if (b->text() == QLatin1String("&Aceptar")) gx.clic(b, b->rect().center());
            };
        fila(QString::fromLatin1(nombre), [c] { window::ShowModal(c->load()); }, cierra);
        cierraMenos();
    }
    // The selector of accounts shown modal, over the chart open as a working
    // window, which is back once the pick is left.
    {
        Form73& cuentas = forms::show<Form73>();
        ASSERT_TRUE(Hasta([&] { return gx.normal(&cuentas); }, 5000));
        fila(QStringLiteral("Form73 as a selector"), [] { Form73::AbrirSelector(QStringLiteral("F3")); });
        if (!Hasta([&] { return forms::isLoaded<Form73>() && gx.normal(&forms::form<Form73>()); }, 5000))
            falla(QStringLiteral("Form73 as a working window is not back after the pick"));
        cierraMenos();
    }
    fila(QStringLiteral("the input box"), [] { window::InputBox(QStringLiteral("dos")); });
    // A message box.
    msgbox::setAnswerer({});
    fila(QStringLiteral("a message box"), [] { msgbox::MsgBox(QStringLiteral("uno"), msgbox::vbOKOnly); });
    respuestasGrabadas();

    juzga();
}

NORVALTA_TEST_EN_GESTORES(EsperaModalX11, ElQueHayQueContestarSigueEsperandoHastaQueSeCierra,
                          "EsperaModal.DISABLED_EnGestor");

}  // namespace
