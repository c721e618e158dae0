/*
 * Fits the shared print dialog to the subaccount movements in Form10, with its own layout and no
 * controls added.
 */
#include "books/Form80.h"

#include "books/Form10.h"
#include "shell/forms.h"

namespace {

impresion::Disposicion Disposicion80() {
    impresion::Disposicion d;
    d.alto = 3675;
    d.banda = QRect(480, 120, 4215, 540);
    d.aceptar = QRect(1080, 2985, 1335, 325);
    d.tamanoGuardado = window::SavedSize::Pair;
    return d;
}

}  // namespace

Form80::Form80(QWidget* parent)
    : Dialogo(parent, QStringLiteral("Movimientos de una Subcuenta"), 80, Disposicion80(),
              QStringLiteral("Courier New")) {
    setObjectName(QStringLiteral("Form80"));
    // Form85 loads under this same name, so renaming it here would part the two.
    Carga(QStringLiteral("Mayor"));
}

impresion::Opciones* Form80::Destino() { return forms::isLoaded<Form10>() ? &forms::form<Form10>() : nullptr; }
