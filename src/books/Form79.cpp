/*
 * Fits the shared print dialog to the trial balance in Form11, with its own layout and help topic
 * and no controls added.
 */
#include "books/Form79.h"

#include "books/Form11.h"
#include "shell/forms.h"

namespace {

impresion::Disposicion Disposicion79() {
    impresion::Disposicion d;
    d.alto = 3675;
    d.banda = QRect(480, 120, 4335, 555);
    d.aceptar = QRect(1200, 2985, 1212, 350);
    d.tamanoGuardado = window::SavedSize::Pair;
    return d;
}

}  // namespace

Form79::Form79(QWidget* parent)
    : Dialogo(parent, QStringLiteral("SUMAS Y SALDOS"), 79, Disposicion79(), QStringLiteral("Courier New")) {
    setObjectName(QStringLiteral("Form79"));
    Ayuda = 1305;
    Carga(QStringLiteral("SyS"));
}

// Null while Form11 is not open; form is then not called.
impresion::Opciones* Form79::Destino() { return forms::isLoaded<Form11>() ? &forms::form<Form11>() : nullptr; }
