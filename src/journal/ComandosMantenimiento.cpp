/*
 * Attaches the periodic-entry run and the upkeep windows to the main window, with three commands
 * sharing Form16.
 */
#include "journal/ComandosMantenimiento.h"

#include "journal/ContAsPer.h"
#include "journal/Form16.h"
#include "journal/Form20.h"
#include "shell/Form1.h"
#include "shell/forms.h"

void RegistrarComandosMantenimiento(Form1& f) {
    // The date is read at each run, not at registration.
    f.ContAsPer = [&f] { journal::ContAsPer(f, QDate::currentDate()); };
    f.setCommand(QStringLiteral("mnuReorganizar"), [] { forms::show<Form20>(); });
    f.setCommand(QStringLiteral("mnuRenumAs"), [] { forms::show<Form16>(); });
    f.setCommand(QStringLiteral("mnuRenumDiario"), [] { forms::show<Form16>(); });
    f.setToolCommand(10, [] { forms::show<Form16>(); });
}
