#pragma once
// "Caja del &Día" of the main window, with the cash book's print options,
// account picker and calculator hand-overs.

class Form1;

void RegistrarComandosCaja(Form1& f);
// The hand-overs alone (part of the above).
void RegistrarEnlacesCaja();
