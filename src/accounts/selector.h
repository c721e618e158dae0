#pragma once
// The account picker's hand-over: a window that picks an account in the
// accounts window names itself with a code (Form73::Origen) and registers
// here what a choice writes into it. The picker writes only into a caller
// whose window is open.
//
//   accounts::selector::Registrar("F7", {
//       [] { return forms::isLoaded<Form7>(); },
//       [](const accounts::selector::Eleccion& e) {
//           forms::form<Form7>().Combo5->setCurrentText(e.Area);
//           forms::form<Form7>().Combo1->setCurrentText(e.Nombre);
//       }});

#include <QString>
#include <QStringList>
#include <functional>

namespace accounts::selector {

// The subaccount chosen, with what the callers' lists take.
struct Eleccion {
    QString Nombre;   // Cuenta
    QString NCuenta;
    QString Area;     // the caller's area-list digit: chart group ("Plan") or board area
    QString Clase;    // "P" for a subaccount of area 2, else "C"
};
Eleccion Elegir(const QString& nombre, const QString& NCuenta, const QString& modoArea);

// The callers' codes: "F7", "F3", "F60A", "F60B", "F74A", "F74B", "F76A",
// "F76B", "F89", "F99".
const QStringList& Codigos();
// The callers that show the picker modal: "F3", "F76A", "F76B".
bool Modal(const QString& origen);

struct Receptor {
    std::function<bool()> Abierto;                  // the caller's window is open
    std::function<void(const Eleccion&)> Escribir;  // may throw when a list refuses the value
};
// Replaces what the code had; an unknown code is ignored.
void Registrar(const QString& origen, Receptor r);
void Quitar(const QString& origen);
bool Registrado(const QString& origen);

// What a receiver throws when its list does not hold the subaccount chosen
// (a parked one: the picker lists them, the callers' lists leave them out).
[[noreturn]] void Rechazar(const Eleccion& e);

// Writes the choice into the caller named by the code. False, with nothing
// written, when the code is empty or unknown, nobody registered it, or its
// window is not open. What the receiver throws goes on to the picker.
bool Entregar(const QString& origen, const Eleccion& e);

}  // namespace accounts::selector
