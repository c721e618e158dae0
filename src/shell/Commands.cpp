#include "shell/Commands.h"

// One line per subsystem that has windows of its own.
void RegistrarComandos(Form1& f) {
    (void)f;
}
