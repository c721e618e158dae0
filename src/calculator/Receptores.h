#pragma once
// Where the calculator's Ctrl+Enter writes: one receiver per field code
// ("F4N1", "F7N2" ...), registered by whoever owns the field's window.

#include <QString>
#include <functional>

namespace calculadora {

struct Receptor {
    std::function<bool()> abierta;                  // the field's window is loaded
    std::function<void(const QString&)> escribir;   // puts the display text into the field
};

void Registrar(const QString& origen, Receptor r);
// The receiver of a code, or nullptr.
const Receptor* Buscar(const QString& origen);

// Opens the calculator from an amount field: the code, the field's text for
// the display and its value. Modal closes any open calculator first and
// returns when it is closed.
void AbrirDesde(const QString& origen, const QString& texto, double valor, bool modal = false);

}  // namespace calculadora
