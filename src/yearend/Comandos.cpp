#include "yearend/Comandos.h"

#include "shell/Form1.h"
#include "shell/forms.h"
#include "yearend/Form22.h"

void RegistrarComandosEjercicios(Form1& f) {
    f.setCommand(QStringLiteral("mnuPeriodo"), [] {
        Form22& w = forms::form<Form22>();
        w.show();
        w.raise();
        w.activateWindow();
    });
}
