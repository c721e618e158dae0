/*
 * Filters a typed character in place through k: small letters may be raised to capitals, and a
 * code that the box does not accept becomes 0, which drops the key.
 */
#include "tax/Teclas.h"

#include <QApplication>
#include <QByteArrayView>

namespace teclas {

void Nombre(int& k) {
    // Raised before the tests, which accept capitals: 'a' (97) less 32 is 'A' (65).
    if (k >= 'a' && k <= 'z') k -= 32;
    // The whole character is compared: "Ġ" (U+0120) is no blank for its low byte.
    const bool pasa = k == 8 || (k > 0 && k < 128 && QByteArrayView(",-.& :;_").contains(char(k))) ||
                      (k >= '0' && k <= '9') ||
                      (k >= 'A' && k <= 'Z') || k == 199 || k == 209;
    if (!pasa) k = 0;
}

void Letras(int& k) {
    if (k >= 'a' && k <= 'z') k -= 32;
    if (!((k >= 'A' && k <= 'Z') || k == '-' || k == ' ' || k == 199 || k == 209 || k == 8)) k = 0;
}

void Marca(int& k) {
    if (k == 'x') k = 'X';
    if (k != 'X' && k != 8) k = 0;
}

void Digitos(int& k) {
    if ((k >= '0' && k <= '9') || (k >= 0 && k <= 9)) return;
    k = 0;
    for (int i = 0; i < 10; ++i) QApplication::beep();
}

}  // namespace teclas
