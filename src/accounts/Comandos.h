#pragma once
// The main-window commands of the chart-of-accounts windows.

class Form1;

void RegistrarComandosCuentas(Form1& f);
