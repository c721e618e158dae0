#pragma once

class Form1;

// The main window's analysis commands and the entry editor's refresh of
// the income and expense list.
void RegistrarComandosAnalisis(Form1& f);
