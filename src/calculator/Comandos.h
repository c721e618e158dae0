#pragma once
class Form1;
// The calculator's command and toolbar button, and the fields it writes back to.
void RegistrarComandosCalculadora(Form1& f);
// The fields only (also for tests that have no main window).
void RegistrarReceptoresCalculadora();
// "Calc&uladora" and toolbar button 17: the calculator, with no field waiting.
void MostrarCalculadora();
