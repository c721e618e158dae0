#pragma once
// The main-window commands of the 1990 model's annual accounts.

class Form1;

// "Balance de &Situación" for years up to 2007: Form81, modal.
void RegistrarComandosAnuales1990(Form1& f);
