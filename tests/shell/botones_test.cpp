// Enter on a focused button presses it, whichever shared maker made it.

#include "shell/Controles.h"
#include "shell/Ventana.h"

#include "platform/elastic.h"
#include "platform/inputs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each maker's button shares a container with a text box. Key events are sent straight to the
// button and its clicked signals counted, then Enter goes to the text box and the count must stay
// at zero.
TEST(Botones, EnterOnAFocusedButtonPressesItOnce) {
    struct Hechura {
        const char* nombre;
        std::function<QPushButton*(elastic::Elastic*)> hace;
    };
    const Hechura hechuras[] = {
        {"Boton", [](elastic::Elastic* c) { return ventana::Boton(c, QStringLiteral("Command1"), QStringLiteral("&Ver"), 120, 120); }},
        {"Coloca", [](elastic::Elastic* c) {
             return controles::Coloca<QPushButton>(c, "Command1", QStringLiteral("&Ver"), 120, 120, 1215, 375);
         }},
    };
    struct Tecla {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int pulsaciones;
    };
    // Keypad Enter carries KeypadModifier, so a handler that accepts only an empty modifier set
    // would fail the second row.
    const Tecla teclas[] = {{Qt::Key_Return, Qt::NoModifier, 1},
                            {Qt::Key_Enter, Qt::KeypadModifier, 1},
                            {Qt::Key_Return, Qt::ControlModifier, 0}};
    for (const Hechura& h : hechuras) {
        SCOPED_TRACE(h.nombre);
        QWidget ventana;
        elastic::Elastic* c = ventana::Contenedor(&ventana, 3000, 1500);
        QPushButton* b = h.hace(c);
        auto* otro = ventana::Caja(c, QStringLiteral("Text1"), 120, 720, 1500);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        // Not being a default button, it can owe its click only to its own handling of the key.
        EXPECT_FALSE(b->isDefault());
        int pulsado = 0;
        QObject::connect(b, &QPushButton::clicked, b, [&] { ++pulsado; });
        for (const Tecla& t : teclas) {
            // The last digit tells the two Return rows apart: Key_Return is 16777220, so plain
            // Return traces as 167772201 and Ctrl+Return as 167772200.
            SCOPED_TRACE(int(t.key) * 10 + int(t.mods == Qt::NoModifier));
            pulsado = 0;
            b->setFocus();
            QKeyEvent e(QEvent::KeyPress, t.key, t.mods, QStringLiteral("\r"));
            QApplication::sendEvent(b, &e);
            // With the release sent too, a button that clicked on both press and release would
            // count 2.
            QKeyEvent r(QEvent::KeyRelease, t.key, t.mods, QStringLiteral("\r"));
            QApplication::sendEvent(b, &r);
            EXPECT_EQ(pulsado, t.pulsaciones);
        }
        // Enter in another control never reaches the button.
        pulsado = 0;
        otro->setFocus();
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // Qt passes an unaccepted key event up to the parent widgets, so a container that handed
        // Enter to the button would show here.
        QApplication::sendEvent(otro, &e);
        EXPECT_EQ(pulsado, 0);
    }
}

}  // namespace
