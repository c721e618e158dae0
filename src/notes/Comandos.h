#pragma once
// The notes commands of the main window and its start-up search for the
// word processor.

class Form1;

void RegistrarComandosMemoria(Form1& f);
