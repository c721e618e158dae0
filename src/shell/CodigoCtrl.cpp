#include "shell/CodigoCtrl.h"

namespace codigoctrl {

namespace {
const QChar kCtrl(17);
}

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
