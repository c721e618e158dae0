#pragma once
// The top of the program: each subsystem enables and connects its own
// main-window commands through Form1::setCommand, and this is the one place
// that knows them all. Commands of windows not built stay disabled.

class Form1;

void RegistrarComandos(Form1& f);

// Every main window built from now on registers the commands above; main()
// calls it first thing, and so do the tests that need the whole program.
void EnlazarComandos();
