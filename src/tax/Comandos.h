#pragma once
// The main-window commands of the tax books.

class Form1;

void RegistrarComandosFiscales(Form1& f);
