#pragma once
// The main-window commands of the fiscal years.

class Form1;

void RegistrarComandosEjercicios(Form1& f);
