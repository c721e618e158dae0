/*
 * Ties the menu commands of the tax books and returns to the windows they open. The four book
 * commands share Form25 through Opciones, and the links of Form97 are set before the commands are
 * registered.
 */
#include "tax/Comandos.h"

#include "tax/Enlaces347.h"

#include "shell/Form1.h"
#include "shell/forms.h"
#include "tax/Form25.h"
#include "tax/Form92.h"
#include "tax/Form94.h"
#include "tax/Form96.h"
#include "tax/Form98.h"
#include "shell/Module1.h"

namespace {

void Opciones(const QString& libro) {
    // Set before the window is shown, since the four commands differ in this text alone.
    Form25::Origen = libro;
    forms::show<Form25>();
}

}  // namespace

void RegistrarComandosFiscales(Form1& f) {
    EnlazaForm97();
    f.setCommand(QStringLiteral("mnuLIngresos"), [] { Opciones(QStringLiteral("Libro de Ingresos")); });
    f.setCommand(QStringLiteral("mnuLGastos"), [] { Opciones(QStringLiteral("Libro de Gastos")); });
    f.setCommand(QStringLiteral("mnuLExpedidas"), [] { Opciones(QStringLiteral("Libro de Facturas expedidas")); });
    f.setCommand(QStringLiteral("mnuLRecibidas"), [] { Opciones(QStringLiteral("Libro de Facturas recibidas")); });
    f.setCommand(QStringLiteral("mnuM300"), [] {
        // Worked out at each click, so a change of the current year is taken up.
        Form92::Modelo = Form92::ModeloDe(Module1::EjercicioActual);
        forms::show<Form92>();
    });
    f.setCommand(QStringLiteral("mnuM130"), [] { forms::show<Form94>(); });
    f.setCommand(QStringLiteral("mnuM347"), [] { forms::show<Form98>(); });
    f.setCommand(QStringLiteral("mnuM115"), [] { forms::show<Form96>(); });
}
