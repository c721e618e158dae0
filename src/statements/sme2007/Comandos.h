#pragma once
// The main-window commands of the annual accounts.

#include <functional>

class Form1;

namespace sme2007 {

// "Balance de &Situación" and "Cuenta de &Pérdidas y Ganancias": after 2007
// each asks whether to break the statement down to the subaccounts, then
// opens it. Both items are enabled only while the open year is after 2007
// (re-evaluated whenever "&Gestión Contable" opens).
void CuentasAnuales(const std::function<void(bool desglose)>& abrir);
void HabilitarCuentasAnuales(Form1& f);

}  // namespace sme2007

void RegistrarComandosAnuales(Form1& f);
