#include "treasury/CajaComandos.h"

#include "accounts/selector.h"
#include "shell/FORM90.h"
#include "shell/Form1.h"
#include "shell/forms.h"
#include "treasury/Form60.h"

void RegistrarComandosCaja(Form1& f) {
    f.setCommand(QStringLiteral("mnuCaja"), [] { forms::show<Form60>(); });
    FORM90::Enlaza<Form60>(QStringLiteral("Form60"));
    for (const bool trabajo : {true, false})
        accounts::selector::Registrar(trabajo ? QStringLiteral("F60A") : QStringLiteral("F60B"),
                                      {[] { return forms::isLoaded<Form60>(); },
                                       [trabajo](const accounts::selector::Eleccion& e) {
                                           if (!forms::form<Form60>().ElegirCuenta(trabajo, e.NCuenta))
                                               accounts::selector::Rechazar(e);
                                       }});
}
