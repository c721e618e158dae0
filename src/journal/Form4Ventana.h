#pragma once
// What the posting windows share: the elastic container filling the window.

#include "platform/elastic.h"

#include <exception>

namespace journal {

// Lays e over the whole window at its designed size (twips).
void Contenedor(QWidget* ventana, elastic::Elastic& e, int ancho, int alto);

// "Error: " + the description, in a box with only an OK button.
void MostrarError(const std::exception& e);

// Keys of a digit field with decimals: the typed separator becomes the one
// in force; anything but digits, that separator and the control keys 1 to 9
// is dropped with ten beeps.
void FiltroDecimal(int& KeyAscii);

}  // namespace journal
