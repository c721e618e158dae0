#pragma once
// The main-window commands of the company windows.

class Form1;

void RegistrarComandosEmpresas(Form1& f);
