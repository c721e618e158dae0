// The concept boxes of the posting window and of the entry editor when they
// are full: a typed character is refused, keys that only edit, move or leave
// the box still work.

#include "journal/Form4.h"
#include "journal/Form7.h"
#include "platform/window.h"
#include "shell/forms.h"
#include "support/Fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Sends single key presses to the concept boxes of Form4 and Form7 while each holds 40 characters,
// and compares text, caret and focus with a table of expected results. Both windows go through the
// same table, and each case starts from a full box with the caret at 20. The fixture unloads the
// windows afterwards.
class FullConceptBox : public testsupport::NorvaltaTest {
protected:
    // The windows are unloaded while the base fixture still stands, so its own TearDown comes
    // last.
    void TearDown() override {
        window::setModalDriver({});
        forms::unloadAll();
        NorvaltaTest::TearDown();
    }
};

TEST_F(FullConceptBox, RefusesTypedCharactersOnlyAndLetsEditingAndTabThrough) {
    const QString lleno = QStringLiteral("abcdefghij").repeated(4);
    ASSERT_EQ(lleno.size(), 40);
    struct Caso {
        const char* que;
        int key;
        Qt::KeyboardModifiers mods;
        QString texto;
        QString despues;  // the box's text afterwards, from the cursor at 20
        int cursor;       // the caret afterwards; -1 when the focus has left
    };
    // With the caret at 20, Backspace takes index 19, the 'j' before it, and Delete takes index
    // 20, the 'a' after it; both leave 39 characters.
    const QString sin19 = QString(lleno).remove(19, 1);
    const QString sin20 = QString(lleno).remove(20, 1);
    const std::vector<Caso> casos = {
        {"a letter", Qt::Key_Z, Qt::NoModifier, "z", lleno, 20},
        {"a space", Qt::Key_Space, Qt::NoModifier, " ", lleno, 20},
        {"plus", Qt::Key_Plus, Qt::NoModifier, "+", lleno, 20},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", lleno, 20},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", sin19, 19},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, QString(QChar(127)), sin20, 20},
        {"Left", Qt::Key_Left, Qt::NoModifier, "", lleno, 19},
        {"Right", Qt::Key_Right, Qt::NoModifier, "", lleno, 21},
        {"Home", Qt::Key_Home, Qt::NoModifier, "", lleno, 0},
        {"End", Qt::Key_End, Qt::NoModifier, "", lleno, 40},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, "\t", lleno, -1},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, "", lleno, -1},
    };

    Form4& f4 = forms::form<Form4>();
    Form7& f7 = forms::form<Form7>();
    int conceptos = 0;  // "+" in the editor's box opens the concepts window
    // Enlaces7 outlives this test, so the real hook is kept here and put back after the loop.
    const auto enlace = Enlaces7.Conceptos;
    Enlaces7.Conceptos = [&] { ++conceptos; };
    struct Ventana {
        const char* nombre;
        QWidget* w;
        QComboBox* caja;
    };
    for (const Ventana& v : {Ventana{"Form4", &f4, &f4.Combo1}, Ventana{"Form7", &f7, f7.Combo3}}) {
        v.w->show();
        v.w->activateWindow();
        // Activation may arrive only with later events; at most 50 rounds are pumped, so a window
        // that is never activated cannot hang the test.
        for (int i = 0; i < 50 && QApplication::activeWindow() != v.w; ++i) QApplication::processEvents();
        for (const Caso& k : casos) {
            const std::string que = std::string(v.nombre) + ", " + k.que;
            v.caja->setFocus();
            ASSERT_EQ(v.w->focusWidget(), v.caja) << que;
            // Text and caret are set anew for each case, as the one before may have deleted a
            // character; placing the caret also drops a selection, which a typed letter would
            // replace.
            v.caja->setEditText(lleno);
            v.caja->lineEdit()->setCursorPosition(20);
            QKeyEvent e(QEvent::KeyPress, k.key, k.mods, k.texto);
            QApplication::sendEvent(v.caja, &e);
            EXPECT_EQ(v.caja->currentText(), k.despues) << que;
            if (k.cursor < 0) {
                EXPECT_NE(v.w->focusWidget(), v.caja) << que;
            } else {
                EXPECT_EQ(v.w->focusWidget(), v.caja) << que;
                EXPECT_EQ(v.caja->lineEdit()->cursorPosition(), k.cursor) << que;
            }
        }
    }
    Enlaces7.Conceptos = enlace;
    // In a full box "+" is refused like a letter and does not open the concepts window.
    EXPECT_EQ(conceptos, 0);
    EXPECT_TRUE(boxes.empty()) << boxTexts().join("|").toStdString();
}

}  // namespace
