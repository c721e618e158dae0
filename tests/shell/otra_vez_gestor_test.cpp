// A working window shown from another window's button (the board's drop,
// a field's calculator, a period dialog's return, a list's editor, the
// asset register's windows, the calculator's loan table, the concepts from
// the entry editor, the calendar's reminder, the property's address), which
// the user has minimised through a real window manager (openbox, metacity,
// xfwm4), maximised first or not, comes back as it was when that button is
// pressed again: shown, maximised when it was before the minimise, active
// and the topmost of the program's windows.
//
// The outer tests start an X server and the window manager and run the
// judging test in a copy of this program there; none of them skips.

#include "assets/Form100.h"
#include "assets/Form101.h"
#include "assets/Form99.h"
#include "accounts/Form35.h"
#include "board/Tablero.h"
#include "calculator/Form33.h"
#include "journal/Form7.h"
#include "tax/Form108.h"
#include "treasury/Form37.h"
#include "treasury/Form39.h"
#include "calculator/Form32.h"
#include "journal/Form4.h"
#include "journal/Posting.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/forms.h"
#include "support/ComoElSistema.h"
#include "support/EnGestor.h"
#include "tax/Form109.h"
#include "tax/Form92.h"
#include "tax/Form93.h"
#include "tax/Form94.h"
#include "tax/Form95.h"
#include "tax/Form96.h"
#include "tax/Form97.h"
#include "tax/Form98.h"
#include "templates/Form62.h"
#include "templates/Form63.h"
#include "templates/Form67.h"
#include "templates/Form74.h"
#include "templates/Plantillas.h"
#include "treasury/Form60.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <cstdio>
#include <functional>
#include <set>
#include <tuple>
#include <type_traits>

namespace {

using testsupport::Gestor;
using testsupport::Hasta;

// How long the window manager may take over what it was asked: a wait ends
// as soon as what it waits for holds.
constexpr int kEspera = 10000;

const QString kBanco = QStringLiteral("157200091"), kLuz = QStringLiteral("662800091");

class OtraVezGestor : public testsupport::EnGestor {
protected:
    void SetUp() override {
        EnGestor::SetUp();
        // One account on each of two pictures of the board, for the drop,
        // and the two the asset register asks for.
        addAccount(kBanco, "Banco Norte");
        addAccount(kLuz, "Luz Oficina");
        addAccount(QStringLiteral("028100091"), "Amortización acumulada");
        addAccount(QStringLiteral("668100091"), "Dotación amortización");
    }

    // A template and a periodic entry for the lists to open, written once
    // the program has started (a periodic entry due then would be posted).
    void listas() {
        db::Connection b = openBavar();
        templates::LineaEditor l;
        l[templates::eEtiqueta] = "C1";
        l[templates::eDH] = "D";
        l[templates::eFecha] = "10/03/2024";
        l[templates::eSubcuenta] = "Nombre";
        l[templates::eConcepto] = "Cobro";
        l[templates::eImporte] = "100";
        l[templates::eIVA] = l[templates::e347] = "0";
        l[templates::eNCuenta] = kBanco;
        templates::GuardarPlantilla(b, "007", "Cobro", {l});
        for (const auto& [cuenta, debe, haber] : {std::tuple{kLuz, "50", "0"}, std::tuple{kBanco, "0", "50"}})
            b.execute("INSERT INTO Periodicos (Nombre, Periodicidad, FechaIni, FechaProx, Sector, NCuenta, Concepto, "
                      "Debe, Haber, Documento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {QStringLiteral("Luz"), QStringLiteral("Mensual"), QStringLiteral("2024-01-15"),
                       QStringLiteral("2030-01-15"), QString(), cuenta, QStringLiteral("Recibo"), QString::fromLatin1(debe),
                       QString::fromLatin1(haber), QString()});
    }

    static QString nombre(const QWidget* w) {
        return w ? QString::fromLatin1(w->metaObject()->className()) : QStringLiteral("none");
    }
    static std::vector<QWidget*> delPrograma() {
        std::vector<QWidget*> out;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && Gestor::id(t)) out.push_back(t);
        return out;
    }
    QWidget* deId(xcb_window_t x) {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (x && Gestor::id(t) == x) return t;
        return nullptr;
    }
    QWidget* arriba() { return deId(gx.arriba(delPrograma())); }
    // Active for the window manager and for the program: the keys go to it.
    bool activa(const QWidget* w) { return w && gx.activa() == Gestor::id(w) && QApplication::activeWindow() == w; }

    // The window whose button is pressed, brought forward as the user does
    // before pressing in it: by the task bar, as a title may be covered.
    bool alFrente(QWidget* w) {
        if (!w || !Hasta([&] { return gx.normal(w); }, kEspera)) return false;
        if (activa(w)) return true;
        gx.trae(w);
        return Hasta([&] { return activa(w); }, kEspera);
    }
};

// Where a working window is shown from another window's button.
struct Lugar {
    const char* nombre;
    // Opens, or brings forward, the window whose button it is.
    std::function<QWidget*(Form1&)> llamador;
    // Presses the button there.
    std::function<void(QWidget*)> pulsa;
    // The window it shows, when loaded.
    QWidget* (*muestra)();
};

template <class T>
QWidget* cargada() {
    return forms::isLoaded<T>() ? &forms::form<T>() : nullptr;
}
// A window from its menu item.
template <class T>
QWidget* delMenu(Form1& m, const char* orden) {
    m.menu(QString::fromLatin1(orden))->trigger();
    return cargada<T>();
}
// A period dialog of the tax returns from its menu item, with the second
// quarter of the year.
template <class D>
QWidget* periodo(Form1& m, const char* orden) {
    auto* d = static_cast<D*>(delMenu<D>(m, orden));
    if (!d) return nullptr;
    d->DTP1->SetValue(QDate(2024, std::is_same_v<D, Form94> ? 1 : 4, 1));
    d->DTP2->SetValue(QDate(2024, 6, 30));
    return d;
}
template <class D>
void acepta(QWidget* d) {
    static_cast<D*>(d)->Command1->click();
}
// "+" typed in a field.
void mas(QWidget* campo) {
    campo->setFocus();
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    QApplication::sendEvent(campo, &e);
}

const std::vector<Lugar>& lugares() {
    static const std::vector<Lugar> l = {
        {"the board's drop to Form4", [](Form1& m) -> QWidget* { return &m; },
         [](QWidget* m) {
             auto* b = m->findChild<board::Board*>();
             if (!b) return;
             // The amounts of the entry typed in, so that the drop adds to it.
             if (forms::isLoaded<Form4>()) {
                 Form4& f = forms::form<Form4>();
                 const int n = f.MSFlexGrid1.Rows() - 1;
                 f.MSFlexGrid1.setTextMatrix(n - 1, journal::kDebe, QStringLiteral("50,00"));
                 f.MSFlexGrid1.setTextMatrix(n, journal::kHaber, QStringLiteral("50,00"));
                 f.TDBN1.SetValue(50);
             }
             // The bank picked up from its picture and dropped on the expense.
             for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                 QMouseEvent e(t, QPointF(2, 2), b->Picture1[1]->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                               t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                 QApplication::sendEvent(b->Picture1[1], &e);
             }
             b->Recoger(1, b->MSFlexGrid1[1]->FindRow(QStringLiteral("Banco Norte"), 0));
             b->SobreImagen(6, QPoint(2, 2));
             b->MSFlexGrid1[6]->setRow(b->MSFlexGrid1[6]->FindRow(QStringLiteral("Luz Oficina"), 0));
             b->SoltarEnLista(6);
         },
         cargada<Form4>},
        {"the calculator from Form60's amount", [](Form1& m) { return delMenu<Form60>(m, "mnuCaja"); },
         [](QWidget* caja) { mas(static_cast<Form60*>(caja)->Text2); }, cargada<Form32>},
        {"Form92 to the 303", [](Form1& m) { return periodo<Form92>(m, "mnuM300"); }, acepta<Form92>, cargada<Form109>},
        {"Form94 to the 130", [](Form1& m) { return periodo<Form94>(m, "mnuM130"); }, acepta<Form94>, cargada<Form93>},
        {"Form96 to the 115", [](Form1& m) { return periodo<Form96>(m, "mnuM115"); }, acepta<Form96>, cargada<Form95>},
        {"Form98 to the 347",
         [](Form1& m) {
             QWidget* d = periodo<Form98>(m, "mnuM347");
             if (d) static_cast<Form98*>(d)->TDBN1->SetValue(5000);
             return d;
         },
         acepta<Form98>, cargada<Form97>},
        {"Form62 to Form63", [](Form1& m) { return delMenu<Form62>(m, "mnuAsPer"); },
         [](QWidget* lista) {
             auto* f = static_cast<Form62*>(lista);
             f->FilaElegida = 1;
             f->MSFlexGrid1_DblClick();
         },
         cargada<Form63>},
        {"Form67's Nuevo to Form74", [](Form1& m) { return delMenu<Form67>(m, "mnuTipo"); },
         [](QWidget* lista) { static_cast<Form67*>(lista)->Command5->click(); }, cargada<Form74>},
        {"Form67's Ver to Form74", [](Form1& m) { return delMenu<Form67>(m, "mnuTipo"); },
         [](QWidget* lista) {
             auto* f = static_cast<Form67*>(lista);
             f->FilaElegida = f->MSFlexGrid1->FindRow(QStringLiteral("7"), 0);
             f->Command4->click();
         },
         cargada<Form74>},
        {"Form99's amortisations to Form101", [](Form1& m) { return delMenu<Form99>(m, "mnuInventario"); },
         [](QWidget* r) { static_cast<Form99*>(r)->Command1->click(); }, cargada<Form101>},
        {"Form99's locations to Form100", [](Form1& m) { return delMenu<Form99>(m, "mnuInventario"); },
         [](QWidget* r) { static_cast<Form99*>(r)->mnuCentros->trigger(); }, cargada<Form100>},
        {"the calculator's loan table to Form33", [](Form1& m) { return delMenu<Form32>(m, "mnuCalculadora"); },
         [](QWidget* c) { static_cast<Form32*>(c)->Command7[13]->click(); }, cargada<Form33>},
        {"Form7's concept + to Form35", [](Form1& m) { return delMenu<Form7>(m, "mnuDirecta"); },
         [](QWidget* e) { mas(static_cast<Form7*>(e)->Combo3); }, cargada<Form35>},
        {"Form39's day to Form37", [](Form1& m) { return delMenu<Form39>(m, "mnuCalendario"); },
         [](QWidget* c) {
             auto* f = static_cast<Form39*>(c);
             int i = 0;
             while (i < 41 && f->DiaCelda(i) == 0) ++i;
             f->PulsarDia(i, true);  // a right click on the month's first day
         },
         cargada<Form37>},
        {"Form97's property to Form108", [](Form1&) -> QWidget* { return &forms::show<Form97>(); },
         [](QWidget* d) {
             auto* f = static_cast<Form97*>(d);
             f->TDBT13[0]->setText(QStringLiteral("B12345678"));
             for (QPushButton* b : f->findChildren<QPushButton*>())
                 if (b->toolTip() == QLatin1String("Datos del inmueble")) return b->click();
         },
         cargada<Form108>},
    };
    return l;
}

TEST_F(OtraVezGestor, DISABLED_EnGestor) {
    testsupport::Reloj().start();
    arrancaEnGestor();
    if (HasFatalFailure()) return;
    listas();
    cierraMenos();
    respuestasGrabadas();
    std::set<QString> juzgadas;
    for (const Lugar& lugar : lugares()) {
        for (const bool maximizada : {false, true}) {
            if (testsupport::FueraDePlazo()) break;
            const QString que = QString::fromLatin1(lugar.nombre) + (maximizada ? QStringLiteral(", maximised first") : QString());
            auto mal = [&](const QString& x) { falla(que + QStringLiteral(": ") + x); };
            const size_t cajas = boxes.size();
            // The button pressed in its window brought forward (or opened
            // again, where it closed once it had shown the other).
            QWidget* llamador = nullptr;
            auto pulsaEnSuVentana = [&](const char* vez, QPointer<QWidget>& mostrada) {
                llamador = lugar.llamador(*m_);
                if (!alFrente(llamador)) {
                    mal(QStringLiteral("%1, whose button it is, did not show active%2").arg(nombre(llamador), QLatin1String(vez)));
                    return false;
                }
                // Pressed as the user presses it, at the time it happens.
                gx.aLaHora(llamador);
                lugar.pulsa(llamador);
                mostrada = lugar.muestra();
                return true;
            };
            QPointer<QWidget> w;
            if (!pulsaEnSuVentana("", w)) {
                cierraMenos();
                continue;
            }
            if (!w || !Hasta([&] { return !w || (gx.normal(w) && activa(w)); }, kEspera) || !w) {
                mal(QStringLiteral("%1 did not show active at the first press (%2 active)").arg(nombre(w), nombre(deId(gx.activa()))));
                cierraMenos();
                continue;
            }
            const QString ventana = nombre(w);
            // What it does a moment after it shows, done before the user goes on.
            if (const QString falta = testsupport::EsperarSusTemporizadores(w, 60000); !falta.isEmpty()) mal(falta);
            const std::set<QString> acciones = gx.acciones(w);
            const bool ofreceMin = !(window::StatesNotOffered(w) & Qt::WindowMinimized);
            const bool ofreceMax = !(window::StatesNotOffered(w) & Qt::WindowMaximized) &&
                                   acciones.count(QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ"));
            if (maximizada && !gx.maximizada(w)) {
                if (!ofreceMax) {
                    std::fprintf(stderr, "%s: %s offers no maximise\n", qPrintable(que), qPrintable(ventana));
                    cierraMenos();
                    continue;
                }
                // The frame's maximise button, once the window manager is
                // done with the window's showing.
                gx.alDia();
                gx.alternaMaximizada(w);
                if (!Hasta([&] { return !w || (gx.maximizada(w) && w->isMaximized()); }, kEspera) || !w) {
                    mal(ventana + QStringLiteral(" was not maximised (%1 by the window manager, %2 by the program)")
                                      .arg(w && gx.maximizada(w) ? "maximised" : "not", w && w->isMaximized() ? "maximised" : "not"));
                    cierraMenos();
                    continue;
                }
            }
            const bool antes = gx.maximizada(w);
            // Minimised as the frame's button, or a task bar, asks for it.
            gx.alDia();
            gx.minimiza(w);
            if (ofreceMin) {
                if (!Hasta([&] { return !w || (gx.iconica(w) && w->isMinimized()); }, kEspera) || !w) {
                    mal(ventana + QStringLiteral(" was not minimised (%1 for the window manager, %2 for the program)")
                                      .arg(w && gx.iconica(w) ? "minimised" : "not", w && w->isMinimized() ? "minimised" : "not"));
                    cierraMenos();
                    continue;
                }
            } else {
                // Refused, by the window manager or by the program; or, where
                // the window manager takes the window it was opened from down
                // with it (openbox), both down until that one comes back.
                gx.alDia();
                const bool conSuVentana = llamador != m_;
                Hasta([&] {
                    return !w || (gx.normal(w) && !w->isMinimized()) ||
                           (conSuVentana && gx.iconica(w) && gx.iconica(llamador) && llamador->isMinimized());
                }, kEspera);
                if (w && gx.normal(w) && !w->isMinimized()) {
                    std::fprintf(stderr, "%s: %s offers no minimise, the window manager's is refused\n", qPrintable(que),
                                 qPrintable(ventana));
                } else if (w && conSuVentana && gx.iconica(llamador)) {
                    std::fprintf(stderr, "%s: %s offers no minimise, the window manager's takes %s down with it\n",
                                 qPrintable(que), qPrintable(ventana), qPrintable(nombre(llamador)));
                } else if (w) {
                    mal(QStringLiteral("%1 offers no minimise, and the window manager's left it minimised alone").arg(ventana));
                }
            }
            gx.alDia();
            // The same button again.
            QPointer<QWidget> otra;
            if (!pulsaEnSuVentana(" the second time", otra)) {
                cierraMenos();
                continue;
            }
            if (otra != w) {
                mal(QStringLiteral("the second press showed %1, not the window open").arg(nombre(otra)));
                cierraMenos();
                continue;
            }
            juzgadas.insert(que);
            const bool vuelve = Hasta([&] {
                return !w || (w->isVisible() && !w->isMinimized() && gx.normal(w) && activa(w) && arriba() == w &&
                              gx.maximizada(w) == antes && w->isMaximized() == antes);
            }, kEspera);
            if (!w) {
                mal(ventana + QStringLiteral(" closed at the second press"));
            } else if (!vuelve) {
                QStringList no;
                if (!w->isVisible() || !gx.normal(w) || w->isMinimized())
                    no << QStringLiteral("not shown (%1)").arg(gx.iconica(w) ? QStringLiteral("minimised") : QStringLiteral("unmapped"));
                if (!activa(w)) no << QStringLiteral("not active (%1 is)").arg(nombre(deId(gx.activa())));
                if (arriba() != w) no << QStringLiteral("not on top (%1 is)").arg(nombre(arriba()));
                if (gx.maximizada(w) != antes || w->isMaximized() != antes)
                    no << (antes ? QStringLiteral("no longer maximised") : QStringLiteral("maximised"));
                mal(QStringLiteral("%1 at the second press: %2").arg(ventana, no.join(QStringLiteral(", "))));
            }
            for (size_t i = cajas; i < boxes.size(); ++i) mal(QStringLiteral("a box said: ") + boxes[i].text);
            cierraMenos();
        }
    }
    // Every place was reached, maximised first where its window offers it.
    for (const Lugar& lugar : lugares())
        EXPECT_TRUE(juzgadas.count(QString::fromLatin1(lugar.nombre))) << lugar.nombre;
    juzga();
}

NORVALTA_TEST_EN_GESTORES(OtraVezX11, VuelveComoEstabaAlPulsarOtraVezSuBoton, "OtraVezGestor.DISABLED_EnGestor");

}  // namespace
