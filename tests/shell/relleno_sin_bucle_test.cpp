// The windows whose fill lets the program's queued events run between its
// steps (window::DoEvents), left open across a switch and refilled as they
// are clicked into: nothing the window system had queued runs inside the
// refill, before the user has been told.

#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"
#include "support/Dicho.h"
#include "support/Eleccion.h"
#include "support/Fixture.h"
#include "support/Rellenos.h"

#include <QApplication>
#include <QPointer>
#include <functional>
#include <string>

namespace {

using namespace testsupport::dosempresas;

class RellenoSinBucle : public ConDosEmpresas<testsupport::VentanasDelRegistro> {};

// A window opened as its menu opens it, then filled as the other tables
// over the registry fill it, or as its row says; then another company
// opened, or what its rows depend on rewritten in place.
struct Fila {
    const char* clase;
    std::function<QWidget*(QWidget*)> llenar = {};
    std::function<void()> cambio = [] { abrirEmpresa("Emp002", kDos, 2024); };
};

const Fila kFilas[] = {
    {"Form62"},
    {"Form86"},
    {"Form10"},
    {"Form89"},
    {"Form67"},
    {"Form63"},
    {"Form49",
     [](QWidget*) -> QWidget* {
         return testsupport::empresas::compararPresupuesto(testsupport::empresas::presupuestoDeVentas("Obras"));
     },
     // A budget closes in another company: its figures are read again after
     // a conversion.
     [] { vinculo::DatosCambiados(vinculo::NumerosDeSubcuenta); }},
    {"Form58"},
    {"Form13"},
    {"Form31"},
};

TEST_F(RellenoSinBucle, NadaEnColaCorreDentroDelRellenoAlActivar) {
    dosEmpresas();
    QStringList mal;
    for (const Fila& f : kFilas) {
        const QString clase = QString::fromLatin1(f.clase);
        SCOPED_TRACE(f.clase);
        abrirEmpresa("Emp001", kUno, 2024);
        forms::Clase c{typeid(void), {}, 0, false, nullptr};
        for (const forms::Clase& k : forms::catalog())
            if (k.name == clase) c = k;
        ASSERT_TRUE(c.load);
        QPointer<QWidget> w = testsupport::AbrirComoElMenu(c);
        if (f.llenar) {
            w = f.llenar(w);
        } else if (const auto r = rellenos().find(clase); w && r != rellenos().end()) {
            r->second.llenar(w);
        }
        QApplication::processEvents();
        ASSERT_TRUE(w && w->isVisible());
        f.cambio();
        boxes.clear();
        bool corrio = false;
        {
            window::HoldEvents retenidos;
            QMetaObject::invokeMethod(qApp, [&corrio] { corrio = true; }, Qt::QueuedConnection);
            QEvent activa(QEvent::WindowActivate);
            QApplication::sendEvent(w, &activa);
        }
        const QStringList dicho = boxTexts();
        if (dicho.isEmpty() || !testsupport::EsDicho(dicho.back()))
            mal << clase + " was not refilled: " + dicho.join(" | ");
        else if (corrio)
            mal << clase + " ran a queued event inside its refill";
        QApplication::processEvents();
        EXPECT_TRUE(corrio);
        testsupport::empresas::cerrarVentanas();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(mal.isEmpty()) << mal.join("\n").toStdString();
}

}  // namespace
