#include "assets/Comandos.h"

#include "accounts/selector.h"
#include "assets/Form101.h"
#include "assets/Form99.h"
#include "shell/FORM90.h"
#include "shell/Form1.h"
#include "shell/forms.h"

void RegistrarEnlacesInventario() {
    FORM90::Enlaza<Form99>(QStringLiteral("Form99"));
    // A choice in the picker writes nothing here: the four subaccount lists
    // are read again, so that one just created can be chosen.
    accounts::selector::Registrar(QStringLiteral("F99"), {[] { return forms::isLoaded<Form99>(); },
                                                          [](const accounts::selector::Eleccion&) {
                                                              forms::form<Form99>().LlenarCuentas();
                                                          }});
    Form101::LlenarInventario = [] {
        if (forms::isLoaded<Form99>()) forms::form<Form99>().LlenarInventario(false);
    };
}

void RegistrarComandosInventario(Form1& f) {
    f.setCommand(QStringLiteral("mnuInventario"), [] { forms::show<Form99>(); });
    RegistrarEnlacesInventario();
}
