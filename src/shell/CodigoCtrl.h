#pragma once
// Ctrl and three digits post a predesigned entry from the main window and
// the entry editor; the keys are gathered in one shared buffer.

#include <QString>

namespace codigoctrl {

struct Paso {
    bool tomada = false;  // the key belongs to the code: the box never sees it
    QString codigo;       // the three digits, once the code is complete
};

// One key pressed with Ctrl alone held, as a key code (17 the Ctrl key,
// 48..57 digits, 96..105 keypad digits). The buffer starts with the Ctrl
// key itself; any key but a digit ends the code without a word and is left
// to the box.
Paso Tecla(QString& buffer, int keyCode);

}  // namespace codigoctrl
