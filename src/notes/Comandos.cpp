#include "notes/Comandos.h"

#include "notes/Documento.h"
#include "notes/EditorFormulas.h"
#include "shell/Form1.h"
#include "shell/Module1.h"
#include "shell/Ventana.h"
#include "shell/forms.h"

namespace notes {

void MemFormulas() {
    QWidget& w = Module1::EjercicioActual >= 2008 ? static_cast<QWidget&>(forms::form<Form107>())
                                                  : static_cast<QWidget&>(forms::form<Form14>());
    // Opens maximised; open already, it comes back as the user left it.
    if (!w.isVisible()) w.setWindowState(Qt::WindowMaximized);
    forms::show(w);
}

}  // namespace notes

void RegistrarComandosMemoria(Form1& f) {
    f.setCommand(QStringLiteral("mnuMemNueva"), notes::MemNueva);
    f.setCommand(QStringLiteral("mnuFormulas"), notes::MemFormulas);
    f.setCommand(QStringLiteral("mnuMemElaborar"), notes::MemElaborar);
    f.setCommand(QStringLiteral("mnuMemVer"), notes::MemVer);
    f.BuscarWorpad = [] {
        try {
            notes::InstalaEntregados();
        } catch (const std::exception& e) {
            ventana::MuestraError(e);  // the notes commands still work from the user's own files
        }
        notes::BuscarWorpad();
    };
}
