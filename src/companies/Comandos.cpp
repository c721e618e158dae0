/*
 * Ties the company entries of the main menu to their windows, each of which is looked up or
 * created only when its command runs.
 */
#include "companies/Comandos.h"

#include "companies/Form110.h"
#include "companies/Form17.h"
#include "companies/Form19.h"
#include "companies/Form46.h"
#include "companies/Form75.h"
#include "companies/Seleccion.h"
#include "shell/Form1.h"
#include "shell/forms.h"

void RegistrarComandosEmpresas(Form1& f) {
    f.setCommand(QStringLiteral("mnuNuevaEmp"), [] { forms::show<Form17>(); });
    f.setCommand(QStringLiteral("mnuEliminarEmp"), [] { forms::show<Form19>(); });
    f.setCommand(QStringLiteral("mnuModDatos"), [] { forms::show<Form75>(); });
    f.setCommand(QStringLiteral("mnuCopia"), [] { forms::show<Form46>(); });
    f.setCommand(QStringLiteral("mnuRestaurar"), [] { forms::show<Form110>(); });
    // A false result from ElegirEmpresa leaves through the main window's Salir.
    f.setCommand(QStringLiteral("mnuSelEmpresa"), [] {
        if (!companies::ElegirEmpresa()) forms::form<Form1>().Salir();
    });
}
