#pragma once
// The main window's upkeep of the journal: the due periodic entries at
// start-up, "&Reorganización de Datos...", both "&Renumerar..." items and
// toolbar button 10.

class Form1;

void RegistrarComandosMantenimiento(Form1& f);
