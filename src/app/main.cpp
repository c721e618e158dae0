#include "companies/Form17.h"
#include "companies/Listas.h"
#include "companies/Seleccion.h"
#include "platform/settings.h"
#include "platform/window.h"
#include "shell/Claves.h"
#include "shell/Form1.h"
#include "shell/Form29.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>
#include <QLocale>
#include <cstdio>

namespace {

// Stands in for the company chooser while it is not part of the program:
// the company and year opened last (or the last listed), or a new company
// when there is none.
int EleccionProvisional() {
    const auto carga = companies::CargarListas(Module1::RutaDatos, companies::RutaNemp());
    if (carga.filas.empty()) {
        window::ShowModal(&forms::form<Form17>());
        forms::unload<Form17>();
        return Module1::CarpetaEmpresa.isEmpty() ? 0 : 1;
    }
    const QString app = QStringLiteral("NorvaltaPro"), inicio = QStringLiteral("Inicio");
    const QString empresa = settings::GetSetting(app, inicio, QStringLiteral("Empresa"));
    const QString anio = settings::GetSetting(app, inicio, QStringLiteral("Año"));
    // The rows are sorted by company and year: the remembered year, else the
    // company's latest, else the last company's latest.
    companies::FilaEjercicio elegida = carga.filas.back();
    for (const auto& f : carga.filas) {
        if (f.Carpeta.compare(empresa, Qt::CaseInsensitive) != 0) continue;
        elegida = f;
        if (f.Anio == anio) break;
    }
    QStringList anios;
    for (const auto& f : carga.filas)
        if (f.Carpeta == elegida.Carpeta) anios << f.Anio;
    companies::AbrirEmpresa(elegida.Carpeta, elegida.Nombre, elegida.Anio.toInt(), anios, true);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Dates, amounts and numbers in the Spanish forms, unless the user's own
    // locale is Spanish already.
    if (QLocale::system().language() != QLocale::Spanish) QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));

    QApplication app(argc, argv);
    try {
        claves::Inicia();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    Form1::ElegirEmpresa = EleccionProvisional;

    // The splash window starts everything: it refuses a second copy and,
    // four seconds later, logs the user in and loads the main window.
    Form29& splash = forms::form<Form29>();
    if (!splash.Form_Load()) return 0;
    splash.show();

    const int rc = app.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return rc;
}
