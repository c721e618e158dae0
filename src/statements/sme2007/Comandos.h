#pragma once
// The main-window commands of the annual accounts.

#include <functional>

class Form1;

namespace sme2007 {

// The statements of the 1990 model (years up to 2007), opened without a
// question; set by their library once their windows exist.
inline std::function<void()> AbrirBalance1990;
inline std::function<void()> AbrirPyG1990;

// "Balance de &Situación" and "Cuenta de &Pérdidas y Ganancias": after 2007
// each asks whether to break the statement down to the subaccounts, then
// opens it; up to 2007 each opens the 1990 model's statement. An item is
// enabled after 2007, and up to 2007 while its 1990 statement exists
// (re-evaluated whenever "&Gestión Contable" opens).
void CuentasAnuales(const std::function<void(bool desglose)>& abrir, const std::function<void()>& abrir1990);
void HabilitarCuentasAnuales(Form1& f);

}  // namespace sme2007

void RegistrarComandosAnuales(Form1& f);
