#include "board/Comandos.h"

#include "board/Tablero.h"
#include "journal/Form48.h"
#include "shell/Form1.h"
#include "shell/forms.h"

void RegistrarComandosTablero(Form1& f) {
    board::InstalarTablero(f);
    f.setCommand(QStringLiteral("mnuTipos"), [] {
        auto& w = forms::form<Form48>();
        w.show();
        w.raise();
        w.activateWindow();
    });
}
