#include "shell/CodigoCtrl.h"

namespace codigoctrl {

namespace {
const QChar kCtrl(17);
}

// Only digits after Ctrl make a code: a Ctrl press starts the buffer again,
// and any other key, with Ctrl (a shortcut, Ctrl+F12 too) or without it,
// empties it. Were those keys kept in the buffer as they come, the letter
// of the last shortcut would stand in the next code: Ctrl+C, then Ctrl and
// 1, would post "C", Ctrl, "1" before the code was typed.
Paso Tecla(QString& buffer, int keyCode) {
    Paso p;
    if (keyCode >= 96 && keyCode <= 105) keyCode -= 48;
    if (keyCode == 17) {
        // Held, the key repeats; pressed again, a new code starts.
        buffer = kCtrl;
        p.tomada = true;
        return p;
    }
    if (keyCode < '0' || keyCode > '9') {
        buffer.clear();
        return p;
    }
    if (buffer.isEmpty()) buffer = kCtrl;  // the Ctrl press went to another window
    buffer += QChar(keyCode);
    p.tomada = true;
    if (buffer.size() >= 4) {
        p.codigo = buffer.right(3);
        buffer.clear();
    }
    return p;
}

}  // namespace codigoctrl
