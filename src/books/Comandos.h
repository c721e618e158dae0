#pragma once
// The main-window commands of the books.

class Form1;

void RegistrarComandosLibros(Form1& f);
