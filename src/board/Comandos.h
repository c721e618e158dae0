#pragma once
// The picture board in the main window, and the commands of its windows.

class Form1;

void RegistrarComandosTablero(Form1& f);
