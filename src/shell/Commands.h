#pragma once
// Each subsystem enables and connects its own main-window commands here,
// through Form1::setCommand; commands of windows not built stay disabled.

class Form1;

void RegistrarComandos(Form1& f);
