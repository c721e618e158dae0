#pragma once
// The main-window commands of the annual accounts.

#include <functional>

class Form1;

namespace sme2007 {

// The profit and loss account of the 2007 model, shown modal with the
// detail answer; set by its window's registration.
inline std::function<void(bool desglose)> AbrirPyG;

// "Balance de &Situación" and "Cuenta de &Pérdidas y Ganancias": after 2007
// each asks whether to break the statement down to the subaccounts, then
// opens it. Each item is enabled only while the open year is after 2007 and
// its window exists (re-evaluated whenever "&Gestión Contable" opens).
void CuentasAnuales(const std::function<void(bool desglose)>& abrir);
void HabilitarCuentasAnuales(Form1& f);

}  // namespace sme2007

void RegistrarComandosAnuales(Form1& f);
