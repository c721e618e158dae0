#include "companies/Comandos.h"

#include "companies/Form110.h"
#include "companies/Form17.h"
#include "companies/Form19.h"
#include "companies/Form46.h"
#include "companies/Form75.h"
#include "companies/Seleccion.h"
#include "shell/Form1.h"
#include "shell/forms.h"

namespace {

template <class T>
void muestra() {
    T& f = forms::form<T>();
    f.show();
    f.raise();
    f.activateWindow();
}

}  // namespace

void RegistrarComandosEmpresas(Form1& f) {
    f.setCommand(QStringLiteral("mnuNuevaEmp"), [] { muestra<Form17>(); });
    f.setCommand(QStringLiteral("mnuEliminarEmp"), [] { muestra<Form19>(); });
    f.setCommand(QStringLiteral("mnuModDatos"), [] { muestra<Form75>(); });
    f.setCommand(QStringLiteral("mnuCopia"), [] { muestra<Form46>(); });
    f.setCommand(QStringLiteral("mnuRestaurar"), [] { muestra<Form110>(); });
    f.setCommand(QStringLiteral("mnuSelEmpresa"), [] {
        if (!companies::ElegirEmpresa()) forms::form<Form1>().Salir();
    });
}
