#pragma once
// What the posting windows share: the elastic container filling the window.

#include "platform/elastic.h"
#include "shell/Ventana.h"

#include <exception>

namespace journal {

// Lays e over the whole window at its designed size (twips).
void Contenedor(QWidget* ventana, elastic::Elastic& e, int ancho, int alto);

using ventana::MuestraError;

// Keys of a digit field with decimals: the typed separator becomes the one
// in force; anything but digits, that separator and the control keys 1 to 9
// is dropped with ten beeps.
void FiltroDecimal(int& KeyAscii);

}  // namespace journal
