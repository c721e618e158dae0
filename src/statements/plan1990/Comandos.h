#pragma once
// The main-window commands of the 1990 model's annual accounts.

class Form1;

// "Balance de &Situación" and "Cuenta de &Pérdidas y Ganancias" for years up
// to 2007: Form81 and Form82, modal, without a question.
void RegistrarComandosAnuales1990(Form1& f);
