// A window manager may offer to minimise or maximise any window, whatever
// buttons the window asked for. A window whose flags leave a button out
// refuses what that button does: it is shown again as it was, it saves no
// such size, and a maximised size saved by an earlier build does not
// maximise it. Taken over every window class the registry hands out.

#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/forms.h"
#include "support/Eleccion.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>
#include <set>

namespace {

class Rechazo : public testsupport::VentanasDelRegistro {};

constexpr Qt::WindowStates kEstados = Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;

// What the user can ask the window manager for, and the button a window
// must have for it.
const struct Peticion {
    Qt::WindowState estado;
    Qt::WindowType boton;
    const char* nombre;
} kPeticiones[] = {
    {Qt::WindowMinimized, Qt::WindowMinimizeButtonHint, "minimised"},
    {Qt::WindowMaximized, Qt::WindowMaximizeButtonHint, "maximised"},
    {Qt::WindowFullScreen, Qt::WindowMaximizeButtonHint, "full screen"},
};

// The window system's events delivered, and what they queued.
void Entrega() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QString Estado(Qt::WindowStates s) {
    QStringList out;
    for (const Peticion& p : kPeticiones)
        if (s & p.estado) out << p.nombre;
    return out.isEmpty() ? QStringLiteral("normal") : out.join('+');
}

// Asks w, through the window system as its frame's buttons do, for each
// state its flags leave out; empty when it refused each one.
QStringList PideLoQueNoOfrece(QWidget* w, const QString& nombre) {
    QStringList mal;
    QPointer<QWidget> p = w;
    for (const Peticion& k : kPeticiones) {
        if (!p || (p->windowFlags() & k.boton)) continue;
        const Qt::WindowStates antes = p->windowState() & kEstados;
        const QSize tamano = p->size();
        p->windowHandle()->setWindowStates(k.estado);
        Entrega();
        if (!p || !p->isVisible()) {
            mal << QStringLiteral("%1 asked to be %2: gone").arg(nombre, k.nombre);
            continue;
        }
        const Qt::WindowStates despues = p->windowState() & kEstados;
        if (despues != antes)
            mal << QStringLiteral("%1 asked to be %2: %3, was %4").arg(nombre, k.nombre, Estado(despues), Estado(antes));
        else if (p->size() != tamano)
            mal << QStringLiteral("%1 asked to be %2: its size changed").arg(nombre, k.nombre);
    }
    return mal;
}

QString Guardado(int n) {
    return settings::GetSetting("NorvaltaPro", "Opciones", QStringLiteral("WF%1").arg(n), "") + 'x' +
           settings::GetSetting("NorvaltaPro", "Opciones", QStringLiteral("HF%1").arg(n), "");
}

void Guarda(int n, const QString& wf) {
    settings::SaveSetting("NorvaltaPro", "Opciones", QStringLiteral("WF%1").arg(n), wf);
    settings::SaveSetting("NorvaltaPro", "Opciones", QStringLiteral("HF%1").arg(n), wf);
}

void DejaSoloLaPrincipal() {
    for (QWidget* x : forms::loaded())
        if (x != &forms::form<Form1>() && !forms::unload(x)) forms::discard(x);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Rechazo, CadaVentanaRechazaLoQueSusBotonesNoOfrecen) {
    QStringList mal;
    std::set<QString> pedidas;
    for (const forms::Clase& c : forms::catalog()) {
        if (c.name == QLatin1String("Form1")) continue;  // the main window offers both
        const int n = c.number;
        if (n > 0) Guarda(n, "0");
        QWidget* w = testsupport::AbrirComoElMenu(c);
        if (!w) {
            DejaSoloLaPrincipal();
            continue;
        }
        Entrega();
        const Qt::WindowStates abierta = w->windowState() & kEstados;
        const bool sinMaximizar = !(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        if ((w->windowFlags() & Qt::WindowMinMaxButtonsHint) != Qt::WindowMinMaxButtonsHint) pedidas.insert(c.name);
        mal << PideLoQueNoOfrece(w, c.name);
        DejaSoloLaPrincipal();
        // One that maximises itself (its design state) keeps that as -1.
        if (n > 0 && sinMaximizar && !(abierta & Qt::WindowMaximized) && Guardado(n).startsWith(QLatin1String("-1")))
            mal << QStringLiteral("%1 saved the size %2").arg(c.name, Guardado(n));
        if (n == 0 || !sinMaximizar) continue;
        // A maximised size an earlier build saved.
        Guarda(n, "-1");
        if (QWidget* otra = testsupport::AbrirComoElMenu(c)) {
            Entrega();
            const Qt::WindowStates s = otra->windowState() & kEstados;
            if (s != abierta)
                mal << QStringLiteral("%1 with -1 saved: opened %2, designed %3").arg(c.name, Estado(s), Estado(abierta));
        }
        DejaSoloLaPrincipal();
        Guarda(n, "0");
        boxes.clear();
    }
    EXPECT_TRUE(mal.isEmpty()) << mal.join("\n").toStdString();
    // The windows the fault was seen with were among those asked.
    for (const char* n : {"Form44", "Form33", "Form12"}) EXPECT_TRUE(pedidas.count(n)) << n;
}

}  // namespace
