#pragma once
// "Caja del &Día" of the main window, with the cash book's print options
// and account picker hand-overs.

class Form1;

void RegistrarComandosCaja(Form1& f);
