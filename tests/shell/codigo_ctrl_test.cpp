// The Ctrl code: Ctrl and three digits make a code; a shortcut or a plain
// key in between leaves nothing behind that would spoil the next one.

#include "shell/CodigoCtrl.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kCtrl = 17, kF12 = 123;

TEST(CodigoCtrl, SoloLosDigitosTrasCtrlHacenElCodigo) {
    struct Caso {
        const char* que;
        std::vector<int> teclas;  // key codes, each pressed with Ctrl held
        QStringList codigos;
    };
    const Caso casos[] = {
        {"Ctrl held, repeating", {kCtrl, kCtrl, kCtrl, '1', '2', '3'}, {"123"}},
        {"keypad digits", {kCtrl, 96 + 4, 96 + 0, 96 + 7}, {"407"}},
        {"Ctrl+C, then a code", {kCtrl, 'C', kCtrl, '1', '2', '3'}, {"123"}},
        {"Ctrl+C, Ctrl still held", {kCtrl, 'C', '4', '5', '6'}, {"456"}},
        {"Ctrl+F12, then a code", {kCtrl, kF12, kCtrl, '0', '0', '7'}, {"007"}},
        {"a letter inside a code", {kCtrl, '1', 'V', '2', '3'}, {}},
        {"two codes", {kCtrl, '1', '2', '3', '4', '5', '6'}, {"123", "456"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.que);
        QString buffer;
        QStringList codigos;
        for (int t : k.teclas) {
            const codigoctrl::Paso p = codigoctrl::Tecla(buffer, t);
            if (!p.codigo.isEmpty()) codigos << p.codigo;
        }
        EXPECT_EQ(codigos, k.codigos);
        EXPECT_TRUE(buffer.size() < 4);
    }
    // A shortcut's key is the box's own and leaves the buffer empty.
    QString buffer = QStringLiteral("\x11") + QStringLiteral("1");
    EXPECT_FALSE(codigoctrl::Tecla(buffer, kF12).tomada);
    EXPECT_TRUE(buffer.isEmpty());
}

}  // namespace
