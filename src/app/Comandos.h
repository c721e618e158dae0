#pragma once
// The top of the program: each subsystem enables and connects its own
// main-window commands through Form1::setCommand, and this is the one place
// that knows them all. Commands of windows not built stay disabled.

class Form1;
class QApplication;

void RegistrarComandos(Form1& f);

// Every main window built from now on registers the commands above; main()
// calls it first thing, and so do the tests that need the whole program.
void EnlazarComandos();

// What main() does between making the application and showing the splash:
// the toolkit's own texts in Spanish, the recovery of operations a kill cut
// short (before anything reads a file), the combo boxes' keys, the
// program's keys, the commands, the chooser's links and the open year in
// the name of a PDF made for want of a printer. Throws when the keys
// cannot be started.
void PreparaPrograma(QApplication& app);
