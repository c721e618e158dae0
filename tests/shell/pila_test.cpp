// The program's windows under a real window manager (openbox, metacity and
// xfwm4): what the window manager reports after the user's clicks. The
// window to answer is on top and active, whatever is clicked; every working
// window opens on top, stays above the main window, goes under a working
// window raised, minimises alone and stays minimised whatever else is
// clicked or restored, and is offered the buttons its flags give; a window
// opened from another goes down and comes back with it; a window that
// maximises itself stays maximised; refusing a state a window does not
// offer touches no other window.
//
// The outer tests start an X server and the window manager and run the
// judging test in a copy of this program there; none of them skips: a
// missing X server or window manager is a failure. The copy always ends
// with the list of what it found.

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
#include "shell/Form27.h"
#include "shell/Form29.h"
#include "shell/Form54.h"
#include "shell/Module1.h"
#include "shell/forms.h"
#include "support/Arranque.h"
#include "support/ComoElSistema.h"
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
#include "journal/Form7.h"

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
#include <QToolBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <QScopedPointer>
#include <functional>
#include <map>
#include <set>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

// A wait ends as soon as what it waits for holds; past this it gives up, a
// fault: only a machine far too busy, or the fault itself, reaches it. What
// must come about is waited for (a window manager may publish its stacking
// a while after it has answered), what must stay as it was is judged once
// the window manager and the program are done (Gestor::alDia).
constexpr int kPlazo = 20000;

using testsupport::FueraDePlazo;
using testsupport::Gestor;
using testsupport::Hasta;
using testsupport::Reloj;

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
                                  kPlazo);
            if (!ok)
                anota(QStringLiteral("%1 (%2), %3: %4").arg(que, d->objectName().isEmpty() ? QString::fromLatin1(d->metaObject()->className()) : d->objectName(), cuando,
                                                          g.arriba(delPrograma()) == Gestor::id(d) ? QStringLiteral("not active") : QStringLiteral("not on top")));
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

    // A fault found: kept for the list, and said at once.
    void anota(const QString& que) {
        mal << que;
        std::fprintf(stderr, "%s\n", qPrintable(que));
    }
    // Checked as a user meets it; the block goes on only when it holds.
    bool exige(bool cumple, const QString& que) {
        if (!cumple) anota(que);
        return cumple;
    }

    Gestor g;
    QStringList mal;
    int respondidas = 0;
};

// Run by the tests below in a copy of this program on an X server with a
// window manager.
TEST_F(Pila, DISABLED_EnGestor) {
    Reloj().start();
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    ASSERT_TRUE(g.conectado());
    const QString gestor = qEnvironmentVariable("NORVALTA_TEST_WM");
    ASSERT_FALSE(gestor.isEmpty());
    ASSERT_TRUE(Hasta([&] { return g.arrancado(); }, 15000)) << "the window manager did not start";
    const bool metacity = gestor == QLatin1String("metacity");
    // The list of what was found, whatever ends the run.
    struct Lista {
        const QStringList& mal;
        const QString& gestor;
        ~Lista() {
            if (FueraDePlazo()) ADD_FAILURE() << "the run was cut short: out of time";
            if (!mal.isEmpty()) ADD_FAILURE() << gestor.toStdString() << ":\n" << mal.join("\n").toStdString();
        }
    } lista{mal, gestor};
    // Stuck in a loop of its own past its time: the list all the same.
    QString paso;
    QTimer vigia;
    vigia.setSingleShot(true);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        std::fprintf(stderr, "%s: out of time at %s; found so far:\n%s\n", qPrintable(gestor), qPrintable(paso),
                     qPrintable(mal.join(QLatin1Char('\n'))));
        std::fflush(stderr);
        std::_Exit(3);
    });
    vigia.start(250000);

    // As the program keeps them: no window framed off its screen.
    QScopedPointer<QObject> enPantalla(window::KeepWindowsOnScreen());
    Form1* principal = arrancar();
    ASSERT_TRUE(principal);
    Form1& m = *principal;
    ASSERT_TRUE(Hasta([&] { return g.normal(&m); }, 5000)) << "the main window was not taken";
    cierraMenos({});

    // Witnesses: a working window the user minimised, and one left shown.
    FORM84& minimizada = forms::show<FORM84>();
    Form35& testigo = forms::show<Form35>();
    ASSERT_TRUE(Hasta([&] { return g.normal(&minimizada) && g.normal(&testigo); }, kPlazo));
    // Minimised once the window manager has taken both, as the user does.
    ASSERT_TRUE(g.alDia()) << "the window manager did not answer";
    g.minimiza(&minimizada);
    ASSERT_TRUE(Hasta([&] { return g.iconica(&minimizada); }, kPlazo)) << "FORM84 was not minimised";
    ASSERT_TRUE(g.alDia() && g.iconica(&minimizada)) << "FORM84 came back";
    const std::set<QWidget*> testigos = {&minimizada, &testigo};
    // What the window manager did with the witnesses once it is done.
    auto testigosComoEstaban = [&](const QString& tras) {
        // What the program still asks of it (a window shown again under a
        // new owner) done too.
        if (!g.alDia()) anota(tras + QStringLiteral(": the window manager did not answer"));
        if (!g.iconica(&minimizada))
            anota(QStringLiteral("%1: the minimised FORM84 came back (%2)").arg(tras, g.estadoDicho(&minimizada)));
        if (!g.normal(&testigo))
            anota(QStringLiteral("%1: Form35 no longer shows (%2, %3)")
                      .arg(tras, g.estadoDicho(&testigo), testigo.isVisible() ? QStringLiteral("shown by the program") : QStringLiteral("hidden by the program")));
        if (!g.normal(&m)) anota(QStringLiteral("%1: the main window no longer shows (%2)").arg(tras, g.estadoDicho(&m)));
    };
    // The main window brought forward by a click on its title, or as the
    // task bar brings it where a window covers the title.
    // A window that was still growing over the title may take the click:
    // the task bar then.
    auto alFrente = [&](QWidget*) {
        if (g.clicEnTitulo(&m))
            Hasta([&] { return g.activa() == Gestor::id(&m) || g.tapado(&m, g.dondeEnTitulo()); }, kPlazo);
        if (g.activa() != Gestor::id(&m)) g.trae(&m);
        return Hasta([&] { return g.activa() == Gestor::id(&m); }, kPlazo) && g.alDia();
    };
    // Brought forward as the task bar brings it, and active.
    auto traida = [&](QWidget* w) {
        g.trae(w);
        return Hasta([&] { return w->isActiveWindow() && g.activa() == Gestor::id(w); }, kPlazo) && g.alDia();
    };

    // A window with another opened from it, minimised and brought back:
    // both go down and come back.
    auto bajaYVuelveCon = [&](QWidget* dueno, QWidget* abierta) {
        const QString que = nombreDe(Gestor::id(dueno)) + QStringLiteral(" with ") + nombreDe(Gestor::id(abierta));
        g.minimiza(dueno);
        if (!Hasta([&] { return g.iconica(dueno) && !g.normal(abierta); }, kPlazo) || !g.alDia() || !g.iconica(dueno))
            anota(que + QStringLiteral(": not minimised"));
        g.trae(dueno);
        if (!Hasta([&] { return g.normal(dueno) && g.normal(abierta); }, kPlazo) || !g.alDia() || !g.normal(dueno) ||
            !g.normal(abierta))
            anota(que + QStringLiteral(": not brought back together"));
    };

    // Every working window, shown as the menus show it.
    const std::set<QString> antes = {"Form1", "Form29", "Form44", "FORM84", "Form35"};
    std::set<QString> vistas;
    for (const forms::Clase& c : forms::catalog()) {
        if (antes.count(c.name) || FueraDePlazo()) continue;
        paso = c.name;
        QPointer<QWidget> w = c.load();
        if (w && !w->isVisible()) {
            w->show();
            w->raise();
            w->activateWindow();
        }
        QApplication::processEvents();
        if (!w || !w->isVisible() || window::ToAnswer(w) ||
            !Hasta([&] { return !w || g.normal(w); }, kPlazo)) {
            cierraMenos(testigos);
            continue;
        }
        vistas.insert(c.name);
        // What the window does a moment after it shows (a report's timer
        // maximises and activates it) done before the user goes on.
        if (const QString falta = testsupport::EsperarSusTemporizadores(w, 60000); !falta.isEmpty())
            anota(QStringLiteral("%1: %2").arg(c.name, falta));
        auto falla = [&](const QString& que) { anota(QStringLiteral("%1: %2").arg(c.name, que)); };

        // On top of every window of the program as it opens.
        if (!Hasta([&] { return !w || g.arriba(delPrograma()) == Gestor::id(w); }, kPlazo))
            falla(QStringLiteral("opened below %1").arg(nombreDe(g.arriba(delPrograma()))));

        // The buttons its flags give, and (metacity) no others; a window
        // without a frame or a title bar has none drawn. A window of a fixed
        // size cannot be maximised, whatever its flags.
        const Qt::WindowFlags banderas = w->windowFlags();
        const bool sinTitulo = (banderas & Qt::FramelessWindowHint) ||
                               ((banderas & Qt::CustomizeWindowHint) && !(banderas & Qt::WindowTitleHint));
        if (!sinTitulo) {
            // A window that maximises itself is judged once it is maximised
            // and the program has put back what it let the window manager do
            // meanwhile (its not being maximised is judged below).
            if ((w->windowState() & Qt::WindowMaximized) && !(banderas & Qt::WindowMaximizeButtonHint))
                Hasta([&] { return !w || g.maximizada(w); }, kPlazo);
            g.alDia();
            if (!w) {
                cierraMenos(testigos);
                continue;
            }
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
        // which waits for the window to be mapped, is over), and the
        // minimised witness stays so.
        // Qt asks for it once the window is exposed; the window manager's
        // answer is let through before the click.
        g.alDia();
        if (!alFrente(w))
            falla(QStringLiteral("the click did not bring the main window forward (%1 active)").arg(nombreDe(g.activa())));
        if (!Hasta([&] { return w && g.encima(w, &m); }, kPlazo)) falla(QStringLiteral("below the main window after a click on it"));
        testigosComoEstaban(c.name + QStringLiteral(" shown, then a click on the main window"));

        // Under a working window the user brings forward.
        const bool encimaDeTodas = w->windowFlags() & Qt::WindowStaysOnTopHint;
        if (w && !encimaDeTodas) {
            if (!traida(&testigo)) falla(QStringLiteral("Form35 was not brought forward (%1 active)").arg(nombreDe(g.activa())));
            else if (!Hasta([&] { return w && g.encima(&testigo, w); }, kPlazo))
                falla(QStringLiteral("above Form35 brought forward (owned by %1; Form35 owned by %2)")
                          .arg(nombreDe(g.dueno(w)), nombreDe(g.dueno(&testigo))));
        }

        // Minimised alone; or, without a minimise button, refused without
        // touching any other window.
        if (w) g.minimiza(w);
        if (min) {
            if (!Hasta([&] { return !w || g.iconica(w); }, kPlazo)) falla(QStringLiteral("not minimised"));
            QApplication::processEvents();
            testigosComoEstaban(c.name + QStringLiteral(" minimised"));
            if (w) g.trae(w);
            if (!Hasta([&] { return !w || g.normal(w); }, kPlazo)) falla(QStringLiteral("not brought back"));
        } else {
            // The window manager's change (the three minimise it all the
            // same, some a while after the request) undone.
            Hasta([&] { return !w || g.iconica(w); }, kPlazo);
            if (!Hasta([&] { return !w || g.normal(w); }, kPlazo) || !g.alDia() || (w && !g.normal(w)))
                falla(QStringLiteral("minimised without a minimise button (%1)").arg(w ? g.estadoDicho(w) : QString()));
            testigosComoEstaban(c.name + QStringLiteral(" refused a minimise"));
        }
        cierraMenos(testigos);
    }
    // The windows the issue was seen with were among those judged.
    for (const char* n : {"Form7", "Form4", "Form89", "Form60", "Form25", "Form97", "Form101", "Form74"})
        EXPECT_TRUE(vistas.count(n)) << n;
    EXPECT_GT(vistas.size(), 60u);

    paso = QStringLiteral("the witness with the main window");

    // The minimised witness stays so at a press on the main window's
    // toolbar, with the main window brought forward, and with the main
    // window minimised and brought back.
    if (traida(&testigo)) {
        QToolBar* barra = m.Toolbar1;
        g.clic(barra, QPoint(barra->width() - 4, barra->height() / 2));
        Hasta([&] { return g.activa() == Gestor::id(&m); }, kPlazo);
        testigosComoEstaban(QStringLiteral("a press on the main window's toolbar"));
        traida(&testigo);
        g.trae(&m);
        Hasta([&] { return g.activa() == Gestor::id(&m); }, kPlazo);
        testigosComoEstaban(QStringLiteral("the main window brought forward"));
        g.minimiza(&m);
        if (exige(Hasta([&] { return g.iconica(&m); }, kPlazo), QStringLiteral("the main window was not minimised"))) {
            g.trae(&m);
            Hasta([&] { return g.normal(&m) && g.normal(&testigo); }, kPlazo);
            testigosComoEstaban(QStringLiteral("the main window minimised and brought back"));
        }
    } else {
        anota(QStringLiteral("Form35 was not brought forward"));
    }
    cierraMenos(testigos);

    paso = QStringLiteral("a window rolled up");

    // A window rolled up by the window manager and chosen again from its
    // command comes back whole.
    {
        Form60& caja = forms::show<Form60>();
        if (exige(Hasta([&] { return g.normal(&caja); }, kPlazo), QStringLiteral("Form60 did not show"))) {
            // Once it and the window manager are done with its showing.
            if (const QString falta = testsupport::EsperarSusTemporizadores(&caja, 60000); !falta.isEmpty())
                anota(QStringLiteral("Form60: %1").arg(falta));
            g.alDia();
            g.enrolla(&caja);
            if (exige(Hasta([&] { return g.estado(&caja, "_NET_WM_STATE_SHADED"); }, kPlazo),
                      QStringLiteral("Form60 was not rolled up (%1)").arg(g.estadoDicho(&caja)))) {
                forms::show<Form60>();
                if (!Hasta([&] { return !g.estado(&caja, "_NET_WM_STATE_SHADED"); }, kPlazo))
                    anota(QStringLiteral("Form60 rolled up and chosen again stays rolled up"));
            }
        }
        cierraMenos(testigos);
    }

    paso = QStringLiteral("the windows that maximise themselves");

    // The windows that maximise themselves, maximised at each opening and
    // again when the window manager's own button takes it away.
    const std::vector<forms::Clase> catalogo = forms::catalog();
    for (const char* nombre : {"Form105", "Form106", "Form81", "Form82"}) {
        const auto clase = std::find_if(catalogo.begin(), catalogo.end(), [&](const forms::Clase& c) {
            return c.name == QLatin1String(nombre) || c.name.endsWith(QStringLiteral("::") + QLatin1String(nombre));
        });
        if (!exige(clase != catalogo.end(), QString::fromLatin1(nombre) + QStringLiteral(" is not in the catalog")))
            continue;
        for (int vez = 1; vez <= 2; ++vez) {
            QPointer<QWidget> w = clase->load();
            w->show();
            w->raise();
            w->activateWindow();
            const QString que = QStringLiteral("%1, opening %2").arg(QLatin1String(nombre)).arg(vez);
            if (!exige(Hasta([&] { return w && g.normal(w); }, kPlazo), que + QStringLiteral(": not shown"))) break;
            // (A window manager that offers no button for it has no toggle.)
            if (!Hasta([&] { return w && g.maximizada(w); }, kPlazo)) {
                anota(que + QStringLiteral(": not maximised (%1x%2)").arg(w->width()).arg(w->height()));
            } else if (vez == 1 && g.acciones(w).count(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ"))) {
                int cambios = 0;
                struct Cuenta : QObject {
                    int& n;
                    explicit Cuenta(int& c) : n(c) {}
                    bool eventFilter(QObject*, QEvent* e) override {
                        if (e->type() == QEvent::WindowStateChange) ++n;
                        return false;
                    }
                } cuenta(cambios);
                // The program has taken the window manager's maximise in.
                Hasta([&] { return w && w->isMaximized(); }, kPlazo);
                g.alDia();
                w->installEventFilter(&cuenta);
                g.alternaMaximizada(w);
                // Taken away by the window manager, or refused by it, and
                // what the program does at it done.
                g.alDia();
                if (w && !g.maximizada(w)) anota(que + QStringLiteral(": un-maximised by the window manager's button"));
                if (w) w->removeEventFilter(&cuenta);
            }
            cierraMenos(testigos);
        }
    }

    paso = QStringLiteral("the windows to answer");

    // The windows to answer, for real: modal, their own loops, no answerer.
    window::setModalDriver({});
    msgbox::setAnswerer({});
    const std::vector<QWidget*> clics = {&testigo, &m};
    // What the menus and the toolbar open to be answered, from a working window.
    for (const char* orden : {"mnuSelEmpresa", "mnuPeriodo", "mnuAcceso", "mnuModDatos", "mnuVerDiario", "mnuMovCta",
                              "mnuSituacion", "mnuPyG", "mnuConfiguracion", "mnuRenumAs", "mnuMovIyG", "mnuM115",
                              "mnuM130", "mnuM300", "mnuAcerca"}) {
        QAction* a = m.menu(QString::fromLatin1(orden));
        if (!exige(a, QStringLiteral("no menu item %1").arg(QLatin1String(orden))) || !a->isEnabled() || FueraDePlazo())
            continue;
        // The menus are the main window's: a click there first, as the user
        // reaches them, with the working window above it.
        const QString que = QString::fromLatin1(orden);
        if (!traida(&testigo)) anota(que + QStringLiteral(": Form35 was not brought forward (%1 active)").arg(nombreDe(g.activa())));
        if (!g.clicEnTitulo(&m)) g.trae(&m);
        if (!Hasta([&] { return g.activa() == Gestor::id(&m) && m.isActiveWindow(); }, kPlazo))
            anota(que + QStringLiteral(": the click did not bring the main window forward (%1 active, %2 modal)")
                            .arg(nombreDe(g.activa()), QApplication::activeModalWidget() ? QStringLiteral("a window") : QStringLiteral("none")));
        respondiendo(que, [a] { a->trigger(); }, clics);
        cierraMenos(testigos);
    }
    const int deLosMenus = respondidas;
    EXPECT_GE(deLosMenus, 8);
    // The ledger's options from the toolbar.
    if (!g.clicEnTitulo(&m)) g.trae(&m);
    if (!Hasta([&] { return g.activa() == Gestor::id(&m) && m.isActiveWindow(); }, kPlazo))
        anota(QStringLiteral("toolbar button 8: the click did not bring the main window forward (%1 active)").arg(nombreDe(g.activa())));
    respondiendo(QStringLiteral("toolbar button 8"), [&] { m.toolButton(8)->trigger(); }, clics);
    cierraMenos(testigos);
    // A box right after another box, and right after a modal dialog closed:
    // no window is active as each shows.
    if (!traida(&testigo)) anota(QStringLiteral("Form35 was not brought forward before the boxes"));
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

    paso = QStringLiteral("a box under another window");

    // A box asked from a working window while another window lies above it
    // belongs to the window it speaks for.
    {
        forms::show<Form35>();
        Form27& acerca = forms::form<Form27>();
        acerca.setAttribute(Qt::WA_ShowWithoutActivating);
        acerca.show();
        // Where the window manager puts a window shown without activating it.
        exige(Hasta([&] { return g.normal(&acerca); }, kPlazo) && g.alDia(), QStringLiteral("Form27 did not show"));
        testigo.activateWindow();
        if (exige(Hasta([&] { return testigo.isActiveWindow(); }, kPlazo), QStringLiteral("Form35 was not activated"))) {
            xcb_window_t dueno = 0;
            respondiendo(QStringLiteral("a box from Form35 under Form27"),
                         [] { msgbox::MsgBox(QStringLiteral("cuatro"), msgbox::vbOKOnly); }, {},
                         [&](QWidget* d) { return dueno = g.dueno(d), false; });
            if (dueno != Gestor::id(&testigo))
                anota(QStringLiteral("a box from Form35 under Form27 is owned by %1").arg(nombreDe(dueno)));
        }
        acerca.setAttribute(Qt::WA_ShowWithoutActivating, false);
        cierraMenos(testigos);
    }

    paso = QStringLiteral("the calculator");

    // The calculator from a field: above the field's window, asked again
    // from another field by that one's, down and back with it, behind it
    // after Ctrl+Enter, and the program's once that window is gone.
    {
        auto pideCalculadora = [&](QWidget* campo) {
            // Typed into the field of the window the user is at.
            if (!exige(campo->window()->isActiveWindow(),
                       nombreDe(Gestor::id(campo->window())) +
                           QStringLiteral(" is not active to type into (%1 active)").arg(nombreDe(g.activa()))))
                return false;
            campo->setFocus();
            QKeyEvent mas(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
            QApplication::sendEvent(campo, &mas);
            if (!forms::isLoaded<Form32>() || !Hasta([&] { return g.normal(&forms::form<Form32>()); }, kPlazo)) return false;
            // Up and active, as the user sees it come, before the next click.
            Form32& calc = forms::form<Form32>();
            if (!Hasta([&] { return calc.isActiveWindow() && g.activa() == Gestor::id(&calc); }, kPlazo) || !g.alDia())
                anota(QStringLiteral("the calculator asked from %1 is not active (%2 active)")
                          .arg(nombreDe(Gestor::id(campo->window())), nombreDe(g.activa())));
            return true;
        };
        auto encimaTrasClic = [&](QWidget* calc, QWidget* ventana, const QString& que) {
            if (!Hasta([&] { return g.encima(calc, ventana); }, kPlazo)) anota(que + QStringLiteral(": opened below it"));
            if (!g.clicEnTitulo(ventana)) g.trae(ventana);
            if (!Hasta([&] { return g.activa() == Gestor::id(ventana); }, kPlazo) || !g.alDia())
                anota(que + QStringLiteral(": the click did not bring %1 forward (%2 active)")
                                .arg(nombreDe(Gestor::id(ventana)), nombreDe(g.activa())));
            else if (!Hasta([&] { return g.encima(calc, ventana); }, kPlazo))
                anota(que + QStringLiteral(": below it after a click on it (owned by %1)").arg(nombreDe(g.dueno(calc))));
        };
        m.menu(QStringLiteral("mnuCalculadora"))->trigger();
        Form7& editor = forms::show<Form7>();
        Form60& caja = forms::show<Form60>();
        if (exige(Hasta([&] { return g.normal(&caja) && g.normal(&editor) && caja.isActiveWindow(); }, kPlazo),
                  QStringLiteral("Form60 and Form7 did not show"))) {
            traida(&editor);
            if (exige(pideCalculadora(editor.TDBN2), QStringLiteral("no calculator from Form7")))
                encimaTrasClic(&forms::form<Form32>(), &editor, QStringLiteral("the calculator from the menu, then from Form7"));
            traida(&caja);
            if (exige(pideCalculadora(caja.Text2), QStringLiteral("no calculator from Form60"))) {
                Form32& calc = forms::form<Form32>();
                encimaTrasClic(&calc, &caja, QStringLiteral("the calculator from Form7, then from Form60"));
                bajaYVuelveCon(&caja, &calc);
                // Ctrl+Enter writes the figure and sends it behind.
                traida(&calc);
                QKeyEvent intro(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
                QApplication::sendEvent(calc.Picture1, &intro);
                g.alDia();
                if (!Hasta([&] { return g.encima(&caja, &calc); }, kPlazo))
                    anota(QStringLiteral("after Ctrl+Enter the calculator is not behind Form60 (%1 on top, the calculator owned by %2, %3 active)")
                              .arg(nombreDe(g.arriba(delPrograma())), nombreDe(g.dueno(&calc)), nombreDe(g.activa())));
                // Asked again, then its window closed: the program's.
                traida(&caja);
                if (pideCalculadora(caja.Text2)) {
                    forms::unload(&caja);
                    if (alFrente(nullptr)) {
                        if (!Hasta([&] { return g.encima(&calc, &m); }, kPlazo))
                            anota(QStringLiteral("the calculator of a closed Form60 below the main window (owned by %1)")
                                      .arg(nombreDe(g.dueno(&calc))));
                    }
                }
            }
        }
        cierraMenos(testigos);
    }

    paso = QStringLiteral("a tax book's print");

    // A tax book's print options accepted, and the box that says where the
    // document went with no printer installed, over the book that printed.
    {
        Form18& libro = forms::show<Form18>();
        if (exige(Hasta([&] { return g.normal(&libro) && libro.isActiveWindow(); }, kPlazo),
                  QStringLiteral("Form18 did not show"))) {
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
        }
        cierraMenos(testigos);
    }
    paso = QStringLiteral("a template's line");
    // Posting a template from the template list (its line dialog) while the
    // template editor is up.
    {
        Form67& plantillas = forms::show<Form67>();
        Form74& editor = forms::show<Form74>();
        if (exige(Hasta([&] { return g.normal(&editor) && g.normal(&plantillas); }, kPlazo),
                  QStringLiteral("Form67 and Form74 did not show"))) {
            // Brought forward as the task bar brings it: the editor may cover
            // its title bar. Once the window manager is done with both.
            g.alDia();
            if (exige(traida(&plantillas) || traida(&plantillas), QStringLiteral("Form67 was not brought forward (%1 active)")
                                                                      .arg(nombreDe(g.activa())))) {
                const int antes = respondidas;
                respondiendo(QStringLiteral("Form76 from Form67 with Form74 up"),
                             [] { window::ShowModal(&forms::form<Form76>()); }, {&editor, &plantillas, &m});
                EXPECT_GT(respondidas, antes);
            }
        }
        cierraMenos(testigos);
    }
    paso = QStringLiteral("the property's address");
    // The property's address from the 347's property sheet stays above it,
    // goes down and comes back with it, and is the program's once it closed.
    {
        Form97& declaracion = forms::show<Form97>();
        if (exige(Hasta([&] { return g.normal(&declaracion) && declaracion.isActiveWindow(); }, kPlazo),
                  QStringLiteral("Form97 did not show"))) {
            declaracion.TDBT13[0]->setText(QStringLiteral("B12345678"));
            QPushButton* datos = nullptr;
            for (QPushButton* b : declaracion.findChildren<QPushButton*>())
                if (b->toolTip() == QLatin1String("Datos del inmueble") && !datos) datos = b;
            if (exige(datos, QStringLiteral("no button for the property's address"))) datos->click();
            if (datos && exige(forms::isLoaded<Form108>(), QStringLiteral("Form108 did not load"))) {
                Form108& direccion = forms::form<Form108>();
                if (exige(Hasta([&] { return g.normal(&direccion); }, kPlazo), QStringLiteral("Form108 did not show"))) {
                    if (!Hasta([&] { return g.encima(&direccion, &declaracion); }, kPlazo))
                        anota(QStringLiteral("Form108 opened below Form97"));
                    if (!Hasta([&] { return direccion.isActiveWindow() && g.activa() == Gestor::id(&direccion); }, kPlazo) ||
                        !g.alDia())
                        anota(QStringLiteral("Form108 opened from Form97 is not active (%1 active)").arg(nombreDe(g.activa())));
                    const bool clicado = g.clicEnTitulo(&declaracion);
                    if (!clicado) g.trae(&declaracion);
                    if (!Hasta([&] { return g.activa() == Gestor::id(&declaracion); }, kPlazo) || !g.alDia())
                        anota(QStringLiteral("the %1 did not bring Form97 forward (%2 active)")
                                  .arg(clicado ? QStringLiteral("click") : QStringLiteral("task bar"), nombreDe(g.activa())));
                    else if (!Hasta([&] { return g.encima(&direccion, &declaracion); }, kPlazo))
                        anota(QStringLiteral("Form108 went below Form97 at a click on it"));
                    bajaYVuelveCon(&declaracion, &direccion);
                    forms::unload(&declaracion);
                    if (forms::isLoaded<Form108>() && direccion.isVisible() && alFrente(nullptr)) {
                        if (!Hasta([&] { return g.encima(&direccion, &m); }, kPlazo))
                            anota(QStringLiteral("Form108 of a closed Form97 below the main window"));
                    }
                }
            }
        }
        cierraMenos(testigos);
    }

    paso = QStringLiteral("the pictures' window");

    // The pictures' window from the main window's menu, over the entry editor.
    forms::show<Form35>();
    m.menu(QStringLiteral("mnuDirecta"))->trigger();
    QApplication::processEvents();
    m.menu(QStringLiteral("mnuImg"))->trigger();
    if (exige(forms::isLoaded<Form8>(), QStringLiteral("Form8 did not load")))
        juzgaArriba(&forms::form<Form8>(), QStringLiteral("mnuImg"), {});
    cierraMenos(testigos);

    EXPECT_EQ(fines, 0);
}

class PilaX11 : public ::testing::TestWithParam<const char*> {};

TEST_P(PilaX11, ElQueHayQueContestarArribaYLasDeTrabajoSobreLaPrincipal) {
    testsupport::CorreEnGestor(QString::fromLatin1(GetParam()), QStringLiteral("Pila.DISABLED_EnGestor"));
}

INSTANTIATE_TEST_SUITE_P(Gestores, PilaX11, ::testing::Values("openbox", "metacity", "xfwm4"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
