/*
 * Connects the cash book window, Form60, to the rest of the program: the menu command that shows
 * it, and the links through which the calculator and the account selector hand their results back
 * to it.
 */
#include "treasury/CajaComandos.h"

#include "accounts/selector.h"
#include "calculator/Receptores.h"
#include "platform/inputs.h"
#include "shell/FORM90.h"
#include "shell/Form1.h"
#include "shell/forms.h"
#include "treasury/Form60.h"

void RegistrarComandosCaja(Form1& f) {
    f.setCommand(QStringLiteral("mnuCaja"), [] { forms::show<Form60>(); });
    RegistrarEnlacesCaja();
}

void RegistrarEnlacesCaja() {
    FORM90::Enlaza<Form60>(QStringLiteral("Form60"));
    calculadora::Registrar(QStringLiteral("F60T2"), {[] { return forms::isLoaded<Form60>(); },
                                                     [](const QString& t) { forms::form<Form60>().Text2->setText(t); }});
    // Registers one receiver per account of the line, F60A for the work account and F60B for the
    // other; trabajo is captured by value because the callback outlives the loop turn.
    for (const bool trabajo : {true, false})
        accounts::selector::Registrar(trabajo ? QStringLiteral("F60A") : QStringLiteral("F60B"),
                                      {[] { return forms::isLoaded<Form60>(); },
                                       [trabajo](const accounts::selector::Eleccion& e) {
                                           if (!forms::form<Form60>().ElegirCuenta(trabajo, e.NCuenta))
                                               accounts::selector::Rechazar(e);
                                       }});
}
