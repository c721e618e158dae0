#pragma once
// The fixed-asset windows' place in the main window and their hand-overs.

class Form1;

void RegistrarComandosInventario(Form1& f);
// The hand-overs alone: print options, the picker's "F99", the run's refill.
void RegistrarEnlacesInventario();
