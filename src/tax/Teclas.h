#pragma once
// Key rules of the agency forms' boxes, on the character codes of
// Windows-1252 as the boxes' KeyPress hooks hand them (0 drops the key).

namespace teclas {

// Names and addresses: small letters become capitals; capitals, digits,
// ", - . & : ; _", the space, "Ç", "Ñ" and Backspace pass.
void Nombre(int& k);
// Capitals (small letters raised), "-", the space, "Ç", "Ñ", Backspace.
void Letras(int& k);
// "X" (a small x raised) and Backspace.
void Marca(int& k);
// Digits and the control codes 0 to 9; anything else is dropped with ten beeps.
void Digitos(int& k);

}  // namespace teclas
