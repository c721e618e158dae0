/*
 * Keeps a table of receivers by field code, and opens the calculator with the code, text and value
 * of the field that asked for it.
 */
#include "calculator/Receptores.h"

#include "calculator/Form32.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <QApplication>
#include <map>

namespace calculadora {

namespace {
std::map<QString, Receptor>& tabla() {
    // Built on first use, so registering does not depend on the order of static initialisation.
    static std::map<QString, Receptor> t;
    return t;
}
}  // namespace

void Registrar(const QString& origen, Receptor r) { tabla()[origen] = std::move(r); }

const Receptor* Buscar(const QString& origen) {
    const auto it = tabla().find(origen);
    return it == tabla().end() ? nullptr : &it->second;
}

void AbrirDesde(const QString& origen, const QString& texto, double valor, bool modal) {
    if (modal) forms::unload<Form32>();
    Form32& f = forms::form<Form32>();
    f.Origen = origen;
    if (!modal) {
        // Opened from a field: it stays above that field's window.
        QWidget* campo = QApplication::focusWidget();
        window::SetOpener(&f, campo && campo->window() != &f ? campo->window() : window::Asker(&f));
        forms::show(f);
    }
    // Filled before ShowModal, which returns only once the calculator is closed.
    f.PonerDisplay(texto, valor);
    if (modal) window::ShowModal(&f);
}

}  // namespace calculadora
