/*
 * Connects the main window to the picture board: installs the board, then binds three menu
 * commands, each opening its own window when run.
 */
#include "board/Comandos.h"

#include "board/Form66.h"
#include "board/Form8.h"
#include "board/Tablero.h"
#include "journal/Form48.h"
#include "shell/Form1.h"
#include "shell/forms.h"

void RegistrarComandosTablero(Form1& f) {
    board::InstalarTablero(f);
    f.setCommand(QStringLiteral("mnuTipos"), [] { forms::show<Form48>(); });
    f.setCommand(QStringLiteral("mnuImg"), [] { forms::show<Form8>(); });
    f.setCommand(QStringLiteral("mnuAyudante"), [] { forms::show<Form66>(); });
}
