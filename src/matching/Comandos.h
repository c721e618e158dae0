#pragma once
// "&Punteo y Casación" of the main window and the entry editor's matching
// button.

class Form1;

void RegistrarComandosCasacion(Form1& f);
// The editor's hand-over alone (part of the above).
void RegistrarEnlacesCasacion();
