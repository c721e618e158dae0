#include "companies/Seleccion.h"

#include "companies/Comun.h"
#include "companies/Form70.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Form1.h"
#include "shell/Form54.h"
#include "shell/Module1.h"
#include "shell/Vinculo.h"
#include "shell/forms.h"

namespace companies {

void AbrirEmpresa(const QString& carpeta, const QString& nombre, int anio, const QStringList& anios,
                  bool llenarImagenes) {
    const vinculo::Cambiando cambiando;
    // At start-up no company was open: the main window's load colours the
    // due-date buttons itself once the choice is made.
    const bool cambio = !Module1::CarpetaEmpresa.isEmpty();
    Module1::CarpetaEmpresa = carpeta;
    Module1::EjercicioActual = anio;
    const QString texto = QString::number(anio);
    if (forms::isLoaded<Form1>()) {
        Form1& f = forms::form<Form1>();
        f.Nombre = nombre;
        f.Combo1->clear();
        f.Combo1->addItems(anios);
        f.Combo1->setText(texto);
        f.setWindowTitle(QStringLiteral("Norvalta Pro ") + nombre);
        if (llenarImagenes && f.LlenarImagenes) f.LlenarImagenes();
        // "C" and "P" show the due dates of the company now open.
        if (cambio && f.ColorVenc) f.ColorVenc();
    }
    const QString app = QStringLiteral("NorvaltaPro");
    const QString inicio = QStringLiteral("Inicio");
    settings::SaveSetting(app, inicio, QStringLiteral("Año"), texto);
    settings::SaveSetting(app, inicio, QStringLiteral("Empresa"), carpeta);
    settings::SaveSetting(app, inicio, QStringLiteral("Nombre"), nombre);
}

void EnlazarElegirYConfigurar() {
    Form1::ElegirEmpresa = ElegirEmpresa;
    Form70::MostrarConfiguracion = [](bool modal) {
        if (modal) window::ShowModal(&forms::form<Form54>());
        else forms::show<Form54>();
    };
}

}  // namespace companies
