/*
 * Ties the mnuPeriodo command to showing Form22; the handler captures nothing.
 */
#include "yearend/Comandos.h"

#include "shell/Form1.h"
#include "shell/forms.h"
#include "yearend/Form22.h"

void RegistrarComandosEjercicios(Form1& f) {
    f.setCommand(QStringLiteral("mnuPeriodo"), [] { forms::show<Form22>(); });
}
