#include "tax/Comandos.h"

#include "shell/Form1.h"
#include "shell/forms.h"
#include "tax/Form25.h"

namespace {

void Opciones(const QString& libro) {
    Form25::Origen = libro;
    Form25& f = forms::form<Form25>();
    f.show();
    f.raise();
    f.activateWindow();
}

}  // namespace

void RegistrarComandosFiscales(Form1& f) {
    f.setCommand(QStringLiteral("mnuLIngresos"), [] { Opciones(QStringLiteral("Libro de Ingresos")); });
    f.setCommand(QStringLiteral("mnuLGastos"), [] { Opciones(QStringLiteral("Libro de Gastos")); });
    f.setCommand(QStringLiteral("mnuLExpedidas"), [] { Opciones(QStringLiteral("Libro de Facturas expedidas")); });
    f.setCommand(QStringLiteral("mnuLRecibidas"), [] { Opciones(QStringLiteral("Libro de Facturas recibidas")); });
}
