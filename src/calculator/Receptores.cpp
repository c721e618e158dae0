#include "calculator/Receptores.h"

#include "calculator/Form32.h"
#include "platform/window.h"
#include "shell/Module1.h"
#include "shell/forms.h"

#include <map>

namespace calculadora {

namespace {
std::map<QString, Receptor>& tabla() {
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
        forms::show(f);
    }
    f.PonerDisplay(texto, valor);
    if (modal) window::ShowModal(&f);
}

}  // namespace calculadora
