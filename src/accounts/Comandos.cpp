/*
 * Ties the menu entries of the accounts windows to the main window: mnuGC and tool button 2 share
 * Form73::AbrirDesdeMenu, while the other three show their form through forms::show.
 */
#include "accounts/Comandos.h"

#include "accounts/FORM84.h"
#include "accounts/Form21.h"
#include "accounts/Form35.h"
#include "accounts/Form73.h"
#include "shell/forms.h"
#include "shell/Form1.h"

void RegistrarComandosCuentas(Form1& f) {
    f.setCommand(QStringLiteral("mnuGC"), [] { Form73::AbrirDesdeMenu(); });
    f.setToolCommand(2, [] { Form73::AbrirDesdeMenu(); });
    f.setCommand(QStringLiteral("mnuConceptos"), [] { forms::show<Form35>(); });
    f.setCommand(QStringLiteral("mnuAparcar"), [] { forms::show<Form21>(); });
    f.setCommand(QStringLiteral("mnuSector"), [] { forms::show<FORM84>(); });
}
